#pragma once
// The advertising service of the game: house ads only (the maker's own games), drawn by the engine, with
// nothing sent anywhere and nothing fetched. It offers what an advertising network offers the game:
//
//   - an interstitial: a ready query, a load request, a show call that covers the whole screen with a
//     house ad and a large close button, and a completion event when the ad is closed. After an ad has
//     closed the service loads the next one, so one is ready again at once;
//   - a banner: a thin strip at the bottom of the screen, shown and hidden;
//   - the ads-off switch: while ads are removed nothing is ready and nothing is shown.
//
// A plain object, one for the run, reached through AdService::Instance(). Its scene objects survive scene
// loads and are made again when something has destroyed them.
#include <string>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Signal.h"

namespace BrelkPlugin::Ads {

enum class BannerPosition { Bottom, Top };

class AdService {
public:
    static AdService& Instance();

    // Loads the first interstitial; later calls do nothing.
    void Initialize();
    bool IsInitialized() const { return initialized_; }

    // The ads-off switch (kept for the run).
    bool AreAdsRemoved() const { return adsRemoved_; }
    void SetAdsRemoved(bool removed);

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

    // Banner.
    void ShowBanner(BannerPosition position = BannerPosition::Bottom);
    void HideBanner();
    bool IsBannerShowing() const;
    engine::GameObject* Banner() const { return banner_.Get(); }

    // Back to a fresh service (tests): no scene objects, not initialised, ads on.
    void Reset();

    static constexpr float kBannerHeight = 90;
    static constexpr float kCloseButtonSize = 160;

private:
    AdService() = default;
    void BuildBanner();
    void BuildInterstitial();

    bool initialized_ = false;
    bool adsRemoved_ = false;
    bool interstitialLoaded_ = false;
    int shown_ = 0;
    engine::Ref<engine::GameObject> banner_;
    engine::Ref<engine::GameObject> interstitial_;
};

}  // namespace BrelkPlugin::Ads
