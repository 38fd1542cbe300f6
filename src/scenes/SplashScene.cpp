// "SplashScene": the first screen. It carries the service plugin's object and the intro: the intro video
// (a still picture of the mascot and the name until a video is made) and, after it, the still splash
// image that covers the first moments of the home screen.
#include "appflow/SplashScreen.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/video/VideoPlayer.h"
#include "plugin/PluginManager.h"
#include "plugin/PluginPrefab.h"
#include "plugin/ads/AdService.h"
#include "scenes/RoadKit.h"
#include "scenes/RoadScenes.h"
#include "scenes/StartTrigger.h"

using namespace engine;
using namespace road;

namespace {
constexpr int kFamily = 6;
constexpr float kIntroSeconds = 2.5f;

// The splash picture: the soft background, the mascot and the game's name.
void splashPicture(GameObject* parent) {
    MakeBackground(parent, kFamily);
    GameObject* name = UiObject("Name", parent);
    Place(name, {0.5f, 0.5f}, {0, -420}, {900, 220});
    AddText(name, "Lexmora", 170, true);
    GameObject* tagline = UiObject("Tagline", parent);
    Place(tagline, {0.5f, 0.5f}, {0, -590}, {900, 100});
    AddText(tagline, "Find the hidden words!", 60);
}
}  // namespace

void BuildSplashScene(Scene&) {
    if (!BrelkPlugin::PluginManager::Instance()) {
        // The app starts here: a run without a grown-up's privacy agreement asks for it after the intro.
        engine::GameObject* plugin = BrelkPlugin::PluginPrefab::Create();
        plugin->GetComponent<BrelkPlugin::PluginManager>()->askConsentAtStart = true;
    }
    BrelkPlugin::Ads::AdService::Instance().Initialize();
    MakeCamera(kFamily);

    GameObject* root = MakeCanvas("SplashScreen", 200);
    GameObject* intro = UiObject("Intro", root);
    RectTransform::Ensure(intro)->Stretch();
    splashPicture(intro);
    GameObject* video = UiObject("Video", intro);
    Place(video, {0.5f, 0.5f}, {0, 120}, {640, 640});
    auto* screen = AddImage(video, "Icons/mascot");
    auto* player = video->AddComponent<VideoPlayer>();
    player->clip = "Video/intro";
    player->stillPicture = "Icons/mascot";
    player->length = kIntroSeconds;
    player->targetImage = screen;
    AddTweens(video);
    video->AddComponent<StartTrigger>()->delay = 0.8f;

    GameObject* still = UiObject("SplashImage", root);
    RectTransform::Ensure(still)->Stretch();
    splashPicture(still);
    GameObject* mascot = UiObject("SplashMascot", still);
    Place(mascot, {0.5f, 0.5f}, {0, 120}, {640, 640});
    AddImage(mascot, "Icons/mascot");

    auto* splash = root->AddComponent<SplashScreen>();
    splash->videoPlayer = player;
    splash->splashImage = still;
}
