#pragma once
// What the browser build shows a test driving the page (enabled by the page's "test" parameter): a line
// "sound music=on|off effects=on|off" at start (the stored sound settings), "scenes A B ..." (every
// scene the program has), "scene NAME" for the scene it opened with and whenever a screen opens, "settled
// NAME" once the screen's transition overlay has gone for some frames (it takes taps and the back key from
// then on) and "found WORD" / "wrong LETTERS" / "victory NAME" as the board reports them (the game's print
// lines, on the page's console), and, while a word-search board is ready to play, where the next word to find
// starts and ends on the canvas (LexmoraWeb.setBoardHint), so that the test can drag it like a child would.
// The page can also ask where a named object is (LexmoraWeb.locate: a UI object's centre, or where the main
// camera shows an object of the world) and list the active buttons.
#include <string>

#include "engine/Component.h"

class drawLine;

class WebTestHooks : public engine::Component {
public:
    static WebTestHooks* Launch();

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void Watch(drawLine* selection);
    int sceneListener_ = 0;
    int settledFrames_ = 0;
    int watchedId_ = 0;
};
