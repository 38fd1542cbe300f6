// The road's screens and the plugin's panels at the six screen shapes a child meets (phones and tablets,
// held either way, and a desktop window): no tap targets overlap, every label fits its box, every target
// is at least 140 units and inside the safe area.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../plugin/GateSupport.h"
#include "RoadTestSupport.h"
#include "appflow/SettingButtonHandler.h"
#include "engine/Screen.h"
#include "engine/Engine.h"
#include "plugin/PluginManager.h"
#include "wordpacks/WordShop.h"
#include "engine/ui/Text.h"
#include "plugin/ui/UIManager.h"
#include "support/ShapeCheck.h"

namespace {

using road_test::Game;

struct Shape {
    int w, h;
};
const Shape kShapes[] = {{540, 960}, {1080, 1920}, {1280, 720}, {1024, 768}, {2048, 1536}, {844, 390},
                         {390, 844}, {768, 1024}};

BrelkPlugin::UI::UIManager* ui() { return BrelkPlugin::PluginManager::Instance()->UI(); }

struct Case {
    const char* name;
    const char* scene;
    // What is opened over the scene (a panel, a dialog), or nothing.
    std::function<void(Game&)> open;
    // The object that shows it is open (the panel's root).
    const char* shown;
    // Problems the checker reports that are no fault of the layout (see below), or none.
    std::function<bool(const testsupport::ShapeProblem&)> ignored;
};

// The star panel's dimmed background is a button (a tap beside the panel closes it): the checker counts
// it as a target overlapping everything, the panel's controls drawn above it and the screen's buttons
// under it, which it covers whole. Only its overlaps are set aside; every other problem counts.
bool starPanelBackground(const testsupport::ShapeProblem& p) {
    if (p.kind != testsupport::ShapeProblemKind::Overlap) return false;
    if (p.message.find("RateUsStar/Blocker") != std::string::npos) return true;
    // A control of the panel over a button of the screen, which the background covers.
    const bool panelFirst = p.path.rfind("RateUsStar/", 0) == 0;
    const bool panelSecond = p.message.find("overlaps RateUsStar/") != std::string::npos;
    return panelFirst != panelSecond;
}

const std::vector<Case>& cases() {
    static const std::vector<Case> all{
        {"Home", "HomeScene", {}},
        {"ModeChoice", "categorySelectionCanvas", {}},
        {"KidsCategory", "KidsCategory", {}},
        {"BigKidsCategory", "BigKidsCategory", {}},
        {"ImageClueCategory", "ImageClueCategory", {}},
        {"ZigZagCategory", "ZigZagCategorySelect", {}},
        {"KidsLevels", "KidsDifficultyLevel", {}},
        {"KidsLevelsWithTopic", "KidsDifficultyLevel", {}},
        {"ZigZagLevels", "ZigZagDifficulty", {}},
        {"MakeYourOwnDifficulty", "GeneratorDifficulty", {}},
        {"WordEntryEasy", "GeneratorEasy", {}},
        {"WordEntryMedium", "GeneratorMedium", {}},
        {"WordEntryHard", "GeneratorHard", {}},
        // The shop with no list to show: its longest line, and the retry button.
        {"MoreWordsOffline", "MoreWords",
         [](Game& g) {
             ASSERT_TRUE(road_test::WaitFor(g, [] {
                 const auto shops = engine::Engine::Current()->FindObjectsOfType<WordShop>();
                 return shops.size() == 1 && shops[0]->status && shops[0]->status->text == WordShop::kNoList;
             }));
         },
         "Retry"},
        {"Credits", "Credits", {}},
        {"SettingsOpen", "HomeScene",
         [](Game& g) {
             g.gm().settingButtonHandler->SettingsOffTapped();
             g.h.StepSeconds(1);
         },
         "SettingsOn"},
        {"ParentalGate", "HomeScene", [](Game&) { ui()->showParentalDialog(3, 4, [](bool) {}); }, "ParentalGate"},
        {"Dialog", "HomeScene",
         [](Game&) { ui()->showDialog("Leaving?", "Do you want to leave the game?", {"Yes", "No"}, [](int) {}); },
         "NativeAlert"},
        // The make-your-own notice of nine changed words: the tallest dialog the game shows.
        {"DialogLong", "HomeScene",
         [](Game&) {
             std::string message;
             for (int i = 1; i <= 9; ++i)
                 message += (i > 1 ? "\n" : "") + std::string("Box ") + std::to_string(i) + ": \"dad7\" becomes \"dad\"";
             ui()->showDialog("Before the puzzle is made", message, {"Make the puzzle", "Change the words"},
                              [](int) {});
         },
         "NativeAlert"},
        {"RateUsQuestion", "HomeScene", [](Game&) { ui()->ShowRateUsDialog([](bool) {}); }, "RateUsDialog"},
        {"RateUsStars", "HomeScene", [](Game&) { ui()->ShowRateUsWithFeedback([](bool) {}); },
         "RateUsStar", starPanelBackground},
        {"Consent", "HomeScene", [](Game&) { ui()->showConsentDialog([] {}, true); }, "Consent PrivacyPolicy"},
        {"Feedback", "HomeScene",
         [](Game& g) {
             BrelkPlugin::DeviceNetwork::SetOverride(BrelkPlugin::NetworkReachability::ReachableViaLocalAreaNetwork);
             ui()->ShowFeedbackDialog();
             g.h.Step();
             plugintest::PassGate();
             g.h.StepSeconds(1.5);
         },
         "Feedback"},
    };
    return all;
}

class RoadShape : public ::testing::TestWithParam<Shape> {};

TEST_P(RoadShape, EveryScreenAndPanelFitsWithFullSizeTargetsApart) {
    const Shape shape = GetParam();
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        engine::HarnessOptions options;
        options.drawingFonts = true;
        Game game(options);
        game.h.Backend().SetScreenSize({shape.w, shape.h});
        GameManager::difficulty = std::string(c.name) == "KidsLevelsWithTopic" ? 3 : 0;
        // Nothing answers there: the word packs' list can't be fetched.
        ASSERT_EQ(BrelkPlugin::BrelkPluginConfig::Set("word_packs_list", "http://127.0.0.1:9/packs.json"), "");
        game.Open(c.scene);
        game.h.StepSeconds(2);
        if (c.open) {
            c.open(game);
            game.h.StepSeconds(1);
            ASSERT_NE(engine::GameObject::Find(c.shown), nullptr) << c.shown << " is not open";
        }
        auto problems = testsupport::CheckShape(game.h);
        if (c.ignored) std::erase_if(problems, c.ignored);
        EXPECT_TRUE(problems.empty()) << testsupport::Describe(problems);
    }
}

// Turned while open, a screen takes the same form as one opened at that shape.
TEST(RoadShapeTurn, AScreenTurnedWhileOpenFitsAsWell) {
    for (const char* scene : {"HomeScene", "categorySelectionCanvas", "KidsCategory", "KidsDifficultyLevel",
                              "GeneratorHard", "MoreWords"}) {
        SCOPED_TRACE(scene);
        engine::HarnessOptions options;
        options.drawingFonts = true;
        Game game(options);
        game.h.Backend().SetScreenSize({1080, 1920});
        game.Open(scene);
        game.h.StepSeconds(1);
        for (Shape shape : {Shape{1920, 1080}, Shape{1024, 768}, Shape{1080, 1920}}) {
            SCOPED_TRACE(std::to_string(shape.w) + "x" + std::to_string(shape.h));
            game.h.Backend().SetScreenSize({shape.w, shape.h});
            game.h.Step(3);
            const auto problems = testsupport::CheckShape(game.h);
            EXPECT_TRUE(problems.empty()) << testsupport::Describe(problems);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, RoadShape, ::testing::ValuesIn(kShapes), [](const auto& info) {
    return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
});

}  // namespace
