#include "stickers/StickerPlayroom.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <tuple>

#include "appflow/GameManager.h"
#include "appflow/SceneBuilder.h"
#include "engine/Transform.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/RectTransform.h"
#include "interaction/entities/IEGroundSurface.h"
#include "interaction/systems/IOScrollingObject.h"
#include "interaction/systems/InteractiveSystem.h"
#include "appflow/RoadKit.h"
#include "stickers/RoomSticker.h"
#include "stickers/StickerDoor.h"
#include "stickers/StickerPalette.h"
#include "stickers/StickerRoomScene.h"
#include "stickers/StickerRoomLayout.h"
#include "stickers/StickerRoomScroller.h"
#include "engine/Camera.h"
#include "engine/ui/Canvas.h"
#include "interaction/systems/IOVerticalScrolling.h"
#include "puzzle/BoardCameraFit.h"

namespace {

std::vector<engine::Ref<StickerPlayroom>> g_rooms;

// The game's own music, paused while a room plays its loop.
engine::AudioSource* gameMusic() {
    GameManager* gm = GameManager::Existing();
    return gm ? gm->gameObject->GetComponent<engine::AudioSource>() : nullptr;
}

// The depth step between two stickers put down one after the other, and the nearest a resting sticker
// comes (a held one is at InteractiveSystem::DRAG_Z_ORDER, nearer still).
constexpr float kRestStep = 0.00001f;
constexpr float kNearestRest = -0.004f;
// The smallest side of a control on the screen's canvas: a child's tap target, with some room to spare.
constexpr float kChildTarget = 150;

bool screenCovered() {
    SceneBuilder* builder = SceneBuilder::Instance();
    return builder && builder->Transition && builder->Transition->ActiveSelf();
}

}  // namespace

std::vector<StickerPlayroom*> StickerPlayroom::All() {
    std::vector<StickerPlayroom*> out;
    for (const auto& r : g_rooms)
        if (StickerPlayroom* room = r.Get()) out.push_back(room);
    return out;
}

StickerPlayroom* StickerPlayroom::Current() {
    const std::vector<StickerPlayroom*> rooms = All();
    for (StickerPlayroom* r : rooms)
        if (r->gameObject->ActiveInHierarchy()) return r;
    return rooms.empty() ? nullptr : rooms.front();
}

StickerPlayroom* StickerPlayroom::Named(const std::string& roomName) {
    for (StickerPlayroom* r : All())
        if (r->roomName == roomName) return r;
    return nullptr;
}

void StickerPlayroom::Awake() {
    std::erase_if(g_rooms, [](const engine::Ref<StickerPlayroom>& r) { return !r; });
    g_rooms.emplace_back(this);
}

void StickerPlayroom::OnEnable() {
    // From its first frame open: a room woken with the screen and put away at once plays nothing.
    musicWanted_ = true;
}

void StickerPlayroom::OnDisable() {
    musicWanted_ = false;
    PlayMusic(false);
}

void StickerPlayroom::OnDestroy() {
    // Still listed until it is gone at the end of the frame: the arrangement, going with it, keeps the
    // record of every room.
    const std::vector<StickerPlayroom*> rooms = All();
    const bool last = std::all_of(rooms.begin(), rooms.end(), [this](StickerPlayroom* r) {
        return r == this || r->gameObject->IsPendingDestroy();
    });
    // The game's music comes back with the last room.
    if (music && last)
        if (engine::AudioSource* game = gameMusic(); game && game->clip && !game->IsPlaying()) game->Play();
}

void StickerPlayroom::PlayMusic(bool play) {
    if (!music) return;
    engine::AudioSource* player = musicPlayer_.Get();
    if (!player) {
        player = gameObject->AddComponent<engine::AudioSource>();
        player->clip = music;
        player->loop = true;
        musicPlayer_ = player;
    }
    if (!play) {
        player->Stop();
        return;
    }
    engine::AudioSource* game = gameMusic();
    // As quiet as the game's music, and silent with it.
    player->volume = game ? game->volume : 0.35f;
    player->mute = game && game->mute;
    if (game) game->Stop();
    if (!player->IsPlaying()) player->Play();
}

void StickerPlayroom::RemoveSticker(RoomSticker* sticker) {
    std::erase_if(stickers_,
                  [sticker](const engine::Ref<RoomSticker>& s) { return !s || s.Get() == sticker; });
}

bool StickerPlayroom::Holds(const RoomSticker* sticker) const {
    return std::any_of(stickers_.begin(), stickers_.end(),
                       [sticker](const engine::Ref<RoomSticker>& s) { return s.Get() == sticker; });
}

std::vector<RoomSticker*> StickerPlayroom::Stickers() const {
    std::vector<RoomSticker*> out;
    for (const auto& s : stickers_)
        if (RoomSticker* sticker = s.Get()) out.push_back(sticker);
    return out;
}

void StickerPlayroom::AddSticker(RoomSticker* sticker) {
    if (sticker && !Holds(sticker)) stickers_.emplace_back(sticker);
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
    if (musicWanted_) {
        musicWanted_ = false;
        PlayMusic(true);
    }
    TakePaletteRig();
    KeepDrawnByDepth();
    if (!openingPan || panStarted_) return;
    InteractiveSystem* system = System();
    IOScrollingObject* scroller = Scroller();
    if (!system || !scroller) return;
    // The scene audio manager starts a pan of its own when it wakes, under the transition's cover: the
    // room's waits at the far end until the screen is uncovered.
    if (scroller->IsPanning()) {
        scroller->StopPAnning();
        system->CameraPositionX(openingFrom);
    }
    if (screenCovered()) return;
    panStarted_ = true;
    scroller->StartPanning(system->CameraPosition().x, scroller->LeftLimitSoft());
}

void StickerPlayroom::TakePaletteRig() {
    engine::GameObject* rig = paletteRig.Get();
    InteractiveSystem* system = System();
    if (!rig || !system || rig->transform->Parent() == transform) return;
    // Moved here, so that it is drawn with this room; its show/hide button takes pointers here. The strip
    // takes this room's view.
    rig->transform->SetParent(transform, false);
    FitStrip();
    // Placed from this room's origin (its pivot), where the camera's position is counted from.
    if (auto* rect = rig->GetComponent<engine::RectTransform>()) {
        auto* own = GetComponent<engine::RectTransform>();
        rect->anchorMin = rect->anchorMax = own ? own->pivot : engine::Vector2{0.5f, 0.5f};
        rect->pivot = {0.5f, 0.5f};
    }
    LateUpdate();
    for (IEntity* entity : rig->GetComponentsInChildren<IEntity>(true)) {
        auto* sticker = dynamic_cast<RoomSticker*>(entity);
        // The strip's items belong to no system.
        if (sticker || entity->gameObject->IsPendingDestroy()) continue;
        if (entity != palette.Get()) entity->SetISystem(system);
    }
}

void StickerPlayroom::LateUpdate() {
    // The rig is where the camera will be this frame (the system moves the camera after the updates).
    engine::GameObject* rig = paletteRig.Get();
    InteractiveSystem* system = System();
    if (rig && system && rig->transform->Parent() == transform) {
        const engine::Vector2 at = system->CameraPosition();
        rig->transform->localPosition = {at.x, at.y, InteractiveSystem::CAMERA_Z};
        if (StickerPalette* strip = palette.Get()) strip->PlaceButton();
    }
    PlaceControls();
}

void StickerPlayroom::FitStrip() {
    if (StickerPalette* strip = palette.Get())
        strip->FitToView(viewSize_.x * kStickerRoomUnit, viewScale_, band_ * kStickerRoomUnit,
                         road::kBannerSpace / viewScale_ * kStickerRoomUnit);
}

void StickerPlayroom::FitToScreen(engine::Vector2Int screen) {
    using Layout = StickerRoomLayout;
    constexpr float unit = kStickerRoomUnit;
    InteractiveSystem* system = System();
    engine::Camera* cam = system && system->Camera() ? system->Camera() : GetComponentInChildren<engine::Camera>(true);
    if (!cam || screen.x <= 0 || screen.y <= 0) return;
    const engine::Vector2 canvas = engine::Canvas::SizeFor({Layout::kScreenWidth, Layout::kScreenHeight}, screen);
    const int screens = std::max(1, static_cast<int>(std::lround(bounds.width / (Layout::kScreenWidth * unit))));
    // The view is fitted to the whole screen: the controls and the strip keep clear of its unsafe borders
    // by themselves (PlaceControls, the strip's own lift).
    const Layout::View view = Layout::ViewFor(canvas, road::kHeaderHeight, road::kBannerSpace, screens);
    const engine::Vector2 oldSize = viewSize_;
    viewSize_ = view.size;
    viewScale_ = view.scale;
    viewCentreY_ = view.centreY;
    band_ = view.band;
    cam->orthographicSize = view.size.y / 2 * unit;
    if (auto* fit = cam->GetComponent<BoardCameraFit>()) fit->design = view.size * unit;
    auto* paged = dynamic_cast<StickerRoomScroller*>(Scroller());
    if (!paged) paged = GetComponentInChildren<StickerRoomScroller>(true);
    const float page = Layout::kScreenWidth * unit;
    // The page in the middle of the view before, to be in view again: the whole pages shown are those
    // around it (from it on when there are two).
    int middlePage = 0;
    const float roomLeft = bounds.xMin();
    if (paged && system) {
        const float x = system->CameraPosition().x;
        // Unmoved since the last fit, the view still shows the page it was fitted for.
        middlePage = std::abs(x - fittedX_) < 1e-4f
                         ? fittedPage_
                         : std::clamp(static_cast<int>(std::floor((x - roomLeft) / page)), 0, screens - 1);
    }
    const int firstPage = std::clamp(middlePage - (view.pages - 1) / 2, 0, screens - view.pages);
    if (paged) {
        paged->pages = view.pages;
        paged->pageWidth = page;
    }
    // The controls keep a child's size on the canvas, never smaller than on a tall screen.
    auto grow = [&](float side) { return std::max(1.f, kChildTarget / (side * view.scale)); };
    const float playGrow = grow(playSide), tidyGrow = grow(tidySide);
    if (engine::GameObject* play = playButton.Get()) play->transform->localScale = {playGrow, playGrow, 1};
    if (engine::GameObject* tidy = tidyButton.Get()) tidy->transform->localScale = {tidyGrow, tidyGrow, 1};
    // The play button in the middle of the floor's band, under the floor's stickers; the tidy-up button in
    // the view's upper right corner, under the header. Both from the screen's edges: PlaceControls moves
    // them clear of the unsafe borders.
    const float viewBottom = view.centreY - view.size.y / 2;
    const float playHalf = playSide * playGrow / 2, tidyHalf = tidySide * tidyGrow / 2;
    const float underFloor = Layout::kFloorLine - 10;
    playButtonAt_ =
        engine::Vector2{0, std::min(viewBottom + playLift, underFloor - playHalf) - view.centreY} * unit;
    // The header's lower edge in the room: at kHeaderBottom, or higher on a view taller than the room needs.
    const float headerBottom = view.centreY + view.size.y / 2 - road::kHeaderHeight / view.scale;
    tidyButtonAt_ = engine::Vector2{view.size.x / 2 - std::max(tidyFromRight, 55 + tidyHalf),
                                    std::min(headerBottom - tidyUnderHeader, headerBottom - 5 - tidyHalf) -
                                        view.centreY} *
                    unit;
    playButtonPlaced_ = tidyButtonPlaced_ = true;
    if (!system || !system->Camera()) {
        // At build time: the camera's place, before the system takes it.
        engine::Vector3& p = cam->transform->localPosition;
        if (paged) {
            // At the far end, where the opening pan starts.
            const float half = static_cast<float>(view.pages) * page / 2;
            p.x = std::max(bounds.xMin() + half, bounds.xMax() - half);
            p.y = view.centreY * unit;
        }
        return;
    }
    system->cameraSize = view.size * unit;
    if (gameObject->ActiveInHierarchy()) FitStrip();
    if (paged) system->CameraPositionY(view.centreY * unit);
    if (IOScrollingObject* scroller = Scroller()) {
        if (paged && oldSize.x != view.size.x) {
            scroller->StopPAnning();
            system->CameraPositionX(roomLeft + (static_cast<float>(firstPage) + static_cast<float>(view.pages) / 2) * page);
        }
        scroller->Init();
        if (paged) {
            system->CameraPositionX(
                std::clamp(system->CameraPosition().x, scroller->LeftLimitSoft(), scroller->RightLimitSoft()));
            fittedX_ = system->CameraPosition().x;
            fittedPage_ = middlePage;
        }
    }
    LateUpdate();
}

void StickerPlayroom::PlaceControls() {
    // The buttons ride on the camera, one world unit kStickerRoomUnit design units of the screen's canvas.
    const road::SafeInsets in = road::DesignSafeInsets();
    if (engine::GameObject* tidy = tidyButton.Get()) {
        engine::Vector3& p = tidy->transform->localPosition;
        if (!tidyButtonPlaced_) {
            tidyButtonAt_ = {p.x, p.y};
            tidyButtonPlaced_ = true;
        }
        p.x = tidyButtonAt_.x - in.right / viewScale_ * kStickerRoomUnit;
        p.y = tidyButtonAt_.y - in.top / viewScale_ * kStickerRoomUnit;
    }
    engine::GameObject* play = playButton.Get();
    if (!play) return;
    engine::Vector3& p = play->transform->localPosition;
    if (!playButtonPlaced_) {
        playButtonAt_ = {p.x, p.y};
        playButtonPlaced_ = true;
    }
    // While the open room's strip is out, the strip takes the floor's band where the play button is: it is
    // put away until the strip is back.
    StickerPalette* strip = palette.Get();
    engine::GameObject* rig = paletteRig.Get();
    const bool stripOut = strip && rig && rig->transform->Parent() == transform && strip->ShownFraction() > 0;
    if (play->ActiveSelf() == stripOut) play->SetActive(!stripOut);
    p.x = playButtonAt_.x + (in.left - in.right) / 2 / viewScale_ * kStickerRoomUnit;
    p.y = playButtonAt_.y + in.bottom / viewScale_ * kStickerRoomUnit;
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
    // The palette's strip goes over the resting stickers of the room and under the held ones.
    engine::GameObject* rig = paletteRig.Get();
    if (rig && rig->transform->Parent() != transform) rig = nullptr;
    if (rig) {
        const int rigIndex = rig->transform->GetSiblingIndex();
        for (RoomSticker* s : order)
            if (s->transform->Parent() == transform &&
                (s->IsHeld() ? s->transform->GetSiblingIndex() < rigIndex
                             : s->transform->GetSiblingIndex() > rigIndex))
                sorted = false;
    }
    // The controls over all (a sticker carried in from the other room, or the rig, comes in last).
    if (engine::GameObject* c = controls.Get();
        c && c->transform->Parent() == transform &&
        c->transform->GetSiblingIndex() + 1 != transform->ChildCount())
        sorted = false;
    if (sorted) return;
    bool rigPlaced = false;
    for (RoomSticker* s : order) {
        if (rig && !rigPlaced && s->IsHeld()) {
            rig->transform->SetAsLastSibling();
            rigPlaced = true;
        }
        s->transform->SetAsLastSibling();
    }
    if (rig && !rigPlaced) rig->transform->SetAsLastSibling();
    if (engine::GameObject* c = controls.Get()) c->transform->SetAsLastSibling();
}

engine::Vector3 StickerPlayroom::Clamp(engine::Vector3 centre, engine::Vector2 half) const {
    // A bound narrower than the sticker holds it at the bound's middle.
    auto within = [](float v, float low, float high) {
        return low <= high ? std::clamp(v, low, high) : (low + high) / 2;
    };
    centre.x = within(centre.x, bounds.xMin() + half.x, bounds.xMax() - half.x);
    // Clear of the bottom inset (where the strip rises to) and of the header lowered by the top one.
    const road::SafeInsets in = road::DesignSafeInsets();
    centre.y = within(centre.y, bounds.yMin() + in.bottom / viewScale_ * kStickerRoomUnit + half.y,
                      bounds.yMax() - in.top / viewScale_ * kStickerRoomUnit - half.y);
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
