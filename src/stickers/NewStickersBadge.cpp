#include "stickers/NewStickersBadge.h"

#include <algorithm>

#include "appflow/GameManager.h"
#include "appflow/SceneBuilder.h"
#include "common/SoundManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "puzzle/GamePlay.h"
#include "puzzle/WordTracer.h"

using engine::GameObject;
using engine::UiBuilder;

namespace {

// Over the board's celebration (20), under the plugin's panels and the loader's overlay.
constexpr int kBadgeOrder = 21;
constexpr int kStickerFamily = 4;  // the sticker room's colour family, the badge's disc
constexpr float kBadgeSize = 220;
constexpr float kFlyerSize = 150;

engine::Vector2 centreIn(engine::RectTransform* space, GameObject* g) {
    auto* rect = g ? g->GetComponent<engine::RectTransform>() : nullptr;
    if (!space || !rect) return {0, 0};
    return space->ScreenToLocalPoint(rect->GetScreenRect().center());
}

}  // namespace

NewStickersBadge* NewStickersBadge::Follow(WordTracer& tracer) {
    GameObject* root = UiBuilder::Create(ObjectName, nullptr);
    root->AddComponent<engine::Canvas>()->sortingOrder = kBadgeOrder;
    auto* self = root->AddComponent<NewStickersBadge>();
    self->tracer = &tracer;

    const auto family = SceneBuilder::DefaultColors();
    GameObject* badge = UiBuilder::Create("StickersBadge", root, {1, 0}, {-40, 200}, {kBadgeSize, kBadgeSize});
    UiBuilder::AddImage(badge, "", family[kStickerFamily % family.size()], kBadgeSize / 2, true);
    GameObject* icon = UiBuilder::Create("StickersBadgeIcon", badge, {0.5f, 0.5f}, {0, 10}, {130, 130});
    UiBuilder::AddImage(icon, "Icons/stickers");
    // The count, on a white disc at the top-right.
    GameObject* count = UiBuilder::Create("StickersBadgeCount", badge, {1, 1}, {10, 10}, {96, 96});
    UiBuilder::AddImage(count, "", engine::Color::White(), 48);
    GameObject* number = UiBuilder::Create("StickersBadgeNumber", count, {0.5f, 0.5f}, {0, 0}, {96, 96});
    self->countText = UiBuilder::AddText(
        number, "0", {.fontSize = 60, .color = engine::Color::FromHex(0x263238), .bold = true});
    auto* animator = badge->AddComponent<engine::Animator>();
    animator->AddTween("show", engine::TweenKind::Pop, 0.22f, 0.25f);
    animator->AddTween("arrived", engine::TweenKind::Pulse, 0.2f, 0.12f);
    engine::Ref<NewStickersBadge> ref(self);
    badge->AddComponent<engine::Button>()->onClick.AddListener([ref] {
        if (ref) ref->Tapped();
    });
    badge->SetActive(false);
    self->badge = badge;
    self->pop = animator;

    tracer.onAllFound.AddListener([ref] {
        if (ref) ref->AllFound();
    });
    return self;
}

void NewStickersBadge::Earned(const std::string& word, const std::string& picture) {
    if (started_) return;
    earned_.push_back({word, picture});
}

bool NewStickersBadge::Shown() const { return badge && badge->ActiveInHierarchy(); }

void NewStickersBadge::AllFound() {
    if (started_ || earned_.empty()) return;
    started_ = true;
    StartRoutine(Fly());
}

engine::Routine NewStickersBadge::Fly() {
    co_await engine::WaitForSeconds{delaySeconds};
    if (!badge) co_return;
    badge->SetActive(true);
    if (pop) pop->SetTrigger("show");
    for (const Sticker& sticker : earned_) {
        StartRoutine(FlyOne(sticker));
        co_await engine::WaitForSeconds{gapSeconds};
    }
}

engine::Routine NewStickersBadge::FlyOne(Sticker sticker) {
    auto* space = gameObject->GetComponent<engine::RectTransform>();
    GamePlay* gp = GamePlay::Instance();
    GameObject* holder = gp ? gp->FindHolder(sticker.word) : nullptr;
    const engine::Vector2 from = holder ? centreIn(space, holder) : centreIn(space, badge.Get());
    GameObject* flyer = UiBuilder::Create("FlyingSticker", gameObject, {0.5f, 0.5f}, from, {kFlyerSize, kFlyerSize});
    UiBuilder::AddImage(flyer, sticker.picture)->preserveAspect = true;
    auto* rect = flyer->GetComponent<engine::RectTransform>();
    for (double t = 0; t < flySeconds;) {
        co_await engine::NextFrame{};
        t += engine::Time::DeltaTime();
        const float k = static_cast<float>(std::min(1.0, t / flySeconds));
        const float eased = 1 - (1 - k) * (1 - k);  // soft landing
        const engine::Vector2 to = centreIn(space, badge.Get());
        rect->anchoredPosition = {from.x + (to.x - from.x) * eased, from.y + (to.y - from.y) * eased};
        const float size = kFlyerSize * (1 - 0.5f * eased);
        rect->sizeDelta = {size, size};
    }
    engine::Destroy(flyer);
    ++arrived_;
    if (countText) countText->text = std::to_string(arrived_);
    if (pop) pop->SetTrigger("arrived");
}

void NewStickersBadge::Tapped() {
    if (!Shown()) return;
    SoundManager::PlaySound("LevelOrCategorySelect");
    // The victory goes no further: the room, not the next board.
    if (tracer) tracer->StopAllRoutines();
    StopAllRoutines();
    GameManager::LoadScene("StickerRoom");
}
