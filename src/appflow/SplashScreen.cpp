#include "appflow/SplashScreen.h"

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
    if (videoPlayer && endListener_) videoPlayer->loopPointReached.RemoveListener(endListener_);
}

void SplashScreen::Start() {
    if (splashImage) splashImage->SetActive(false);
    if (!videoPlayer) {
        engine::Debug::LogError("SplashScreen: no video player; going on to the home screen", gameObject);
        OnVideoEnded();
        return;
    }
    endListener_ = videoPlayer->loopPointReached.AddListener([this](engine::VideoPlayer*) { OnVideoEnded(); });
    videoPlayer->Play();
}

void SplashScreen::OnVideoEnded() {
    if (ended_) return;
    ended_ = true;
    if (splashImage) splashImage->SetActive(true);
    if (videoPlayer && endListener_) videoPlayer->loopPointReached.RemoveListener(endListener_);
    endListener_ = 0;
    StartRoutine(HandOver());
}

engine::Routine SplashScreen::HandOver() {
    engine::SceneManager::LoadSceneAsync(kHomeScene, engine::LoadSceneMode::Single);
    co_await engine::WaitForSeconds{0};
    engine::Destroy(gameObject, kCoverSeconds);
}
