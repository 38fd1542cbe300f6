// The advertising manager over the house-ad service: made at the plugin's start-up; rewarded ads through
// the parental gate, completion and skip each reported once, a second request while one is pending; the
// service's events from another thread; interstitials and their statuses; ads held while a panel is open.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "PanelTestSupport.h"
#include "engine/MainThreadDispatcher.h"
#include "plugin/ads/AdManager.h"
#include "plugin/ads/AdService.h"
#include "plugin/ui/UIManager.h"

namespace {

using BrelkPlugin::Ads::AdManager;
using BrelkPlugin::Ads::AdService;
using plugintest::AnswerGate;
using plugintest::GateAnswer;

class AdManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ads = BrelkPlugin::PluginManager::Instance()->adManager();
        ASSERT_NE(ads, nullptr);
        ads->RewardedAdShowEvent.Add([this] { ++shows; });
        ads->RewardedAdCompletedEvent.Add([this] { ++completions; });
        ads->RewardedAdSkippedEvent.Add([this] { ++skips; });
    }
    void TearDown() override { AdService::Instance().Reset(); }

    engine::Harness& h() { return scene.harness; }
    AdManager::RewardHandler Record() {
        return [this](bool rewarded) { outcomes.push_back(rewarded); };
    }
    // Waits out the card and presses its button: Done, or Skip before the card has run.
    void PressCard(bool watch) {
        ASSERT_TRUE(AdService::Instance().IsRewardedShowing());
        if (watch) h().StepSeconds(AdService::kRewardedSeconds + 0.1);
        plugintest::TapObject(h(), AdService::Instance().RewardedButton());
        h().Step(3);
    }

    // Made before the scene: each test starts with a fresh service.
    struct FreshService {
        FreshService() { AdService::Instance().Reset(); }
    } fresh;
    plugintest::PluginScene scene;
    AdManager* ads = nullptr;
    std::vector<bool> outcomes;
    int shows = 0, completions = 0, skips = 0;
};

TEST_F(AdManagerTest, MadeAtStartUpWithTheServiceReady) {
    EXPECT_TRUE(AdService::Instance().IsInitialized());
    EXPECT_TRUE(ads->IsAdLoaded());
    EXPECT_TRUE(ads->IsInterstitialReady());
    const auto placements = ads->GetAdPlacements();
    ASSERT_FALSE(placements.empty());
    EXPECT_EQ(placements.front(), AdService::kDefaultPlacement);
    EXPECT_FLOAT_EQ(AdManager::GetPopupDelayTime("desktop", AdService::kNetwork), 0.f);
    EXPECT_FLOAT_EQ(AdManager::GetPopupDelayTime("iOS", "IronSource"), 0.5f);
}

TEST_F(AdManagerTest, RewardedAdGoesThroughTheGateAndReportsOnce) {
    struct Case {
        const char* what;
        GateAnswer answer;
        std::optional<bool> watch;  // after a passed gate: watch to the end, or skip
        bool rewarded;
        int shows, completions, skips;
    };
    const Case cases[] = {
        {"passed and watched", GateAnswer::Right, true, true, 1, 1, 0},
        {"passed and skipped", GateAnswer::Right, false, false, 1, 0, 1},
        {"failed gate", GateAnswer::Wrong, std::nullopt, false, 0, 0, 0},
        {"closed gate", GateAnswer::Close, std::nullopt, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        outcomes.clear();
        shows = completions = skips = 0;
        ASSERT_TRUE(ads->ShowRewardAd(Record()));
        EXPECT_TRUE(ads->IsRewardedAdPending());
        EXPECT_FALSE(AdService::Instance().IsRewardedShowing()) << "nothing before the gate";
        AnswerGate(h(), c.answer);
        EXPECT_EQ(AdService::Instance().IsRewardedShowing(), c.watch.has_value());
        if (c.watch) PressCard(*c.watch);
        h().StepSeconds(1);
        EXPECT_EQ(outcomes, std::vector<bool>{c.rewarded});
        EXPECT_EQ(shows, c.shows);
        EXPECT_EQ(completions, c.completions);
        EXPECT_EQ(skips, c.skips);
        EXPECT_FALSE(ads->IsRewardedAdPending());
    }
}

TEST_F(AdManagerTest, PlacementRequestGoesThroughTheGateToo) {
    ASSERT_TRUE(ads->ShowRewardAd("ExtraHint", Record()));
    EXPECT_EQ(plugintest::OpenGates(h()).size(), 1u);
    AnswerGate(h(), GateAnswer::Right);
    PressCard(true);
    EXPECT_EQ(outcomes, std::vector<bool>{true});
    EXPECT_FALSE(ads->ShowRewardAd("NoSuchPlacement", Record()));
    EXPECT_TRUE(plugintest::OpenGates(h()).empty());
}

// The first caller keeps its place: a second request while one is pending is refused, shows nothing
// and is never called; the first hears its outcome.
TEST_F(AdManagerTest, SecondRequestWhilePendingIsRefused) {
    std::vector<bool> second;
    ASSERT_TRUE(ads->ShowRewardAd(Record()));
    EXPECT_FALSE(ads->ShowRewardAd([&](bool b) { second.push_back(b); }));
    EXPECT_EQ(plugintest::OpenGates(h()).size(), 1u);
    AnswerGate(h(), GateAnswer::Right);
    EXPECT_FALSE(ads->ShowRewardAd([&](bool b) { second.push_back(b); })) << "nor while the ad runs";
    // The card is done and gone, and its completion is on its way to the caller: still pending.
    h().StepSeconds(AdService::kRewardedSeconds + 0.1);
    plugintest::TapObject(h(), AdService::Instance().RewardedButton());
    ASSERT_FALSE(AdService::Instance().IsRewardedShowing());
    ASSERT_TRUE(ads->IsRewardedAdPending());
    EXPECT_FALSE(ads->ShowRewardAd([&](bool b) { second.push_back(b); })) << "nor before the first has heard";
    EXPECT_TRUE(plugintest::OpenGates(h()).empty());
    h().Step(3);
    EXPECT_EQ(outcomes, std::vector<bool>{true});
    EXPECT_TRUE(second.empty());
    // Over: the next request is taken.
    EXPECT_TRUE(ads->ShowRewardAd([&](bool b) { second.push_back(b); }));
    AnswerGate(h(), GateAnswer::Close);
    EXPECT_EQ(second, std::vector<bool>{false});
}

// A gate that goes with its screen (a change of scene under it) counts as closed: the caller hears false
// and the next request is taken.
TEST_F(AdManagerTest, GateGoneWithItsScreenEndsTheRequest) {
    ASSERT_TRUE(ads->ShowRewardAd(Record()));
    ASSERT_EQ(plugintest::OpenGates(h()).size(), 1u);
    h().BuildScene([](engine::Scene&) {});
    h().Step(2);
    EXPECT_TRUE(plugintest::OpenGates(h()).empty());
    EXPECT_EQ(outcomes, std::vector<bool>{false});
    EXPECT_FALSE(ads->IsRewardedAdPending());
    EXPECT_TRUE(ads->ShowRewardAd(Record()));
}

TEST_F(AdManagerTest, NothingReadyMeansFalseWithoutAGate) {
    AdService::Instance().SetAdsRemoved(true);
    EXPECT_FALSE(ads->IsAdLoaded());
    EXPECT_FALSE(ads->ShowRewardAd(Record()));
    h().Step(3);
    EXPECT_TRUE(plugintest::OpenGates(h()).empty());
    EXPECT_TRUE(outcomes.empty());
    EXPECT_FALSE(ads->IsRewardedAdPending());
}

// A completion that no request waits for calls no handler and still raises the event.
TEST_F(AdManagerTest, CompletionWithoutARequestRaisesOnlyTheEvent) {
    ASSERT_TRUE(ads->ShowRewardAd(Record()));
    AnswerGate(h(), GateAnswer::Right);
    PressCard(false);
    EXPECT_EQ(outcomes, std::vector<bool>{false});
    AdService::Instance().rewardedCompleted.Raise(AdService::kDefaultPlacement);
    h().Step(3);
    EXPECT_EQ(outcomes, std::vector<bool>{false});
    EXPECT_EQ(completions, 1);
}

// The service may report from a thread of its own: the caller hears on the main thread, in a later
// frame, never on the service's thread.
TEST_F(AdManagerTest, EventsFromAnotherThreadReachTheCallerOnTheMainThread) {
    std::vector<std::thread::id> threads;
    ASSERT_TRUE(ads->ShowRewardAd([&](bool b) {
        outcomes.push_back(b);
        threads.push_back(std::this_thread::get_id());
    }));
    AnswerGate(h(), GateAnswer::Right);
    ASSERT_TRUE(AdService::Instance().IsRewardedShowing());
    ads->RewardedAdCompletedEvent.Add([&] { threads.push_back(std::this_thread::get_id()); });
    std::thread service([] { AdService::Instance().rewardedCompleted.Raise(AdService::kDefaultPlacement); });
    service.join();
    EXPECT_TRUE(outcomes.empty()) << "nothing on the service's thread";
    EXPECT_EQ(engine::MainThreadDispatcher::Pending(), 1u)
        << "handed to the main thread, nothing started there";
    h().Step(3);
    EXPECT_EQ(outcomes, std::vector<bool>{true});
    ASSERT_EQ(threads.size(), 2u);
    for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_TRUE(h().Log().Contains("Rewarded ad has completed. The user should be rewarded now."));
}

TEST_F(AdManagerTest, InterstitialStatuses) {
    int called = 0;
    auto status = ads->ShowInterstitialAd([&] { ++called; });
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(status->Shown());
    EXPECT_FALSE(status->Closed());
    EXPECT_TRUE(h().Log().Contains("Showing Interstitial"));
    EXPECT_EQ(ads->ShowInterstitialAd([&] { called += 100; }), nullptr) << "one at a time";
    h().Step(3);
    EXPECT_FALSE(status->Closed());
    plugintest::TapObject(h(), AdService::Instance().InterstitialCloseButton());
    EXPECT_FALSE(status->Closed()) << "reported in a later frame";
    h().Step(3);
    EXPECT_TRUE(status->Closed());
    // The refused request forgot the first callback, and was never called itself.
    EXPECT_EQ(called, 0);

    auto next = ads->ShowInterstitialAd([&] { ++called; });
    ASSERT_NE(next, nullptr);
    AdService::Instance().CloseInterstitial();
    h().Step(3);
    EXPECT_TRUE(next->Closed());
    EXPECT_EQ(called, 1);
    h().Step(10);
    EXPECT_EQ(called, 1);

    AdService::Instance().SetAdsRemoved(true);
    EXPECT_EQ(ads->ShowInterstitialAd([&] { ++called; }), nullptr);
    EXPECT_EQ(AdService::Instance().InterstitialsShown(), 2);
}

TEST_F(AdManagerTest, NoAdOverAnOpenPanel) {
    BrelkPlugin::PluginManager::Instance()->UI()->showParentalDialog(1, 1, [](bool) {});
    h().Step();
    EXPECT_FALSE(ads->IsInterstitialReady());
    EXPECT_EQ(ads->ShowInterstitialAd(nullptr), nullptr);
    EXPECT_FALSE(ads->ShowRewardAd(Record()));
    ads->ShowBanner();
    EXPECT_FALSE(AdService::Instance().IsBannerShowing());
    EXPECT_EQ(AdService::Instance().InterstitialsShown(), 0);
    AnswerGate(h(), GateAnswer::Close);
    ads->ShowBanner();
    EXPECT_TRUE(AdService::Instance().IsBannerShowing());
    EXPECT_NE(ads->ShowInterstitialAd(nullptr), nullptr);
}

}  // namespace
