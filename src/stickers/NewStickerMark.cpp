#include "stickers/NewStickerMark.h"

#include "common/WordBook.h"

#include "appflow/SceneBuilder.h"
#include "stickers/NewStickersBadge.h"
#include "stickers/StickerBook.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "puzzle/GamePlay.h"
#include "puzzle/WordTracer.h"

using engine::GameObject;

namespace {

// The sticker room's colour family, the ring of the badge.
constexpr int kStickerFamily = 4;
constexpr float kBadgeSize = 120;

GameObject* uiObject(const std::string& name, GameObject* parent, engine::Vector2 anchor,
                     engine::Vector2 position, engine::Vector2 size) {
    GameObject* g = GameObject::Create(name, parent);
    engine::RectTransform::Ensure(g)->Place(anchor, position, size);
    return g;
}

engine::Image* addImage(GameObject* g, const std::string& sprite, engine::Color color, float radius = 0) {
    auto* image = g->AddComponent<engine::Image>();
    image->sprite = sprite;
    image->color = color;
    image->cornerRadius = radius;
    image->preserveAspect = !sprite.empty();
    image->raycastTarget = false;
    return image;
}

}  // namespace

bool NewStickerMark::WordFound(const std::string& word) {
    // A sticker is its picture: the word found in any language earns the picture's sticker.
    const std::string picture = WordBook::PictureWord(word);
    StickerBook book = StickerBook::OfGame();
    if (!book.Earn(picture)) return false;
    GamePlay* gp = GamePlay::Instance();
    GameObject* holder = gp ? gp->FindHolder(word) : nullptr;
    if (!holder) {
        engine::Debug::LogWarning("NewStickerMark: no holder shows \"" + word +
                                  "\"; its new sticker has no mark");
        return true;
    }
    Show(holder, book.PictureOf(picture));
    return true;
}

void NewStickerMark::ListenTo(WordTracer& tracer) {
    engine::Ref<NewStickersBadge> badge(NewStickersBadge::Follow(tracer));
    tracer.onWordFound.AddListener([badge](const std::string& word) {
        if (!WordFound(word) || !badge) return;
        badge->Earned(word, StickerBook::OfGame().PictureOf(WordBook::PictureWord(word)));
    });
}

NewStickerMark* NewStickerMark::Show(GameObject* holder, const std::string& picture) {
    if (!holder) return nullptr;
    // At the holder's top-right corner, standing a little over its top edge; inside its right edge, so a
    // holder at the side of the screen keeps its mark on the screen.
    GameObject* root = uiObject(ObjectName, holder, {1, 1}, {-6, 40}, {kBadgeSize, kBadgeSize});
    auto* mark = root->AddComponent<NewStickerMark>();

    const auto family = SceneBuilder::DefaultColors();
    GameObject* badge = uiObject("Badge", root, {0.5f, 0.5f}, {0, 0}, {kBadgeSize, kBadgeSize});
    addImage(badge, "", family[kStickerFamily % family.size()], kBadgeSize / 2);
    const float inner = kBadgeSize - 14;
    GameObject* face = uiObject("Face", badge, {0.5f, 0.5f}, {0, 0}, {inner, inner});
    addImage(face, "", engine::Color::White(), inner / 2);
    GameObject* sticker = uiObject("Sticker", face, {0.5f, 0.5f}, {0, 0}, {inner * 0.78f, inner * 0.78f});
    addImage(sticker, picture, engine::Color::White());
    GameObject* star = uiObject("Star", badge, {1, 1}, {14, 14}, {50, 50});
    addImage(star, "Icons/star", engine::Color::White());

    auto* animator = badge->AddComponent<engine::Animator>();
    animator->AddTween("show", engine::TweenKind::Pop, 0.22f, 0.25f);
    animator->AddTween("hide", engine::TweenKind::FadeOut, mark->fadeSeconds, 0);
    badge->SetActive(false);
    mark->badge = badge;
    mark->animator = animator;
    return mark;
}

bool NewStickerMark::Shown() const {
    return badge && badge->ActiveSelf();
}

void NewStickerMark::Start() {
    StartRoutine(Run());
}

engine::Routine NewStickerMark::Run() {
    // The picture popup of small children's screens covers the list for a moment: pop in after it.
    co_await engine::NextFrame{};
    engine::WaitUntil popupGone{[] {
        GamePlay* gp = GamePlay::Instance();
        return !gp || !gp->PopupCanvas || !gp->PopupCanvas->ActiveInHierarchy();
    }};
    co_await popupGone;
    if (!badge) co_return;
    badge->SetActive(true);
    if (animator) animator->SetTrigger("show");
    co_await engine::WaitForSeconds{holdSeconds};
    if (animator) animator->SetTrigger("hide");
    co_await engine::WaitForSeconds{fadeSeconds};
    engine::Destroy(gameObject);
}
