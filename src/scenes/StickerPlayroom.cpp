#include "scenes/StickerPlayroom.h"

#include <algorithm>

#include "appflow/SceneBuilder.h"
#include "engine/Transform.h"
#include "interaction/systems/IOScrollingObject.h"
#include "interaction/systems/InteractiveSystem.h"
#include "scenes/RoomSticker.h"
#include "scenes/StickerRoomScroller.h"

namespace {

engine::Ref<StickerPlayroom> g_current;

// The depth step between two stickers put down one after the other, and the nearest a resting sticker
// comes (a held one is at InteractiveSystem::DRAG_Z_ORDER, nearer still).
constexpr float kRestStep = 0.001f;
constexpr float kNearestRest = -40;

bool screenCovered() {
    SceneBuilder* builder = SceneBuilder::Instance();
    return builder && builder->Transition && builder->Transition->ActiveSelf();
}

}  // namespace

StickerPlayroom* StickerPlayroom::Current() {
    return g_current.Get();
}

void StickerPlayroom::Awake() {
    g_current = this;
}

void StickerPlayroom::OnDestroy() {
    if (g_current.Get() == this) g_current.Reset();
}

std::vector<RoomSticker*> StickerPlayroom::Stickers() const {
    std::vector<RoomSticker*> out;
    for (const auto& s : stickers_)
        if (RoomSticker* sticker = s.Get()) out.push_back(sticker);
    return out;
}

void StickerPlayroom::AddSticker(RoomSticker* sticker) {
    if (sticker) stickers_.emplace_back(sticker);
}

InteractiveSystem* StickerPlayroom::System() const {
    return GetComponent<InteractiveSystem>();
}

IOScrollingObject* StickerPlayroom::Scroller() const {
    InteractiveSystem* system = System();
    return system ? system->ScrollingListner() : nullptr;
}

bool StickerPlayroom::OpeningPanDone() const {
    if (!openingPan) return true;
    IOScrollingObject* scroller = Scroller();
    return panStarted_ && (!scroller || !scroller->IsPanning());
}

void StickerPlayroom::Update() {
    if (!openingPan || panStarted_ || screenCovered()) return;
    InteractiveSystem* system = System();
    IOScrollingObject* scroller = Scroller();
    if (!system || !scroller) return;
    panStarted_ = true;
    scroller->StartPanning(system->CameraPosition().x, scroller->LeftLimitSoft());
}

engine::Vector3 StickerPlayroom::Clamp(engine::Vector3 centre, engine::Vector2 half) const {
    // A bound narrower than the sticker holds it at the bound's middle.
    auto within = [](float v, float low, float high) {
        return low <= high ? std::clamp(v, low, high) : (low + high) / 2;
    };
    centre.x = within(centre.x, bounds.xMin() + half.x, bounds.xMax() - half.x);
    centre.y = within(centre.y, bounds.yMin() + half.y, bounds.yMax() - half.y);
    return centre;
}

void StickerPlayroom::PickedUp(RoomSticker* sticker) {
    if (!sticker) return;
    if (auto* scroller = dynamic_cast<StickerRoomScroller*>(Scroller());
        scroller && scroller->PointerId() == RoomSticker::EMPTY)
        scroller->Halt();
    sticker->transform->SetAsLastSibling();
    if (engine::GameObject* c = controls.Get(); c && c->transform->Parent() == sticker->transform->Parent())
        c->transform->SetAsLastSibling();
}

float StickerPlayroom::NextRestZ() {
    ++puttings_;
    return std::max(kNearestRest, -kRestStep * static_cast<float>(puttings_));
}

void StickerPlayroom::Moved(RoomSticker* sticker) {
    if (sticker) onStickerMoved.Invoke(sticker->word);
}
