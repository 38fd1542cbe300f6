#pragma once
// The first scene's intro: plays the intro video and, when it ends, shows the still splash image and
// loads the home scene in place of the open scenes (not through the scene loader, not in the history).
// The splash object survives that load, so its image covers the first moments of the home screen, and
// destroys itself 2 s later.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {
class VideoPlayer;
}

class SplashScreen : public engine::Component {
public:
    static engine::Ref<SplashScreen> Instance;

    engine::Ref<engine::VideoPlayer> videoPlayer;
    // A full-screen still image.
    engine::Ref<engine::GameObject> splashImage;

    static constexpr const char* kHomeScene = "HomeScene";
    static constexpr float kCoverSeconds = 2.0f;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnVideoEnded();
    engine::Routine HandOver();
    int endListener_ = 0;
    bool ended_ = false;
};
