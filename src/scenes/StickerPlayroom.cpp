#include "scenes/StickerPlayroom.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <tuple>

#include "appflow/SceneBuilder.h"
#include "engine/Transform.h"
#include "interaction/entities/IEGroundSurface.h"
#include "interaction/systems/IOScrollingObject.h"
#include "interaction/systems/InteractiveSystem.h"
#include "scenes/RoomSticker.h"
#include "scenes/StickerRoomScroller.h"

namespace {

engine::Ref<StickerPlayroom> g_current;

// The depth step between two stickers put down one after the other, and the nearest a resting sticker
// comes (a held one is at InteractiveSystem::DRAG_Z_ORDER, nearer still).
constexpr float kRestStep = 0.00001f;
constexpr float kNearestRest = -0.004f;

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
    KeepDrawnByDepth();
    if (!openingPan || panStarted_ || screenCovered()) return;
    InteractiveSystem* system = System();
    IOScrollingObject* scroller = Scroller();
    if (!system || !scroller) return;
    panStarted_ = true;
    scroller->StartPanning(system->CameraPosition().x, scroller->LeftLimitSoft());
}

void StickerPlayroom::KeepDrawnByDepth() {
    // Far to near, the held ones last (over all); a tie keeps the order drawn so far.
    std::vector<RoomSticker*> order = Stickers();
    auto key = [](RoomSticker* s) {
        return std::tuple{s->IsHeld(), -s->transform->Position().z,
                          reinterpret_cast<std::uintptr_t>(s->transform->Parent()),
                          s->transform->GetSiblingIndex()};
    };
    std::sort(order.begin(), order.end(), [&](RoomSticker* a, RoomSticker* b) { return key(a) < key(b); });
    // Nothing to do when each parent's stickers already lie in that order.
    std::map<engine::Transform*, int> lastIndex;
    bool sorted = true;
    for (RoomSticker* s : order) {
        const int index = s->transform->GetSiblingIndex();
        auto [it, first] = lastIndex.try_emplace(s->transform->Parent(), index);
        if (!first && index < it->second) sorted = false;
        it->second = index;
    }
    if (sorted) return;
    for (RoomSticker* s : order) s->transform->SetAsLastSibling();
    if (engine::GameObject* c = controls.Get()) c->transform->SetAsLastSibling();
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

void StickerPlayroom::StandNext(float restZ) {
    for (const auto& s : shelves)
        if (IEGroundSurface* shelf = s.Get()) shelf->localZ = restZ;
}

void StickerPlayroom::Moved(RoomSticker* sticker) {
    if (sticker) onStickerMoved.Invoke(sticker->word);
}
