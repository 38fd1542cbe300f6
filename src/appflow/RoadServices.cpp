#include "appflow/RoadServices.h"

#include <functional>

#include "appflow/GameManager.h"
#include "appflow/SettingButtonHandler.h"
#include "engine/GameObject.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "plugin/BrelkPluginConfig.h"
#include "plugin/PluginManager.h"
#include "plugin/PluginPrefab.h"
#include "plugin/ads/AdService.h"
#include "appflow/PuzzleServices.h"
#include "appflow/RoadKit.h"
#include "common/ShapeLayout.h"

using namespace engine;
using namespace road;

namespace {

// Above the screens' own canvases (so the shared back button is the one pressed where a screen draws its
// own), under the popups, the banner and the transition overlay.
constexpr int kTopBarOrder = 5;
constexpr float kCorner = 150;
// From one entry of the open settings panel to the next: five fit left of the button, the fifth where
// the more-apps button is (the open panel hides it).
constexpr float kPanelStep = kCorner + 20;
// From an entry with its name under it to the entry below: the disc, the name and air.
constexpr float kLabelledStep = kCorner + 100;
constexpr float kMusicVolume = 0.35f;
constexpr float kIconShare = 0.72f;  // of a round button, its picture (as RoundButton draws it)

GameObject* cornerButton(const std::string& name, GameObject* parent, Vector2 anchor, float x, float y,
                         const std::string& icon, Color disc = Color::FromHex(0xFFFFFF, 0.9f)) {
    return RoundButton(name, parent, anchor, {x, y}, kCorner, icon, disc);
}

}  // namespace

void BuildTopBar(GameManager& gm) {
    GameObject* root = gm.gameObject;
    GameObject* barCanvas = UiBuilder::Create("TopBar", root);
    auto* canvas = barCanvas->AddComponent<Canvas>();
    canvas->sortingOrder = kTopBarOrder;
    // The corner buttons hang from the corners of the safe area.
    GameObject* bar = MakeSafePanel(barCanvas, "TopBarSafeArea");

    // Back: top left, where every screen has it.
    GameObject* back = cornerButton("BackButton", bar, {0, 1}, 30, -30, "Icons/back");
    back->GetComponent<Button>()->onClick.AddListener([] {
        if (GameManager* g = GameManager::Existing()) g->OnBack();
    });

    // More apps: top left on the home screen (where back is on the others). One per store; only the
    // Android store's is ever shown.
    const std::string url = BrelkPlugin::BrelkPluginConfig::APP_STORE_URL();
    gm.moreAppsUrl = url;
    GameObject* moreApps[3];
    const char* names[3] = {"GPMoreApps", "AmazonMoreApps", "IOSMoreApps"};
    for (int i = 0; i < 3; ++i) {
        moreApps[i] = cornerButton(names[i], bar, {0, 1}, 30, -30, "Icons/apps");
        moreApps[i]->GetComponent<Button>()->onClick.AddListener([] {
            if (GameManager* g = GameManager::Existing()) g->scrollableMoreApps(g->moreAppsUrl);
        });
    }

    // Play: the big button in the lower middle of the home screen.
    // In landscape, in the middle of the screen, under the game's name.
    GameObject* play = UiBuilder::Create("PlayButton", bar, {0.5f, 0.5f}, {0, -470}, {380, 380});
    FollowShape(play, [play](Vector2 units) {
        Move(play, {0, IsLandscape(units) ? -150.f : -470.f}, {380, 380});
    });
    UiBuilder::AddImage(play, "", FamilyColor(2), 190, true);
    play->AddComponent<Button>()->onClick.AddListener([] {
        if (GameManager* g = GameManager::Existing()) g->FirstPlay();
    });
    AddTweens(play);
    GameObject* playIcon = UiBuilder::Create("PlayIcon", play, {0.5f, 0.5f}, {10, 30}, {220, 220});
    UiBuilder::AddImage(playIcon, "Icons/play");
    GameObject* playLabel = UiBuilder::Create("PlayLabel", play, {0.5f, 0}, {0, 40}, {300, 90});
    AddLocalizedText(playLabel, "play", "Play", 72, true);

    // Settings: top right; the panel's two toggles open to its left, in the top row, while it is open
    // (below it they would lie over the game's name and the pictures of the home screen).
    GameObject* settings = UiBuilder::Create("Settings", bar, {1, 1}, {-30, -30}, {kCorner, kCorner});
    auto* handler = settings->AddComponent<SettingButtonHandler>();
    GameObject* off = cornerButton("SettingsOff", settings, {0.5f, 1}, 0, 0, "Icons/settings");
    GameObject* on = cornerButton("SettingsOn", settings, {0.5f, 1}, 0, 0, "Icons/close", FamilyColor(6));
    off->GetComponent<Button>()->onClick.AddListener([handler] { handler->SettingsOffTapped(); });
    on->GetComponent<Button>()->onClick.AddListener([handler] { handler->SettingsOnTapped(); });
    // Each toggle: a disc like the corner buttons' under its picture, drawn the size of theirs.
    auto toggle = [&](const std::string& name, Vector2 at, const std::string& sprite,
                      std::function<void(GameObject*)> tapped) {
        GameObject* disc = UiBuilder::Create(name + "Disc", settings, {0.5f, 1}, at, {kCorner, kCorner});
        handler->toggleDiscs.emplace_back(
            UiBuilder::AddImage(disc, "", Color::FromHex(0xFFFFFF, handler->discAlpha), kCorner / 2));
        GameObject* t = UiBuilder::Create(name, settings, {0.5f, 1}, at, {kCorner, kCorner});
        auto* image = UiBuilder::AddImage(t, sprite, Color::White(), 0, true);
        image->preserveAspect = true;
        image->spriteScale = kIconShare;
        auto* button = t->AddComponent<Button>();
        button->onClick.AddListener([tapped, t] { tapped(t); });
        return button;
    };
    auto soundToggle = [handler](GameObject* t) { handler->BtnClicked(t); };
    handler->BGSound = toggle("BGMusic", {-kPanelStep, 0}, "Icons/music", soundToggle);
    handler->SFXSound = toggle("SFX", {-2 * kPanelStep, 0}, "Icons/sound", soundToggle);
    // "No adverts": the last of the row, in the top-left corner, with its name under it (above the game's
    // name).
    handler->noAdverts = toggle("NoAdverts", {-5 * kPanelStep, 0}, "Icons/adverts",
                                [handler](GameObject*) { handler->NoAdvertsTapped(); });
    GameObject* noAdvertsLabel =
        UiBuilder::Create("NoAdvertsLabel", handler->noAdverts->gameObject, {0.5f, 0}, {0, -52}, {230, 50});
    AddLocalizedText(noAdvertsLabel, "no_adverts", "No adverts", 36, true)->raycastTarget = false;
    handler->advertsOn_Sprite = "Icons/adverts";
    handler->advertsOff_Sprite = "Icons/adverts_off";
    // The language of the words: under the settings button, its short name on the disc, its own name
    // under it.
    handler->language =
        toggle("Language", {0, -kPanelStep}, "", [handler](GameObject*) { handler->LanguageTapped(); });
    // No picture: the button is a disc of its own, under its short name.
    handler->language->GetComponent<Image>()->cornerRadius = kCorner / 2;
    GameObject* code = UiBuilder::Create("LanguageCode", handler->language->gameObject, {0.5f, 0.5f}, {0, 0},
                                         {kCorner, kCorner});
    handler->languageCode = AddText(code, "EN", 60, true);
    handler->languageCode->raycastTarget = false;
    GameObject* languageLabel =
        UiBuilder::Create("LanguageLabel", handler->language->gameObject, {0.5f, 0}, {0, -52}, {230, 50});
    handler->languageName = AddText(languageLabel, "English", 36, true);
    handler->languageName->raycastTarget = false;
    // "Letters": capitals or small letters, under the language's name, the choice on its disc.
    handler->letters =
        toggle("Letters", {0, -kPanelStep - kLabelledStep}, "", [handler](GameObject*) { handler->LettersTapped(); });
    handler->letters->GetComponent<Image>()->cornerRadius = kCorner / 2;
    GameObject* lettersShown = UiBuilder::Create("LettersShown", handler->letters->gameObject, {0.5f, 0.5f},
                                                 {0, 0}, {kCorner, kCorner});
    handler->lettersShown = AddText(lettersShown, "ABC", 54, true);
    handler->lettersShown->raycastTarget = false;
    GameObject* lettersLabel =
        UiBuilder::Create("LettersLabel", handler->letters->gameObject, {0.5f, 0}, {0, -52}, {230, 50});
    AddLocalizedText(lettersLabel, "letters", "Letters", 36, true)->raycastTarget = false;
    GameObject* privacy =
        UiBuilder::Create("Privacy", settings, {0.5f, 1}, {-3 * kPanelStep, 0}, {kCorner, kCorner});
    UiBuilder::AddImage(privacy, "Icons/lock", Color::White(), 0, true)->preserveAspect = true;
    handler->privacy = privacy->AddComponent<Button>();
    handler->privacy->onClick.AddListener([handler] { handler->PrivacyTapped(); });
    GameObject* credits =
        UiBuilder::Create("CreditsButton", settings, {0.5f, 1}, {-4 * kPanelStep, 0}, {kCorner, kCorner});
    UiBuilder::AddImage(credits, "Icons/info", Color::White(), 0, true)->preserveAspect = true;
    handler->credits = credits->AddComponent<Button>();
    handler->credits->onClick.AddListener([handler] { handler->CreditsTapped(); });
    handler->settingsOn = on;
    handler->settingsOff = off;
    handler->gameManager = root;
    handler->bgOn_Sprite = "Icons/music";
    handler->bgOff_Sprite = "Icons/music_off";
    handler->sfxOn_Sprite = "Icons/sound";
    handler->sfxOff_Sprite = "Icons/mute";

    // The background music plays on the navigation controller's object, quietly under everything.
    auto* music = root->GetComponent<AudioSource>();
    if (!music) music = root->AddComponent<AudioSource>();
    music->clip = AudioClip::Load("Music/background");
    music->loop = true;
    music->volume = kMusicVolume;

    gm.backButton = back;
    gm.playButton = play;
    gm.settings = settings;
    gm.gPMoreApps = moreApps[0];
    gm.amazonMoreApps = moreApps[1];
    gm.iOSMoreApps = moreApps[2];
    gm.settingOnBtn = on;
    moreApps[1]->SetActive(false);
    moreApps[2]->SetActive(false);
}

void EnsureRoadServices(int familyColor) {
    // The service plugin normally comes with the splash scene.
    BrelkPlugin::PluginPrefab::Ensure();
    GameManager* gm = GameManager::Instance();
    if (gm && !gm->playButton) BuildTopBar(*gm);
    EnsurePuzzleServices(familyColor);
    BrelkPlugin::Ads::AdService::Instance().Initialize();
}
