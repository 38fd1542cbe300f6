/*
 * Answers questions about the screen from the current engine's backend on each call, and describes
 * a fixed 1080 by 1920 portrait screen when no engine is current.
 */
#include "engine/Screen.h"

#include "engine/Engine.h"

namespace engine {

int Screen::Width() { return Engine::Current() ? Engine::Current()->GetBackend().ScreenSize().x : 1080; }
int Screen::Height() { return Engine::Current() ? Engine::Current()->GetBackend().ScreenSize().y : 1920; }
ScreenOrientation Screen::Orientation() {
    return Height() >= Width() ? ScreenOrientation::Portrait : ScreenOrientation::Landscape;
}
Rect Screen::SafeArea() {
    return Engine::Current() ? Engine::Current()->GetBackend().SafeArea() : Rect{0, 0, 1080, 1920};
}

}  // namespace engine
