// A board's answers stay out of the log at the default level; the debug level shows the layout's trace.
// A whole board played at the default level, wrong lines and all, leaves no answer in the log, none of
// the answer checking's chatter, and no error line that does not say what failed.
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "puzzle/BoardLogChecks.h"
#include "puzzle/PuzzleScreenTestSupport.h"

using puzzle_test::PuzzleScreen;

TEST_F(PuzzleScreen, TheAnswersAreLoggedOnlyAtTheDebugLevel) {
    for (bool debug : {false, true}) {
        SCOPED_TRACE(debug ? "debug level" : "default level");
        engine::Debug::SetDebugLevel(debug);
        h.Log().Clear();
        Open("BigKids", 3);
        const std::string first = remaining().front();
        EXPECT_EQ(h.Log().Contains("questring = "), debug);
        int namingAnAnswer = 0;
        for (const auto& e : h.Log().Entries())
            if (e.message.find(first) != std::string::npos) ++namingAnAnswer;
        EXPECT_EQ(namingAnAnswer > 0, debug) << "a line names the answer " << first;
    }
    engine::Debug::SetDebugLevel(false);
}


TEST_F(PuzzleScreen, ABoardPlayedAtTheDefaultLevelLeavesNoAnswerInTheLog) {
    engine::Debug::SetDebugLevel(false);
    h.Log().Clear();
    Open("BigKids", 3);
    const std::vector<std::string> words = remaining();
    // A wrong line first (one tile), then every word.
    const auto& p = placed(words.front());
    dragCells(p.startCell, p.startCell);
    findAll();
    h.StepSeconds(6);  // the victory
    EXPECT_TRUE(puzzle_test::QuietAboutTheAnswers(h.Log().Entries(), words));
}
