// What cross-promotion shows and what taps on it do, on the headless backend against a loopback server:
// the corner button (placed by its entry, invisible when its picture fails, absent when the scene changed),
// the promotional page and the rotation, the redirect rule's outcomes, the strip on the home screen only,
// and every way out of the app behind the parental gate.
#include <gtest/gtest.h>

#include "GateSupport.h"
#include "engine/BundleTestSupport.h"
#include "MoreAppsTestSupport.h"
#include "engine/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "plugin/NetworkReachability.h"
#include "plugin/ads/AdService.h"

namespace {

using BrelkPlugin::MoreApps::MoreAppsThumb;
using plugintest::ImgEntry;

class MoreAppsDisplay : public ::testing::Test, public plugintest::MoreAppsFixture {
protected:
    void TearDown() override { BrelkPlugin::DeviceNetwork::SetOverride(std::nullopt); }

    // Shows the corner button for the active scene and waits until its routine has placed it (or ended).
    engine::GameObject* ShowButton(int buildIndex) {
        Thumb().DisplayMoreAppsThumb(canvas.Get(), buildIndex);
        scene.StepUntil([&] { return Thumb().readyToDisplay && scene.harness.Find("MoreApps"); },
                        std::chrono::seconds(2));
        scene.harness.Step(10);
        return scene.harness.Find("MoreApps");
    }
    engine::GameObject* ShowButton() { return ShowButton(ActiveBuildIndex()); }
    engine::Image* ButtonImage() { return scene.harness.FindComponent<engine::Image>("MoreApps"); }
    const std::vector<std::string>& Opened() { return scene.harness.Backend().OpenedURLs(); }
    bool ShowStrip(int icons);  // ShowStripOn(*this, icons)
};

// Serves a list with `icons` icons for the strip, shows the button and the strip, and waits until the
// strip's panel is shown; returns whether it was.
bool ShowStripOn(plugintest::MoreAppsFixture& f, int icons) {
    const std::string png = plugintest::PictureBytes();
    std::vector<std::pair<std::string, std::string>> bottoms;
    for (int i = 0; i < icons; ++i) {
        f.server.Serve("/i/" + std::to_string(i) + ".png", png, "image/png");
        bottoms.push_back({"/i/" + std::to_string(i) + ".png",
                           "https://store.example.org/details?id=app" + std::to_string(i)});
    }
    f.ServeList("1", f.List({ImgEntry{}}, bottoms));
    f.Thumb().DisplayMoreAppsThumb(f.canvas.Get(), f.ActiveBuildIndex());
    f.Thumb().DisplayMoreAppsThumbBottom(f.canvas.Get());
    return f.scene.StepUntil([&] {
        auto* bg = f.scene.harness.Find("Background");
        return bg && bg->ActiveSelf();
    });
}

bool MoreAppsDisplay::ShowStrip(int icons) { return ShowStripOn(*this, icons); }

TEST(MoreAppsCorner, TheCornerButtonSitsInItsEntrysCornerSizedByTheScreensLongSide) {
    struct Case {
        const char* align;
        engine::Vector2 corner;
    };
    for (Case c : {Case{"bottomright", {1, 0}}, Case{"topright", {1, 1}}, Case{"bottomleft", {0, 0}},
                   Case{"topleft", {0, 1}}, Case{"middle", {0.5f, 0.5f}}}) {
        SCOPED_TRACE(c.align);
        plugintest::MoreAppsFixture f;
        f.ServeList("1", f.List({ImgEntry{"1", "0.1", c.align}}));
        f.Thumb().DisplayMoreAppsThumb(f.canvas.Get(), f.ActiveBuildIndex());
        ASSERT_TRUE(f.scene.StepUntil([&] {
            auto* i = f.scene.harness.FindComponent<engine::Image>("MoreApps");
            return i && !i->sprite.empty();
        }));
        auto* rect = f.scene.harness.FindComponent<engine::RectTransform>("MoreApps");
        EXPECT_EQ(rect->anchorMin, c.corner);
        EXPECT_EQ(rect->anchorMax, c.corner);
        EXPECT_EQ(rect->pivot, c.corner);
        EXPECT_EQ(rect->anchoredPosition, (engine::Vector2{0, 0}));
        EXPECT_FLOAT_EQ(rect->sizeDelta.x, 192);  // 0.1 x 1920
        EXPECT_FLOAT_EQ(rect->sizeDelta.y, 192);
        EXPECT_TRUE(f.scene.harness.FindComponent<engine::Image>("MoreApps")->Enabled());
    }
}

TEST_F(MoreAppsDisplay, WhenThePictureFailsTheButtonIsInvisibleAndDoesNothing) {
    ServeList("1", List({ImgEntry{"1", "0.1", "topright", "/img/missing.png"}}));
    engine::GameObject* button = ShowButton();
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(ButtonImage()->Enabled());
    EXPECT_TRUE(scene.harness.Log().Contains("error = "));
    int opened = 0;
    Thumb().moreAppsButtonClickedHandler.Add([&] { ++opened; });
    button->GetComponent<engine::Button>()->Click();
    scene.harness.Step(3);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("index", 0), 0);
}

TEST_F(MoreAppsDisplay, NothingIsShownWhenTheSceneChangedMeanwhile) {
    ServeList("1", List({ImgEntry{}}));
    EXPECT_EQ(ShowButton(ActiveBuildIndex() + 1), nullptr);
}

TEST_F(MoreAppsDisplay, NoCornerButtonWhenEveryPriorityIsZero) {
    ServeList("1", List({ImgEntry{"0"}, ImgEntry{"0"}}));
    Thumb().DisplayMoreAppsThumb(canvas.Get(), ActiveBuildIndex());
    ASSERT_TRUE(scene.StepUntil([&] { return Thumb().readyToDisplay; }));
    scene.harness.Step(10);
    EXPECT_EQ(scene.harness.Find("MoreApps"), nullptr);
    EXPECT_TRUE(scene.harness.Log().Contains("priority of 0"));
}

TEST_F(MoreAppsDisplay, OpeningThePageHidesTheButtonTurnsTheRotationAndPassesTheGate) {
    ServeList("1", List({ImgEntry{"1", "0.1", "topright", "/img/button.png", "/promo.html"}}));
    engine::GameObject* button = ShowButton();
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(ButtonImage()->Enabled());
    int clicked = 0;
    Thumb().moreAppsButtonClickedHandler.Add([&] { ++clicked; });
    button->GetComponent<engine::Button>()->Click();
    scene.harness.Step();
    EXPECT_EQ(clicked, 1);
    EXPECT_FALSE(ButtonImage()->Enabled()) << "hidden until the next display";
    EXPECT_EQ(engine::PlayerPrefs::GetInt("index", 0), 1);
    // Headless there is no in-app view: the page waits behind the gate for the system browser.
    ASSERT_TRUE(scene.StepUntil([&] { return plugintest::OpenGates().size() == 1; }));
    EXPECT_TRUE(Opened().empty());
    ASSERT_TRUE(plugintest::PassGate());
    scene.harness.StepSeconds(2);
    EXPECT_EQ(Opened(), (std::vector<std::string>{server.Url("/promo.html")}));
}

TEST_F(MoreAppsDisplay, TheRedirectRulesOutcomes) {
    ServeList("1", List({ImgEntry{}}));
    ASSERT_NE(ShowButton(), nullptr);
    const std::string page = Thumb().webviewPageUrl;
    ASSERT_EQ(page, server.Url("/promo.html"));
    EXPECT_EQ(Thumb().RedirectURL(page), page) << "the page itself loads";
    EXPECT_FALSE(Thumb().moreAppsClose);

    struct Case {
        std::string url;
        bool closes;
        bool gate;
        bool pass;
        bool opens;
    };
    const std::vector<Case> cases = {
        {server.Url("/back.html"), true, false, false, false},
        {"https://example.org/go-back", true, true, true, true},
        {"https://store.example.org/details?id=org.backyard.game", true, true, true, true},
        {"https://example.org/app?id=1", true, true, true, true},
        {"https://example.org/app?id=2", true, true, false, false},
        {"mailto:someone@example.org", false, false, false, false},
        {"file:///etc/passwd", false, false, false, false},
        {"intent://scan/#Intent;scheme=zxing;end", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        Thumb().moreAppsClose = false;
        const size_t openedBefore = Opened().size();
        const int indexBefore = engine::PlayerPrefs::GetInt("index", 0);
        EXPECT_EQ(Thumb().RedirectURL(c.url), std::nullopt) << "the view itself opens nothing";
        EXPECT_EQ(Thumb().moreAppsClose, c.closes);
        scene.harness.Step(2);
        ASSERT_EQ(plugintest::OpenGates().size(), c.gate ? 1u : 0u);
        if (c.gate) {
            ASSERT_TRUE(c.pass ? plugintest::PassGate() : plugintest::CloseGate());
            scene.harness.StepSeconds(2);
            // Passed or not, the page is shown again (and counted as opened).
            EXPECT_EQ(engine::PlayerPrefs::GetInt("index", 0), indexBefore + 1);
        }
        ASSERT_EQ(Opened().size(), openedBefore + (c.opens ? 1 : 0));
        if (c.opens) {
            EXPECT_EQ(Opened().back(), c.url);
        }
        // The promotional page shown again goes behind a gate of its own here (no in-app view): close it.
        while (plugintest::CloseGate()) scene.harness.StepSeconds(1);
    }
    EXPECT_TRUE(scene.harness.Log().Contains("it was refused"));
}

// Only a link on the server's own host loses that host's first label; every other link opens as written.
TEST_F(MoreAppsDisplay, OnlyLinksOnTheServersHostLoseItsFirstLabelBeforeTheyOpen) {
    ServeList("1", List({ImgEntry{}}));
    ASSERT_NE(ShowButton(), nullptr);
    ASSERT_EQ(
        BrelkPlugin::BrelkPluginConfig::Set("cross_promotion_server", "https://files.example.org/brelk"), "");
    struct Case {
        const char* link;
        const char* opened;
    };
    for (Case c : {Case{"https://files.example.org/app?files.x=1", "https://example.org/app?files.x=1"},
                   Case{"https://profiles.example.com/app", "https://profiles.example.com/app"},
                   Case{"https://store.example.org/details?id=org.myfiles.app",
                        "https://store.example.org/details?id=org.myfiles.app"}}) {
        SCOPED_TRACE(c.link);
        Thumb().RedirectURL(c.link);
        EXPECT_EQ(Thumb().targetUrl, c.opened);
        // Answered, so that the next link asks a gate of its own (and the page shown again, behind a gate
        // of its own here, closed too).
        scene.harness.Step(2);
        while (plugintest::CloseGate()) scene.harness.StepSeconds(1);
    }
}

// A page that asks for addresses one after another gets one gate: the later ones are dropped while it is
// open, and a right answer opens the first address. Once it is answered, the next address asks again.
TEST_F(MoreAppsDisplay, OneGateAtATimeAndItOpensTheAddressItWasAskedFor) {
    ServeList("1", List({ImgEntry{}}));
    ASSERT_NE(ShowButton(), nullptr);
    const std::vector<std::string> links = {"https://example.org/first", "https://example.org/second",
                                            "https://example.org/third"};
    for (const std::string& link : links) EXPECT_EQ(Thumb().RedirectURL(link), std::nullopt);
    scene.harness.Step(2);
    ASSERT_EQ(plugintest::OpenGates().size(), 1u);
    EXPECT_EQ(scene.harness.Log().Count("was dropped"), 2);
    // More while the gate is on the screen are dropped too.
    Thumb().RedirectURL("https://example.org/fourth");
    scene.harness.Step(2);
    ASSERT_EQ(plugintest::OpenGates().size(), 1u);
    ASSERT_TRUE(plugintest::PassGate());
    scene.harness.StepSeconds(2);
    EXPECT_EQ(Opened(), std::vector<std::string>{"https://example.org/first"});
    while (plugintest::CloseGate()) scene.harness.StepSeconds(1);

    Thumb().RedirectURL("https://example.org/after");
    scene.harness.Step(2);
    ASSERT_EQ(plugintest::OpenGates().size(), 1u) << "an answered gate lets the next address ask";
    ASSERT_TRUE(plugintest::PassGate());
    scene.harness.StepSeconds(2);
    EXPECT_EQ(Opened(), (std::vector<std::string>{"https://example.org/first", "https://example.org/after"}));
}

TEST_F(MoreAppsDisplay, TheCloseEventIsSubscribedOnceHoweverOftenTheButtonIsMade) {
    ServeList("1", List({ImgEntry{}}));
    auto& closed = BrelkPlugin::PluginManager::Instance()->webViewClosed;
    const size_t before = closed.Count();
    for (int round = 0; round < 3; ++round) {
        ASSERT_NE(ShowButton(), nullptr);
        engine::Destroy(scene.harness.Find("MoreApps"));
        scene.harness.Step();
        ASSERT_EQ(scene.harness.Find("MoreApps"), nullptr);
    }
    EXPECT_EQ(closed.Count(), before);
    EXPECT_EQ(closed.Count(), 1u);
}

TEST_F(MoreAppsDisplay, TheClosedViewShowsTheButtonAgainWhenOnline) {
    ServeList("1", List({ImgEntry{}}));
    engine::GameObject* button = ShowButton();
    ASSERT_NE(button, nullptr);
    Thumb().OpenWebView();
    while (plugintest::CloseGate()) scene.harness.StepSeconds(1);
    ASSERT_FALSE(ButtonImage()->Enabled());
    for (auto reach : {BrelkPlugin::NetworkReachability::NotReachable,
                       BrelkPlugin::NetworkReachability::ReachableViaLocalAreaNetwork}) {
        BrelkPlugin::DeviceNetwork::SetOverride(reach);
        BrelkPlugin::PluginManager::Instance()->webViewClosed.Raise(true);
        scene.harness.Step(2);
        ASSERT_TRUE(scene.StepUntil([&] { return Thumb().readyToDisplay; }));
        scene.StepUntil([&] { return ButtonImage()->Enabled(); }, std::chrono::milliseconds(500));
        EXPECT_EQ(ButtonImage()->Enabled(), reach != BrelkPlugin::NetworkReachability::NotReachable);
    }
}

TEST_F(MoreAppsDisplay, TheStripOnTheHomeScreenHasThreeIconsBehindTheGate) {
    ASSERT_TRUE(ShowStrip(4));
    // On a 1080-pixel-wide screen the measures of a quarter of the width (270 x 90, left padding 101, the
    // others and the spacing 8) would make icons of 48 x 74: they are squares of a finger's 140 instead,
    // and the strip grows around them, its mark's room in the same proportion (101 x 156 / 90).
    auto* rect = scene.harness.FindComponent<engine::RectTransform>("Background");
    const float left = 101.f * 156 / 90;
    EXPECT_NEAR(rect->sizeDelta.x, left + 3 * 140 + 2 * 8 + 8, 0.01f);
    EXPECT_NEAR(rect->sizeDelta.y, 156, 0.01f);
    EXPECT_EQ(rect->anchorMin, (engine::Vector2{0.5f, 0}));
    EXPECT_EQ(rect->anchoredPosition, (engine::Vector2{0, 10}));
    auto* layout = scene.harness.FindComponent<engine::HorizontalLayoutGroup>("Background");
    EXPECT_NEAR(layout->padding.left, left, 0.01f);
    EXPECT_EQ(layout->padding.right, 8);
    EXPECT_EQ(layout->padding.top, 8);
    EXPECT_EQ(layout->padding.bottom, 8);
    EXPECT_EQ(layout->spacing, 8);
    std::vector<std::string> shown;
    for (int i = 0; i < 3; ++i) {
        auto* icon = scene.harness.Find("MoreAppsBottom_" + std::to_string(i));
        ASSERT_NE(icon, nullptr);
        auto* image = icon->GetComponent<engine::Image>();
        ASSERT_NE(image, nullptr);
        EXPECT_FALSE(image->sprite.empty());
        // Inside the panel, right of its left padding, a finger's size.
        auto r = icon->GetComponent<engine::RectTransform>()->GetScreenRect();
        auto panel = rect->GetScreenRect();
        EXPECT_GE(r.x, panel.x + left - 0.5f);
        EXPECT_LE(r.xMax(), panel.xMax() - 8 + 0.5f);
        EXPECT_GE(r.width, 140 - 0.5f);
        EXPECT_GE(r.height, 140 - 0.5f);
    }
    EXPECT_EQ(scene.harness.Find("MoreAppsBottom_3"), nullptr);
    // A tap asks the gate; then the store address with the referrer opens.
    scene.harness.Find("MoreAppsBottom_1")->GetComponent<engine::Button>()->Click();
    scene.harness.Step();
    ASSERT_TRUE(plugintest::PassGate());
    scene.harness.StepSeconds(2);
    ASSERT_EQ(Opened().size(), 1u);
    EXPECT_EQ(Opened()[0].rfind("https://store.example.org/details?id=app", 0), 0u);
    EXPECT_NE(Opened()[0].find("&referrer=utm_source%3D%26utm_medium%3Dicon_style"), std::string::npos);
}

// A picture of a few dozen bytes that states 65535 x 65535 would take gigabytes to decode: it is refused
// before anything decodes it, never kept, and one kept by an earlier run is removed.
TEST_F(MoreAppsDisplay, PicturesThatStateAHugeSizeAreNeitherShownNorKept) {
    const std::string huge = bundletest::PngOfStatedSize(65535, 65535);
    server.Serve("/img/huge.png", huge, "image/png");
    server.Serve("/i/huge.png", huge, "image/png");
    ServeList("1", List({ImgEntry{"1", "0.1", "topright", "/img/huge.png"}}, {{"/i/huge.png", "https://s/1"}}));
    ASSERT_NE(ShowButton(), nullptr);
    EXPECT_FALSE(ButtonImage()->Enabled());
    EXPECT_TRUE(scene.harness.Log().Contains("is refused: states 65535 × 65535, more than 2048 × 2048"));
    ASSERT_TRUE(RunBottomList());
    const std::filesystem::path kept = Cache(std::string(MoreAppsThumb::kThumbsFolder) + "/huge.png");
    EXPECT_FALSE(std::filesystem::exists(kept));
}

// An icon kept by an earlier run whose file states the huge size goes when the strip is shown.
TEST_F(MoreAppsDisplay, AKeptIconThatStatesAHugeSizeIsRemoved) {
    const std::string huge = bundletest::PngOfStatedSize(65535, 65535);
    ASSERT_TRUE(ShowStrip(3));
    const std::filesystem::path first = Cache(std::string(MoreAppsThumb::kThumbsFolder) + "/0.png");
    ASSERT_TRUE(std::filesystem::exists(first));
    for (int i = 0; i < 3; ++i)
        plugintest::WriteFileText(Cache(std::string(MoreAppsThumb::kThumbsFolder) + "/" + std::to_string(i) + ".png"),
                                  huge);
    Thumb().DisplayMoreAppsThumbBottom(canvas.Get());
    ASSERT_TRUE(scene.StepUntil([&] { return !std::filesystem::exists(first); }));
    scene.harness.Step(5);
    EXPECT_EQ(scene.harness.Log().Count("is refused and removed: states 65535 × 65535"), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(std::filesystem::exists(
            Cache(std::string(MoreAppsThumb::kThumbsFolder) + "/" + std::to_string(i) + ".png")));
}

TEST_F(MoreAppsDisplay, TheStripStandsClearOfAHomeBar) {
    scene.harness.Backend().SetSafeArea(engine::Rect{0, 120, 1080, 1920 - 120});
    ASSERT_TRUE(ShowStrip(3));
    auto* rect = scene.harness.FindComponent<engine::RectTransform>("Background");
    EXPECT_EQ(rect->anchoredPosition, (engine::Vector2{0, 130})) << "10 above the bar";
    EXPECT_NEAR(rect->GetScreenRect().yMin(), 130, 0.5f);
}

TEST(MoreAppsStrip, OnlyTheHomeScreenByNameCarriesTheStripAndFewerEntriesShowFewerIcons) {
    struct Case {
        const char* scene;
        int entries;
        int icons;  // -1: no strip
    };
    for (Case c : {Case{"HomeScene", 2, 2}, Case{"HomeScene", 1, 1}, Case{"SomeOtherScene", 3, -1}}) {
        SCOPED_TRACE(std::string(c.scene) + " with " + std::to_string(c.entries));
        plugintest::MoreAppsFixture f(c.scene);
        const std::string png = plugintest::PictureBytes();
        std::vector<std::pair<std::string, std::string>> bottoms;
        for (int i = 0; i < c.entries; ++i) {
            f.server.Serve("/i/" + std::to_string(i) + ".png", png, "image/png");
            bottoms.push_back({"/i/" + std::to_string(i) + ".png", "https://s/" + std::to_string(i)});
        }
        f.ServeList("1", f.List({ImgEntry{}}, bottoms));
        f.Thumb().DisplayMoreAppsThumb(f.canvas.Get(), f.ActiveBuildIndex());
        f.Thumb().DisplayMoreAppsThumbBottom(f.canvas.Get());
        f.scene.StepUntil(
            [&] {
                auto* bg = f.scene.harness.Find("Background");
                return bg && bg->ActiveSelf();
            },
            std::chrono::seconds(3));
        f.scene.harness.Step(5);
        if (c.icons < 0) {
            EXPECT_EQ(f.scene.harness.Find("Background"), nullptr);
            continue;
        }
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(f.scene.harness.Find("MoreAppsBottom_" + std::to_string(i)) != nullptr, i < c.icons)
                << i;
    }
}

}  // namespace

namespace {

TEST_F(MoreAppsDisplay, AScreenShownAgainWhileTheFirstDisplayStillFetchesMakesOneConsistentStrip) {
    const std::string png = plugintest::PictureBytes();
    std::vector<std::pair<std::string, std::string>> bottoms;
    for (int i = 0; i < 5; ++i) {
        server.Serve("/i/" + std::to_string(i) + ".png", png, "image/png");
        bottoms.push_back({"/i/" + std::to_string(i) + ".png", "https://s/" + std::to_string(i)});
    }
    ServeList("1", List({ImgEntry{}}, bottoms));
    // The home screen opened three times in a row, each before the last one's fetches are done.
    for (int round = 0; round < 3; ++round) {
        Thumb().DisplayMoreAppsThumb(canvas.Get(), ActiveBuildIndex());
        Thumb().DisplayMoreAppsThumbBottom(canvas.Get());
        scene.harness.Step();
    }
    auto shownStrips = [&] {
        int n = 0;
        for (auto* t : canvas->transform->Children())
            if (t->gameObject->name == "Background" && t->gameObject->ActiveSelf()) ++n;
        return n;
    };
    ASSERT_TRUE(scene.StepUntil([&] { return shownStrips() == 3; }));
    EXPECT_EQ(server.Hits(plugintest::MoreAppsFixture::kListPath), 1) << "one data routine at a time";
    EXPECT_EQ(server.Hits(plugintest::MoreAppsFixture::kVersionPath), 1);
    EXPECT_EQ(Thumb().xmlContentBottoms.size(), 5u);
    int strips = 0;
    for (auto* t : canvas->transform->Children())
        if (t->gameObject->name == "Background") {
            ++strips;
            EXPECT_EQ(t->Children().size(), 4u) << "the mark and three icons";
        }
    EXPECT_EQ(strips, 3);
}

// While a grown-up has switched adverts off, neither the corner button nor the strip shows, and the page
// does not open; switched off while they are on the screen, they go, and switched on again they come back.
TEST_F(MoreAppsDisplay, NothingShowsWhileAdvertsAreOff) {
    auto& ads = BrelkPlugin::Ads::AdService::Instance();
    ads.SetAdsRemoved(true);
    const std::string png = plugintest::PictureBytes();
    std::vector<std::pair<std::string, std::string>> bottoms;
    for (int i = 0; i < 3; ++i) {
        server.Serve("/i/" + std::to_string(i) + ".png", png, "image/png");
        bottoms.push_back({"/i/" + std::to_string(i) + ".png", "https://s/" + std::to_string(i)});
    }
    ServeList("1", List({ImgEntry{}}, bottoms));
    Thumb().DisplayMoreAppsThumb(canvas.Get(), ActiveBuildIndex());
    Thumb().DisplayMoreAppsThumbBottom(canvas.Get());
    scene.harness.StepSeconds(3);
    EXPECT_EQ(scene.harness.Find("MoreApps"), nullptr);
    EXPECT_EQ(scene.harness.Find("Background"), nullptr);

    // On again: the screen that asked for them shows them.
    ads.SetAdsRemoved(false);
    ASSERT_TRUE(scene.StepUntil([&] {
        auto* bg = scene.harness.Find("Background");
        auto* button = ButtonImage();
        return bg && bg->ActiveInHierarchy() && button && button->Enabled();
    }));

    // Off while they are shown: both go, and the corner button's page does not open.
    ads.SetAdsRemoved(true);
    scene.harness.Step();
    EXPECT_FALSE(scene.harness.Find("MoreApps")->ActiveInHierarchy());
    EXPECT_FALSE(scene.harness.Find("Background")->ActiveInHierarchy());
    const int index = engine::PlayerPrefs::GetInt("index", 0);
    Thumb().OpenWebView();
    scene.harness.StepSeconds(1);
    EXPECT_TRUE(plugintest::OpenGates().empty()) << "no page behind a gate";
    EXPECT_EQ(engine::PlayerPrefs::GetInt("index", 0), index);
    EXPECT_TRUE(Opened().empty());
    ads.SetAdsRemoved(false);
}

}  // namespace

namespace {

// On a turned screen the strip and the corner button keep the sizes they have upright, in the canvas's
// units (sized by the screen's width and height as they are, they would grow with a landscape screen).
struct Sizes {
    engine::Vector2 strip, icon, button;
};
Sizes SizesOn(engine::Vector2Int screen) {
    plugintest::MoreAppsFixture f;
    f.scene.harness.Backend().SetScreenSize(screen);
    f.scene.harness.Step();
    EXPECT_TRUE(ShowStripOn(f, 3));
    f.scene.harness.Step(2);
    auto size = [&](const char* name) {
        auto* rect = f.scene.harness.FindComponent<engine::RectTransform>(name);
        return rect ? rect->sizeDelta : engine::Vector2{};
    };
    return {size("Background"), size("MoreAppsBottom_0"), size("MoreApps")};
}

TEST(MoreAppsTurned, TheStripAndTheCornerButtonKeepTheirUprightSizes) {
    // A phone's 9:16 (and a window's 16:9) and a tablet's 4:3, upright and turned.
    const std::pair<engine::Vector2Int, engine::Vector2Int> screens[] = {
        {{1080, 1920}, {1920, 1080}}, {{720, 1280}, {1280, 720}}, {{768, 1024}, {1024, 768}}};
    for (const auto& [upright, turned] : screens) {
        SCOPED_TRACE(std::to_string(turned.x) + "x" + std::to_string(turned.y));
        const Sizes a = SizesOn(upright), b = SizesOn(turned);
        EXPECT_NEAR(b.strip.x, a.strip.x, 0.01f);
        EXPECT_NEAR(b.strip.y, a.strip.y, 0.01f);
        EXPECT_NEAR(b.button.x, a.button.x, 0.01f);
        // The list's 0.1 of the screen's long side.
        EXPECT_NEAR(b.button.x, 192, 0.01f);
        EXPECT_GE(b.icon.x, 140 - 0.01f);
        EXPECT_GE(b.icon.y, 140 - 0.01f);
    }
}

}  // namespace
