#pragma once
// The arrangement of the sticker room's stickers as the states of a StateManager on the same object:
// state 0, "Start", is the arrangement the room was built with, taken when the room starts. TidyUp returns
// every sticker not held by a finger to its starting place, through the manager, however often it is
// asked.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Signal.h"
#include "interaction/state/StateManagerDelegate.h"

class StateManager;
class StickerPlayroom;

class StickerRoomArrangement : public engine::Component, public StateManagerDelegate {
public:
    static constexpr int START = 0;

    engine::Ref<StickerPlayroom> room;
    // Called once the room has been tidied up.
    engine::Signal<> onTidied;

    std::vector<std::string> GetStates() override { return {"Start"}; }
    StateType GetStateType() override;
    void CopyStateFrom(IState* state) override;
    void CopyStateTo(IState* state) override;

    StateManager* Manager() const;
    // Back to the starting arrangement.
    void TidyUp();

protected:
    void Start() override;
};
