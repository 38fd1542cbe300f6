#include "appflow/SplashScreen.h"

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/video/VideoPlayer.h"

engine::Ref<SplashScreen> SplashScreen::Instance;

void SplashScreen::Awake() {
    if (Instance && Instance.Get() != this) {
        engine::Destroy(gameObject);
        return;
    }
    Instance = this;
    engine::DontDestroyOnLoad(gameObject);
}

void SplashScreen::OnDestroy() {
    if (Instance.Get() == this) Instance.Reset();
    Unsubscribe();
}

void SplashScreen::Start() {
    if (splashImage) splashImage->SetActive(false);
    if (!videoPlayer) {
        engine::Debug::LogError("SplashScreen: no video player; going on to the home screen", gameObject);
        OnVideoEnded();
        return;
    }
    endListener_ =
        videoPlayer->loopPointReached.AddListener([this](engine::VideoPlayer*) { OnVideoEnded(); });
    errorListener_ = videoPlayer->errorReceived.AddListener([this](engine::VideoPlayer*, const std::string&) {
        engine::Debug::LogWarning(
            "SplashScreen: the intro video cannot be played; going on to the home screen", gameObject);
        OnVideoEnded();
    });
    videoPlayer->Play();
}

void SplashScreen::Update() {
    if (ended_ || !engine::Input::GetPointerDown()) return;
    // A tap: the rest of the intro is skipped.
    if (videoPlayer) videoPlayer->Stop();
    OnVideoEnded();
}

void SplashScreen::Unsubscribe() {
    if (videoPlayer) {
        if (endListener_) videoPlayer->loopPointReached.RemoveListener(endListener_);
        if (errorListener_) videoPlayer->errorReceived.RemoveListener(errorListener_);
    }
    endListener_ = errorListener_ = 0;
}

void SplashScreen::OnVideoEnded() {
    if (ended_) return;
    ended_ = true;
    if (splashImage) splashImage->SetActive(true);
    Unsubscribe();
    StartRoutine(HandOver());
}

engine::Routine SplashScreen::HandOver() {
    engine::SceneManager::LoadSceneAsync(kHomeScene, engine::LoadSceneMode::Single);
    co_await engine::WaitForSeconds{0};
    engine::Destroy(gameObject, kCoverSeconds);
}
