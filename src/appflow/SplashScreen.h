#pragma once
// The first scene's intro: plays the intro video and, when it ends, shows the still splash image and
// loads the home scene in place of the open scenes (not through the scene loader, not in the history).
// The splash object survives that load, so its image covers the first moments of the home screen, and
// destroys itself 2 s later. A tap skips the rest of the video; a video that cannot be played (missing,
// damaged, in no format the decoder knows) hands over at once, with a line in the log.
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
    void Update() override;
    void OnDestroy() override;

private:
    void OnVideoEnded();
    void Unsubscribe();
    engine::Routine HandOver();
    int endListener_ = 0;
    int errorListener_ = 0;
    bool ended_ = false;
};
