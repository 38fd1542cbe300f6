// "SplashScene": the first screen. It carries the service plugin's object and the intro: the intro video
// (a still picture of the mascot and the name until a video is made) and, after it, the still splash
// image that covers the first moments of the home screen.
#include "appflow/SplashScreen.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiBuilder.h"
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
    GameObject* name = UiBuilder::Create("Name", parent, {0.5f, 0.5f}, {0, -420}, {900, 220});
    AddText(name, "Lexmora", 170, true);
    GameObject* tagline = UiBuilder::Create("Tagline", parent, {0.5f, 0.5f}, {0, -590}, {900, 100});
    AddText(tagline, "Find the hidden words!", 60);
}
}  // namespace

void BuildSplashScene(Scene&) {
    if (!BrelkPlugin::PluginManager::Instance()) BrelkPlugin::PluginPrefab::Create();
    BrelkPlugin::Ads::AdService::Instance().Initialize();
    MakeCamera(kFamily);

    GameObject* root = MakeCanvas("SplashScreen", 200);
    GameObject* intro = UiBuilder::CreateStretched("Intro", root);
    splashPicture(intro);
    GameObject* video = UiBuilder::Create("Video", intro, {0.5f, 0.5f}, {0, 120}, {640, 640});
    auto* screen = UiBuilder::AddImage(video, "Icons/mascot");
    auto* player = video->AddComponent<VideoPlayer>();
    player->clip = "Video/intro";
    player->stillPicture = "Icons/mascot";
    player->length = kIntroSeconds;
    player->targetImage = screen;
    AddTweens(video);
    video->AddComponent<StartTrigger>()->delay = 0.8f;

    GameObject* still = UiBuilder::CreateStretched("SplashImage", root);
    splashPicture(still);
    GameObject* mascot = UiBuilder::Create("SplashMascot", still, {0.5f, 0.5f}, {0, 120}, {640, 640});
    UiBuilder::AddImage(mascot, "Icons/mascot");

    auto* splash = root->AddComponent<SplashScreen>();
    splash->videoPlayer = player;
    splash->splashImage = still;
}
