// Every screen of the game at the shapes it is played on, phones and tablets held either way: opened on
// the headless backend at each size, it has no overlapping tap targets, no label running out of its box,
// and no tap target under 140 units or out of the safe area (support/ShapeCheck.h).
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "appflow/RoadTestSupport.h"
#include "support/ShapeCheck.h"

namespace {

// Known layout gaps: screens whose layouts are still being reworked for the wide and the tablet shapes,
// each with the part of the game it belongs to. Their problems are printed, not failed, so that the rest
// of the suite stays green meanwhile; a screen comes off this list as soon as it passes at every size
// (the output says "passes now" for each size where it does).
const std::map<std::string, std::string>& KnownLayoutGaps() {
    static const std::map<std::string, std::string> gaps = {
    };
    return gaps;
}

const std::vector<engine::Vector2Int>& Sizes() {
    static const std::vector<engine::Vector2Int> sizes = {
        {540, 960}, {1080, 1920}, {1280, 720}, {1024, 768}, {2048, 1536}, {844, 390},
    };
    return sizes;
}

std::vector<std::string> Scenes() {
    RegisterGameScenes();
    return engine::SceneManager::RegisteredScenes();
}

using ScreenAtSize = std::tuple<std::string, engine::Vector2Int>;

class EveryScreenAtEverySize : public ::testing::TestWithParam<ScreenAtSize> {};

TEST_P(EveryScreenAtEverySize, HasNoLayoutProblems) {
    const auto& [scene, size] = GetParam();
    engine::HarnessOptions options;
    options.screen = size;
    options.drawingFonts = true;
    road_test::Game game(options);
    game.Open(scene);
    // Past the screen's entrance (cards popping in, panels sliding) to where it rests.
    game.h.StepSeconds(1.5);
    const auto problems = testsupport::CheckShape(game.h);
    const std::string where = scene + " at " + std::to_string(size.x) + "x" + std::to_string(size.y);
    if (auto gap = KnownLayoutGaps().find(scene); gap != KnownLayoutGaps().end()) {
        std::printf("%s (a known layout gap of the %s): %s\n%s", where.c_str(), gap->second.c_str(),
                    problems.empty() ? "passes now" : "", testsupport::Describe(problems).c_str());
        return;
    }
    EXPECT_TRUE(problems.empty()) << where << ":\n" << testsupport::Describe(problems);
}

std::string CaseName(const ::testing::TestParamInfo<ScreenAtSize>& info) {
    const engine::Vector2Int size = std::get<1>(info.param);
    return std::get<0>(info.param) + "_" + std::to_string(size.x) + "x" + std::to_string(size.y);
}

INSTANTIATE_TEST_SUITE_P(Screens, EveryScreenAtEverySize,
                         ::testing::Combine(::testing::ValuesIn(Scenes()), ::testing::ValuesIn(Sizes())), CaseName);

}  // namespace
