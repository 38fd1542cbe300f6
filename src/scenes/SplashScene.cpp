// "SplashScene": the first screen. It carries the service plugin's object and the intro: the intro video
// (made by the build: the owl hopping in, the letters of the name popping in) over the home screen's
// background and, after it, the still splash image - the video's last picture - that covers the first
// moments of the home screen.
#include "appflow/SplashScreen.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiBuilder.h"
#include "engine/video/VideoImage.h"
#include "engine/video/VideoPlayer.h"
#include "plugin/PluginManager.h"
#include "plugin/PluginPrefab.h"
#include "plugin/ads/AdService.h"
#include "appflow/RoadKit.h"
#include "scenes/RoadScenes.h"

using namespace engine;
using namespace road;

namespace {
constexpr int kFamily = 6;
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
    // The clip and its last picture are portrait, on the plain background colour: on a wider screen they
    // stand in the middle of the background, and the bubbles are drawn over them where the home screen
    // has them, so that the clip's edges do not show.
    GameObject* intro = UiBuilder::CreateStretched("Intro", root);
    MakeBackground(intro, kFamily, false);
    GameObject* video = UiBuilder::CreateStretched("Video", intro);
    auto* player = video->AddComponent<VideoPlayer>();
    player->clip = "Video/intro";
    video->AddComponent<VideoImage>();
    AddBubbles(UiBuilder::CreateStretched("Bubbles", intro));

    GameObject* still = UiBuilder::CreateStretched("SplashImage", root);
    MakeBackground(still, kFamily, false);
    GameObject* poster = UiBuilder::CreateStretched("SplashPicture", still);
    // Whole and unstretched, as the clip is drawn.
    UiBuilder::AddImage(poster, "Video/intro-poster")->preserveAspect = true;
    AddBubbles(UiBuilder::CreateStretched("Bubbles", still));

    auto* splash = root->AddComponent<SplashScreen>();
    splash->videoPlayer = player;
    splash->splashImage = still;
}
