#pragma once
// The advertising service of the game: house ads only (the maker's own games), drawn by the engine, with
// nothing sent anywhere and nothing fetched. It offers what an advertising network offers the game:
//
//   - an interstitial: a ready query, a load request, a show call that covers the whole screen with a
//     house ad and a large close button, and a completion event when the ad is closed. After an ad has
//     closed the service loads the next one, so one is ready again at once;
//   - a rewarded ad: a ready query per placement, a load request, and a show call that covers the screen
//     with a short house card (kRewardedSeconds) and one large button: "Skip" while the card runs, "Done"
//     once it has run; Done reports the ad completed, Skip reports it skipped;
//   - a banner: a thin strip at the bottom of the screen, shown and hidden;
//   - the ads-off switch, a grown-up's "No adverts" kept in the preferences (kAdsRemovedKey, 1 on, absent
//     off): while ads are removed nothing is ready and nothing is shown;
//   - the grown-up's consent choice. House ads are never personalised, whatever the choice: they use
//     nothing about the player. The service keeps the choice so that what it reports is what was chosen.
//
// A plain object, one for the run, reached through AdService::Instance(). Its scene objects survive scene
// loads and are made again when something has destroyed them.
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Signal.h"
#include "plugin/PluginEvent.h"

namespace BrelkPlugin::Ads {

enum class BannerPosition { Bottom, Top };

class AdService {
public:
    static AdService& Instance();

    // Loads the first interstitial; later calls do nothing.
    void Initialize();
    bool IsInitialized() const { return initialized_; }

    // The ads-off switch, read from the preferences each time it is asked.
    static constexpr const char* kAdsRemovedKey = "NO_ADVERTS";
    bool AreAdsRemoved() const;
    // Writes and saves the switch; switching ads off takes away the banner and any ad on the screen.
    // Listeners of adsRemovedChanged hear of every change.
    void SetAdsRemoved(bool removed);
    engine::Signal<bool> adsRemovedChanged;

    // Interstitial.
    bool IsInterstitialReady() const;
    void LoadInterstitial();
    // Shows the loaded interstitial over everything; does nothing (logged) when none is ready.
    void ShowInterstitial();
    bool IsInterstitialShowing() const { return static_cast<bool>(interstitial_); }
    // Closes the interstitial on the screen, as its close button does.
    void CloseInterstitial();
    // The close button of the interstitial on the screen, or nullptr.
    engine::GameObject* InterstitialCloseButton() const;
    // Interstitials shown in this run.
    int InterstitialsShown() const { return shown_; }
    // Raised when an interstitial has been closed.
    engine::Signal<> interstitialCompleted;

    // Rewarded.
    static constexpr const char* kDefaultPlacement = "DefaultRewardedVideo";
    // The ad network the service reports its events for.
    static constexpr const char* kNetwork = "house";
    static constexpr float kRewardedSeconds = 5;
    // The placements the service knows: the default one and the custom ones.
    std::vector<std::string> Placements() const;
    bool IsRewardedReady(const std::string& placement = kDefaultPlacement) const;
    void LoadRewarded();
    // Shows the rewarded card; does nothing (logged) when none is ready for the placement.
    void ShowRewarded(const std::string& placement = kDefaultPlacement);
    bool IsRewardedShowing() const { return static_cast<bool>(rewarded_); }
    // What the card's button does: Done once the card has run (completed), Skip before (skipped).
    void FinishRewarded(bool completed);
    // The card's button, or nullptr.
    engine::GameObject* RewardedButton() const;
    // Raised with the placement when a rewarded ad has completed or was skipped. Listeners may be added
    // and removed from any thread.
    PluginEvent<const std::string&> rewardedCompleted;
    PluginEvent<const std::string&> rewardedSkipped;

    // Whether an interstitial or a rewarded ad covers the screen; closes it (a rewarded ad as skipped).
    bool IsAdShowing() const { return IsInterstitialShowing() || IsRewardedShowing(); }
    void CloseShowingAd();
    // Closes the ad whose root object g is, as its one button would (the interstitial's close button; the
    // rewarded card's Skip, or Done once it has run); false when g is no ad's root.
    bool CloseAd(const engine::GameObject* g);

    // Data-privacy consent: whether the service may use anything about the player (withheld until told).
    void SetConsent(bool given) { hasConsent_ = given; }
    bool HasConsent() const { return hasConsent_; }
    // House ads use nothing about the player: never personalised.
    bool ServesPersonalizedAds() const { return false; }

    // Banner.
    void ShowBanner(BannerPosition position = BannerPosition::Bottom);
    void HideBanner();
    bool IsBannerShowing() const;
    engine::GameObject* Banner() const { return banner_.Get(); }

    // Back to a fresh service (tests): no scene objects, not initialised. The ads-off switch belongs to
    // the preferences and is left as they hold it.
    void Reset();

    static constexpr float kBannerHeight = 90;
    static constexpr float kCloseButtonSize = 160;

private:
    AdService() = default;
    void BuildBanner();
    void BuildInterstitial();
    void BuildRewarded(const std::string& placement);

    bool initialized_ = false;
    bool interstitialLoaded_ = false;
    bool rewardedLoaded_ = false;
    bool hasConsent_ = false;
    int shown_ = 0;
    std::string rewardedPlacement_;
    engine::Ref<engine::GameObject> banner_;
    bool bannerRelabels_ = false;  // listening for a change of the game's language
    void ShowBannerText();
    engine::Ref<engine::GameObject> interstitial_;
    engine::Ref<engine::GameObject> rewarded_;
};

}  // namespace BrelkPlugin::Ads
