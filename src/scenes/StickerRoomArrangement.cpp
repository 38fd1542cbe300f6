#include "scenes/StickerRoomArrangement.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "interaction/state/StateManager.h"
#include "scenes/RoomSticker.h"
#include "scenes/StickerPlayroom.h"
#include "scenes/StickerRoomState.h"

StateManagerDelegate::StateType StickerRoomArrangement::GetStateType() {
    return StateTypeOf<StickerRoomState>();
}

StateManager* StickerRoomArrangement::Manager() const {
    return GetComponent<StateManager>();
}

void StickerRoomArrangement::Start() {
    if (StateManager* manager = Manager()) manager->CopyState(START);
}

void StickerRoomArrangement::CopyStateTo(IState* state) {
    auto* snapshot = dynamic_cast<StickerRoomState*>(state);
    StickerPlayroom* r = room.Get();
    if (!snapshot || !r) return;
    snapshot->places.clear();
    for (RoomSticker* s : r->Stickers()) {
        engine::Transform* parent = s->transform->Parent();
        snapshot->places[s->word] = {parent ? parent->gameObject : nullptr, s->transform->localPosition};
    }
}

void StickerRoomArrangement::CopyStateFrom(IState* state) {
    auto* snapshot = dynamic_cast<StickerRoomState*>(state);
    StickerPlayroom* r = room.Get();
    if (!snapshot || !r) return;
    for (RoomSticker* s : r->Stickers()) {
        auto it = snapshot->places.find(s->word);
        if (it == snapshot->places.end() || s->IsHeld()) continue;
        engine::GameObject* owner = it->second.parent.Get();
        engine::Transform* parent = owner ? owner->transform : r->transform;
        s->StopMoving();
        if (s->transform->Parent() != parent) s->transform->SetParent(parent, false);
        s->transform->localPosition = it->second.localPosition;
    }
}

void StickerRoomArrangement::TidyUp() {
    StateManager* manager = Manager();
    if (!manager) {
        engine::Debug::LogError("The sticker room has no state manager to tidy up with", gameObject);
        return;
    }
    // Applying the state last applied does nothing: the room has been played with since.
    manager->currentState.Reset();
    manager->currentStateIndex = -1;
    manager->SetState(START);
    engine::Debug::Log("sticker room tidied up", gameObject);
    onTidied.Invoke();
}
