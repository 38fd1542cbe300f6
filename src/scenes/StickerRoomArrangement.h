#pragma once
// The arrangement of the sticker room's stickers as the states of a StateManager on the same object:
// state 0, "Start", is the arrangement the room was built with, taken when the room starts. TidyUp returns
// every sticker not held by a finger to its starting place, through the manager, however often it is
// asked.
//
// Where every sticker stands is kept across runs: a JSON record in the preference store (key
// STICKER_ROOM), written once the stickers have come to rest after a change (and when the room closes),
// read when the room starts. The record holds the number of stickers it was made for (a room with another
// number has another layout, so it starts from its own arrangement) and, by word, what the sticker
// stands on ("" for the floor, else a shelf's name) and its position there. A record that cannot be read
// is logged as an error and replaced by the starting arrangement.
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
    static constexpr const char* KEY = "STICKER_ROOM";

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
    // The record of where the stickers stand now, and its application (false, changing nothing, when the
    // record cannot be read).
    std::string Record() const;
    bool Apply(const std::string& record);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Keep();
    bool dirty_ = false;
};
