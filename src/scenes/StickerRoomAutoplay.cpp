/*
 * Plays the sticker room by itself through injected pointer events, pausing between gestures as a
 * child would. Start launches the Play loop, which watches for an open room it has not yet played
 * and hands it to PlayRoom. PlayRoom swipes along the room, drags stickers singly and then two
 * together, and taps the play button, awaiting each gesture before the next. The stickers already
 * moved are kept in moved_, which steers later picks towards others, and playedRoomId_ keeps a
 * room from being played twice.
 */
#include "scenes/StickerRoomAutoplay.h"

#include <algorithm>
#include <vector>

#include "appflow/SceneBuilder.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "plugin/ui/native/NativeAlertView.h"
#include "scenes/Autoplay.h"
#include "scenes/RoomSticker.h"
#include "scenes/StickerPlayroom.h"

using engine::InputEvent;
using engine::Vector2;
using engine::Vector3;

namespace {

// Seconds the room may stay open after the play button's tap before the back key leaves it.
constexpr float kLeaveAfter = 6;

std::string activeName() {
    engine::Scene* s = engine::SceneManager::GetActiveScene();
    return s ? s->Name() : std::string();
}

// A missing builder or a builder without a Transition counts as no overlay.
bool overlayShown() {
    SceneBuilder* builder = SceneBuilder::Instance();
    return builder && builder->Transition && builder->Transition->ActiveSelf();
}

Vector2 screenSize() {
    return {static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())};
}

// A child's pause between two things.
float childPause() {
    return engine::Random::Range(0.5f, 1.1f);
}

}  // namespace

void StickerRoomAutoplay::Start() {
    StartRoutine(Play());
}

// Without an Autoplay to take the line, it goes to the log under a prefix, so it is not lost.
void StickerRoomAutoplay::Emit(const std::string& line) {
    if (Autoplay* a = autoplay.Get())
        a->Emit(line);
    else
        engine::Debug::Log("autoplay: " + line);
}

void StickerRoomAutoplay::Inject(InputEvent::Type type, int pointerId, Vector2 at) {
    engine::Input::Inject(InputEvent::Of(type, pointerId, at));
}

// Polls once a frame, and each unmet condition simply waits for the next frame. Native dialogs and
// the transition overlay hold the play back, as does the opening pan, which would shift the
// stickers under the finger.
engine::Routine StickerRoomAutoplay::Play() {
    while (true) {
        co_await engine::NextFrame{};
        if (!Drives(activeName()) || overlayShown()) continue;
        if (!BrelkPlugin::Native::NativeAlertView::OpenDialogs().empty()) continue;
        StickerPlayroom* room = StickerPlayroom::Current();
        if (!room || room->GetInstanceID() == playedRoomId_ || !room->OpeningPanDone()) continue;
        // Set before the play starts: the room may still be open when PlayRoom returns, and the
        // loop must not begin it again.
        playedRoomId_ = room->GetInstanceID();
        co_await PlayRoom(engine::Ref<StickerPlayroom>(room));
    }
}

// Leaves the finger down: the caller sends the PointerUp, so it can hold still first and choose
// where to let go. The path eases in and out: with 24 frames, step 6 has t = 0.25 and stands at
// 0.0625 * 2.5, about 0.16 of the way.
engine::Routine StickerRoomAutoplay::Stroke(int pointerId, Vector2 from, Vector2 to, int frames) {
    Inject(InputEvent::Type::PointerDown, pointerId, from);
    co_await engine::WaitForSeconds{engine::Random::Range(0.1f, 0.2f)};
    for (int k = 1; k <= frames; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(frames);
        Inject(InputEvent::Type::PointerMove, pointerId, Vector2::Lerp(from, to, t * t * (3 - 2 * t)));
        co_await engine::NextFrame{};
    }
}

engine::Routine StickerRoomAutoplay::Swipe(float fromX, float toX) {
    // Low on the floor, beside the play button, where no sticker lies.
    const Vector2 size = screenSize();
    const Vector2 from{fromX * size.x, 0.08f * size.y}, to{toX * size.x, 0.08f * size.y};
    // A quick stroke whose last steps are still moving: the room flings on after the finger lifts.
    const int frames = 18;
    Inject(InputEvent::Type::PointerDown, 0, from);
    co_await engine::NextFrame{};
    for (int k = 1; k <= frames; ++k) {
        // Even steps, without the easing of Stroke, which would slow the finger to a stop. From
        // 0.85 to 0.15 of the width in 18 frames, each step covers about 0.039 of the width.
        Inject(InputEvent::Type::PointerMove, 0, Vector2::Lerp(from, to, static_cast<float>(k) / frames));
        co_await engine::NextFrame{};
    }
    Inject(InputEvent::Type::PointerUp, 0, to);
    co_await engine::WaitForSeconds{childPause() + 0.6f};
}

engine::Routine StickerRoomAutoplay::TapAt(Vector2 at) {
    Inject(InputEvent::Type::PointerDown, 0, at);
    co_await engine::WaitForSeconds{engine::Random::Range(0.08f, 0.14f)};
    Inject(InputEvent::Type::PointerUp, 0, at);
    co_await engine::NextFrame{};
}

// Picks at random among the stickers at rest in the middle of the view, leaving out the one given
// as besides. Returns null when there is no camera or no such sticker, so callers must check.
RoomSticker* StickerRoomAutoplay::StickerInView(StickerPlayroom* room, RoomSticker* besides) const {
    engine::Camera* cam = engine::Camera::Main();
    if (!room || !cam) return nullptr;
    const Vector2 size = screenSize();
    std::vector<RoomSticker*> inView, fresh;
    for (RoomSticker* s : room->Stickers()) {
        if (s == besides || s->IsHeld() || s->IsMoving()) continue;
        const Vector2 p = cam->WorldToScreenPoint(s->transform->Position()).xy();
        // Clear of the screen's edges (where holding a sticker scrolls the room), of the header and of
        // the play button.
        if (p.x > 0.15f * size.x && p.x < 0.85f * size.x && p.y > 0.2f * size.y && p.y < 0.85f * size.y) {
            inView.push_back(s);
            if (std::none_of(moved_.begin(), moved_.end(), [s](const auto& m) { return m.Get() == s; }))
                fresh.push_back(s);
        }
    }
    // One not moved yet, when there is one.
    const std::vector<RoomSticker*>& pick = fresh.empty() ? inView : fresh;
    if (pick.empty()) return nullptr;
    // The index relies on the integer Range leaving out its upper bound.
    return pick[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(pick.size())))];
}

// These ranges lie inside the margins StickerInView accepts, so a finger sent here also keeps off
// the edges where holding a sticker scrolls the room.
Vector2 StickerRoomAutoplay::PlaceInView() const {
    const Vector2 size = screenSize();
    return {engine::Random::Range(0.2f, 0.8f) * size.x, engine::Random::Range(0.25f, 0.75f) * size.y};
}

// The room can close during any wait, so the reference is tested again after the waits before it
// is used.
engine::Routine StickerRoomAutoplay::PlayRoom(engine::Ref<StickerPlayroom> room) {
    engine::Camera* cam = engine::Camera::Main();
    auto screenOf = [&cam](engine::GameObject* g) {
        return cam->WorldToScreenPoint(g->transform->Position()).xy();
    };
    // The listener holds a reference to this component rather than a bare pointer, so a move
    // reported after the component is gone emits nothing.
    const int listener = room->onStickerMoved.AddListener(
        [self = engine::Ref<StickerRoomAutoplay>(this)](const std::string& word) {
            if (self) self->Emit("moved " + word);
        });
    co_await engine::WaitForSeconds{childPause()};

    if (room && !room->Stickers().empty()) {
        // Along the room to its far end and back to its start, where the most stickers lie.
        for (int k = 0; k < 2 && room; ++k) co_await Swipe(0.85f, 0.15f);
        for (int k = 0; k < 2 && room; ++k) co_await Swipe(0.15f, 0.85f);
        moved_.clear();
        // A few stickers, one at a time.
        for (int k = 0; k < singleMoves && room; ++k) {
            // Fetched anew after the waits; screenOf captures cam by reference and so uses the new
            // camera too.
            cam = engine::Camera::Main();
            RoomSticker* s = StickerInView(room.Get(), nullptr);
            if (!s || !cam) break;
            moved_.emplace_back(s);
            co_await Stroke(0, screenOf(s->gameObject), PlaceInView(), 24);
            // A moment held still at the place, so that the sticker catches up with the finger.
            co_await engine::WaitForSeconds{0.3f};
            // Let go where the sticker now stands on the screen, which need not be the exact point
            // the finger was sent to.
            Inject(InputEvent::Type::PointerUp, 0, screenOf(s->gameObject));
            co_await engine::WaitForSeconds{childPause()};
        }
        // Two at once, one finger each.
        cam = engine::Camera::Main();
        RoomSticker* first = room ? StickerInView(room.Get(), nullptr) : nullptr;
        // Recorded before the second pick, which then prefers another sticker not yet moved. With
        // only one sticker in view, second is null and the two-finger drag is skipped.
        if (first) moved_.emplace_back(first);
        RoomSticker* second = room && first ? StickerInView(room.Get(), first) : nullptr;
        if (first && second && cam) {
            const Vector2 a = screenOf(first->gameObject), b = screenOf(second->gameObject);
            const Vector2 ta = PlaceInView(), tb = PlaceInView();
            Inject(InputEvent::Type::PointerDown, 0, a);
            Inject(InputEvent::Type::PointerDown, 1, b);
            co_await engine::WaitForSeconds{0.15f};
            const int frames = 24;
            for (int k = 1; k <= frames; ++k) {
                const float t = static_cast<float>(k) / frames;
                // Both fingers step within the same frame, under pointer ids 0 and 1, so the two
                // drags run together rather than in turn.
                Inject(InputEvent::Type::PointerMove, 0, Vector2::Lerp(a, ta, t));
                Inject(InputEvent::Type::PointerMove, 1, Vector2::Lerp(b, tb, t));
                co_await engine::NextFrame{};
            }
            co_await engine::WaitForSeconds{0.3f};
            Inject(InputEvent::Type::PointerUp, 0, ta);
            Inject(InputEvent::Type::PointerUp, 1, tb);
            co_await engine::WaitForSeconds{childPause()};
        }
    }

    if (room) {
        cam = engine::Camera::Main();
        engine::GameObject* play = engine::GameObject::Find("RoomPlayButton");
        if (play && play->ActiveInHierarchy() && cam) co_await TapAt(screenOf(play));
    }
    if (room) room->onStickerMoved.RemoveListener(listener);
    // The play button opens the mode choice a second after its tap; a room still open long after is left.
    const double until = engine::Time::TimeSinceStart() + kLeaveAfter;
    engine::WaitUntil left{
        [until] { return !Drives(activeName()) || engine::Time::TimeSinceStart() >= until; }};
    co_await left;
    // An overlay means a change of scene is already being shown, so the back key is pressed only
    // without one.
    if (Drives(activeName()) && !overlayShown()) {
        Emit("stuck StickerRoom");
        engine::Input::Inject(InputEvent::Of(InputEvent::Type::Back));
    }
}
