#include "plugin/ads/AdService.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "plugin/PluginManager.h"
#include "plugin/ads/RewardedCard.h"
#include "plugin/ui/UIManager.h"

namespace BrelkPlugin::Ads {

namespace {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::UiBuilder;

const Color kInk = Color::FromHex(0x263238);
// Over the game's screens and their transition overlay, under the plugin's gate and dialogs.
constexpr int kInterstitialOrder = 25000;
constexpr int kBannerOrder = 60;

// The ads' labels, in the ink.
engine::TextStyle label(float size) {
    return {.fontSize = size, .color = kInk};
}

bool engineRunning() {
    return engine::Engine::Current() != nullptr;
}

}  // namespace

AdService& AdService::Instance() {
    static AdService service;
    return service;
}

void AdService::Initialize() {
    if (initialized_) return;
    initialized_ = true;
    LoadInterstitial();
    LoadRewarded();
}

bool AdService::AreAdsRemoved() const {
    return engine::PlayerPrefs::GetInt(kAdsRemovedKey, 0) != 0;
}

void AdService::SetAdsRemoved(bool removed) {
    const bool changed = removed != AreAdsRemoved();
    engine::PlayerPrefs::SetInt(kAdsRemovedKey, removed ? 1 : 0);
    engine::PlayerPrefs::Save();
    if (removed) {
        HideBanner();
        if (interstitial_) CloseInterstitial();
        if (rewarded_) FinishRewarded(false);
    } else {
        LoadInterstitial();
        LoadRewarded();
    }
    engine::Debug::Log(std::string("AdService: adverts ") + (removed ? "switched off" : "switched on"));
    if (changed) adsRemovedChanged.Invoke(removed);
}

bool AdService::IsInterstitialReady() const {
    return initialized_ && !AreAdsRemoved() && interstitialLoaded_ && !interstitial_;
}

// A house ad needs nothing from a network: it is ready as soon as it is asked for.
void AdService::LoadInterstitial() {
    if (AreAdsRemoved()) return;
    interstitialLoaded_ = true;
}

void AdService::ShowInterstitial() {
    if (!IsInterstitialReady()) {
        engine::Debug::LogWarning("AdService: no interstitial is ready");
        return;
    }
    if (!engineRunning()) return;
    interstitialLoaded_ = false;
    BuildInterstitial();
    ++shown_;
}

void AdService::BuildInterstitial() {
    GameObject* root = UiBuilder::Create("HouseInterstitial", nullptr);
    engine::DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->sortingOrder = kInterstitialOrder;

    // The whole screen: nothing below can be pressed while the ad is up.
    GameObject* backdrop = UiBuilder::CreateStretched("Backdrop", root);
    UiBuilder::AddImage(backdrop, "", Color::FromHex(0xFFF3D6), 0, true);

    GameObject* card = UiBuilder::Create("Card", root, {0.5f, 0.5f}, {0, 40}, {900, 1100});
    UiBuilder::AddImage(card, "", Color::White(), 60);

    GameObject* picture = UiBuilder::Create("Picture", card, {0.5f, 1}, {0, -80}, {460, 460});
    UiBuilder::AddImage(picture, "Icons/puzzle", Color::White());

    GameObject* title = UiBuilder::Create("Title", card, {0.5f, 1}, {0, -600}, {820, 200});
    UiBuilder::AddText(title, "<b>" + BrelkPlugin::UI::UIManager::Localized("house_title", "More games for little learners") + "</b>",
                       label(64));

    GameObject* line = UiBuilder::Create("Message", card, {0.5f, 1}, {0, -820}, {820, 160});
    UiBuilder::AddText(line,
                       BrelkPlugin::UI::UIManager::Localized("house_message", "Letters, words and pictures, from the makers of this game."),
                       label(44));

    GameObject* close =
        UiBuilder::Create("CloseButton", root, {1, 1}, {-40, -40}, {kCloseButtonSize, kCloseButtonSize});
    UiBuilder::AddImage(close, "", Color::FromHex(0xFFFFFF, 0.95f), kCloseButtonSize / 2, true);
    GameObject* cross = UiBuilder::Create("Icon", close, {0.5f, 0.5f}, {0, 0}, {100, 100});
    UiBuilder::AddImage(cross, "Icons/close", Color::White());
    close->AddComponent<engine::Button>()->onClick.AddListener([this] { CloseInterstitial(); });

    interstitial_ = root;
}

void AdService::CloseInterstitial() {
    if (!interstitial_) return;
    engine::Destroy(interstitial_.Get());
    interstitial_.Reset();
    engine::Debug::Log("AdService: interstitial closed");
    // The next house ad is ready at once.
    LoadInterstitial();
    interstitialCompleted.Invoke();
}

engine::GameObject* AdService::InterstitialCloseButton() const {
    if (!interstitial_) return nullptr;
    engine::Transform* t = interstitial_->transform->Find("CloseButton");
    return t ? t->gameObject : nullptr;
}

std::vector<std::string> AdService::Placements() const {
    return {kDefaultPlacement, "ExtraHint"};
}

bool AdService::IsRewardedReady(const std::string& placement) const {
    if (!initialized_ || AreAdsRemoved() || !rewardedLoaded_ || rewarded_) return false;
    auto known = Placements();
    return std::find(known.begin(), known.end(), placement) != known.end();
}

void AdService::LoadRewarded() {
    if (AreAdsRemoved()) return;
    rewardedLoaded_ = true;
}

void AdService::ShowRewarded(const std::string& placement) {
    if (!IsRewardedReady(placement)) {
        engine::Debug::LogWarning("AdService: no rewarded ad is ready for the placement " + placement);
        return;
    }
    if (!engineRunning()) return;
    rewardedLoaded_ = false;
    rewardedPlacement_ = placement;
    BuildRewarded(placement);
}

void AdService::BuildRewarded(const std::string&) {
    using BrelkPlugin::UI::UIManager;
    GameObject* root = UiBuilder::Create("HouseRewarded", nullptr);
    engine::DontDestroyOnLoad(root);
    root->AddComponent<engine::Canvas>()->sortingOrder = kInterstitialOrder;
    auto* card = root->AddComponent<RewardedCard>();
    card->seconds = kRewardedSeconds;
    card->skipText = UIManager::Localized("rewarded_skip", "Skip");
    card->doneText = UIManager::Localized("rewarded_done", "Done");

    GameObject* backdrop = UiBuilder::CreateStretched("Backdrop", root);
    UiBuilder::AddImage(backdrop, "", Color::FromHex(0xE8F6EE), 0, true);

    GameObject* panel = UiBuilder::Create("Card", root, {0.5f, 0.5f}, {0, 120}, {900, 1100});
    UiBuilder::AddImage(panel, "", Color::White(), 60);
    GameObject* picture = UiBuilder::Create("Picture", panel, {0.5f, 1}, {0, -80}, {420, 420});
    UiBuilder::AddImage(picture, "Icons/gift", Color::White());
    GameObject* title = UiBuilder::Create("Title", panel, {0.5f, 1}, {0, -560}, {820, 200});
    UiBuilder::AddText(title, "<b>" + UIManager::Localized("rewarded_title", "A little present") + "</b>",
                       label(64));
    GameObject* line = UiBuilder::Create("Message", panel, {0.5f, 1}, {0, -780}, {820, 200});
    UiBuilder::AddText(line,
                       UIManager::Localized("rewarded_message",
                                            "More games for little learners, from the makers of this game."),
                       label(44));

    GameObject* track = UiBuilder::Create("Track", root, {0.5f, 0.5f}, {0, -500}, {800, 36});
    UiBuilder::AddImage(track, "", Color::FromHex(0xDCE3EA), 18);
    GameObject* bar = UiBuilder::CreateStretched("Progress", track);
    card->progress = UiBuilder::AddImage(bar, "", Color::FromHex(0x2E8B57), 18);
    card->progress->fillAmount = 0;

    GameObject* button = UiBuilder::Create("RewardedButton", root, {0.5f, 0.5f}, {0, -680}, {520, 170});
    card->buttonFace = UiBuilder::AddImage(button, "", Color::FromHex(0xDCE3EA), 44, true);
    GameObject* text = UiBuilder::CreateStretched("Label", button);
    card->buttonLabel = UiBuilder::AddText(text, card->skipText, label(60));
    button->AddComponent<engine::Button>()->onClick.AddListener([card] { card->Pressed(); });

    rewarded_ = root;
}

void AdService::FinishRewarded(bool completed) {
    if (!rewarded_) return;
    engine::Destroy(rewarded_.Get());
    rewarded_.Reset();
    const std::string placement = rewardedPlacement_;
    engine::Debug::Log(std::string("AdService: rewarded ad ") + (completed ? "completed" : "skipped"));
    LoadRewarded();
    if (completed)
        rewardedCompleted.Raise(placement);
    else
        rewardedSkipped.Raise(placement);
}

engine::GameObject* AdService::RewardedButton() const {
    if (!rewarded_) return nullptr;
    engine::Transform* t = rewarded_->transform->Find("RewardedButton");
    return t ? t->gameObject : nullptr;
}

void AdService::CloseShowingAd() {
    if (interstitial_) CloseInterstitial();
    if (rewarded_) FinishRewarded(false);
}

bool AdService::CloseAd(const engine::GameObject* g) {
    if (!g) return false;
    if (g == interstitial_.Get()) {
        CloseInterstitial();
        return true;
    }
    if (g == rewarded_.Get()) {
        if (auto* card = rewarded_->GetComponent<RewardedCard>())
            card->Pressed();
        else
            FinishRewarded(false);
        return true;
    }
    return false;
}

void AdService::BuildBanner() {
    GameObject* root = UiBuilder::Create("HouseBanner", nullptr);
    engine::DontDestroyOnLoad(root);
    root->AddComponent<engine::Canvas>()->sortingOrder = kBannerOrder;
    GameObject* strip = UiBuilder::Create("Strip", root, {0.5f, 0}, {0, 0}, {0, kBannerHeight});
    auto* stripRect = strip->GetComponent<RectTransform>();
    stripRect->anchorMin = {0, 0};
    stripRect->anchorMax = {1, 0};
    UiBuilder::AddImage(strip, "", Color::FromHex(0xFFFFFF, 0.92f));
    for (int side = -1; side <= 1; side += 2) {
        GameObject* star = UiBuilder::Create(side < 0 ? "StarLeft" : "StarRight", strip, {0.5f, 0.5f},
                                             {side * 470.f, 0}, {64, 64});
        UiBuilder::AddImage(star, "Icons/star", Color::White());
    }
    GameObject* text = UiBuilder::Create("Text", strip, {0.5f, 0.5f}, {0, 0}, {820, kBannerHeight});
    UiBuilder::AddText(text, "", label(40));
    banner_ = root;
    ShowBannerText();
    // The strip stays over every screen: it follows a change of the game's language at once.
    if (!bannerRelabels_) {
        bannerRelabels_ = true;
        PluginManager::LanguageChanged().AddListener([this] { ShowBannerText(); });
    }
}

void AdService::ShowBannerText() {
    if (!banner_) return;
    if (auto* text = banner_->transform->Find("Strip/Text"))
        if (auto* label = text->gameObject->GetComponent<engine::Text>())
            label->text = BrelkPlugin::UI::UIManager::Localized("house_banner", "More word games from our family");
}

void AdService::ShowBanner(BannerPosition position) {
    if (AreAdsRemoved() || !engineRunning()) return;
    if (!banner_) BuildBanner();
    if (auto* strip = banner_->transform->Find("Strip")) {
        auto* rect = strip->gameObject->GetComponent<RectTransform>();
        const bool top = position == BannerPosition::Top;
        // Across the whole width of the screen, whatever its shape.
        rect->Place({0.5f, top ? 1.f : 0.f}, {0, 0}, {0, kBannerHeight});
        rect->anchorMin = {0, top ? 1.f : 0.f};
        rect->anchorMax = {1, top ? 1.f : 0.f};
    }
    banner_->SetActive(true);
}

void AdService::HideBanner() {
    if (banner_) banner_->SetActive(false);
}

bool AdService::IsBannerShowing() const {
    return banner_ && banner_->ActiveSelf();
}

void AdService::Reset() {
    if (engineRunning()) {
        if (banner_) engine::Destroy(banner_.Get());
        if (interstitial_) engine::Destroy(interstitial_.Get());
        if (rewarded_) engine::Destroy(rewarded_.Get());
    }
    banner_.Reset();
    interstitial_.Reset();
    rewarded_.Reset();
    initialized_ = false;
    interstitialLoaded_ = false;
    rewardedLoaded_ = false;
    hasConsent_ = false;
    shown_ = 0;
}

}  // namespace BrelkPlugin::Ads
