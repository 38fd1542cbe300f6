// "Letters: ABC / abc", a grown-up's switch of the settings panel: behind the parental gate, capitals on a
// fresh install, the choice kept over a restart in the preferences file.
#include <gtest/gtest.h>

#include "RoadTestSupport.h"
#include "common/LetterCase.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "plugin/PanelTestSupport.h"

namespace {

using plugintest::GateAnswer;
using road_test::Game;

std::string shown(Game& game, const char* name) { return game.h.FindComponent<engine::Text>(name)->text; }

void tapLetters(Game& game, GateAnswer answer) {
    game.Tap("Letters");
    ASSERT_EQ(plugintest::OpenGates(game.h).size(), 1u) << "the switch asks a grown-up first";
    plugintest::AnswerGate(game.h, answer);
    game.h.Step(2);
}

TEST(LetterCaseChoice, SwitchedOnlyBehindTheGateAndKeptOverARestart) {
    road_test::DataFolder data;
    {
        Game game(data.Options());
        game.Open("HomeScene");
        EXPECT_FALSE(LetterCase::IsLower());
        EXPECT_FALSE(game.h.Find("Letters")->ActiveInHierarchy()) << "only in the open panel";
        game.Tap("SettingsOff");
        game.h.Step();
        EXPECT_EQ(shown(game, "LettersShown"), "ABC");
        EXPECT_EQ(shown(game, "LettersLabel"), "Letters");
        const engine::Rect target = game.h.Find("Letters")->GetComponent<engine::RectTransform>()->GetScreenRect();
        EXPECT_GE(target.width, 140);
        EXPECT_GE(target.height, 140);
        for (GateAnswer answer : {GateAnswer::Close, GateAnswer::Wrong}) {
            ASSERT_NO_FATAL_FAILURE(tapLetters(game, answer));
            EXPECT_FALSE(LetterCase::IsLower());
            EXPECT_EQ(shown(game, "LettersShown"), "ABC");
        }
        ASSERT_NO_FATAL_FAILURE(tapLetters(game, GateAnswer::Right));
        EXPECT_TRUE(LetterCase::IsLower());
        EXPECT_EQ(shown(game, "LettersShown"), "abc");
        game.Tap("SettingsOn");
        game.h.Step();
    }
    {
        Game game(data.Options());
        game.Open("HomeScene");
        EXPECT_TRUE(LetterCase::IsLower()) << "the choice is read back from the preferences file";
        EXPECT_EQ(shown(game, "LettersShown"), "abc");
        game.Tap("SettingsOff");
        ASSERT_NO_FATAL_FAILURE(tapLetters(game, GateAnswer::Right));
        EXPECT_FALSE(LetterCase::IsLower());
        EXPECT_EQ(shown(game, "LettersShown"), "ABC");
    }
}

}  // namespace
