// The splash's intro video: a tap skips it, and a video that cannot be played hands over to the home
// screen at once rather than leaving the child on a blank splash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "RoadTestSupport.h"
#include "appflow/SplashScreen.h"
#include "engine/Graphics.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/video/VideoPlayer.h"
#include "scenes/RoadScenes.h"

namespace {

namespace fs = std::filesystem;
using road_test::Game;

int VideoFramesDrawn() {
    engine::DrawList list;
    engine::BuildDrawList(list);
    int n = 0;
    for (auto& c : list.commands) n += c.frame != nullptr;
    return n;
}

TEST(SplashIntro, ATapSkipsToTheHandOver) {
    Game game;
    game.Open("SplashScene");
    auto* video = game.h.FindComponent<engine::VideoPlayer>("Video");
    engine::GameObject* still = game.h.Find("SplashImage");
    ASSERT_NE(video, nullptr);
    ASSERT_NE(still, nullptr);
    game.h.StepSeconds(1.0);
    EXPECT_TRUE(video->IsPlaying());
    EXPECT_EQ(VideoFramesDrawn(), 1) << "the video is on the screen";
    EXPECT_FALSE(still->ActiveSelf());

    game.h.Tap({540, 960});
    EXPECT_TRUE(still->ActiveSelf()) << "the still covers the hand-over at once";
    EXPECT_FALSE(video->IsPlaying()) << "the video and its sound stop";
    game.h.Step(3);
    EXPECT_EQ(game.Active(), "HomeScene");
    EXPECT_NEAR(engine::Time::TimeSinceStart(), 1.0, 0.2) << "not after the clip's 2.5 s";
    EXPECT_EQ(game.History(), (std::vector<std::string>{"HomeScene"}));
    game.h.StepSeconds(2.2);
    EXPECT_FALSE(SplashScreen::Instance) << "the splash goes 2 s after the hand-over, as after the video";
}

class UnplayableIntro : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { savedRoots_ = engine::Resources::Roots(); }
    void TearDown() override { engine::Resources::SetRoots(savedRoots_); }
    std::vector<fs::path> savedRoots_;
};

TEST_P(UnplayableIntro, HandsOverAtOnceWithALogEntry) {
    const std::string kind = GetParam();
    Game game;
    // A folder of the test's own, searched first, with a damaged intro.
    fs::path media = game.h.DataDir() / "media";
    fs::create_directories(media / "Video");
    std::ofstream(media / "Video" / "damaged.webm", std::ios::binary) << std::string(4096, '\x1a') << "junk";
    auto roots = savedRoots_;
    roots.insert(roots.begin(), media);
    engine::Resources::SetRoots(roots);
    const std::string clip = kind == std::string("missing") ? "Video/none" : "Video/damaged";
    engine::SceneManager::RegisterScene("SplashWith" + kind, [clip](engine::Scene& s) {
        BuildSplashScene(s);
        engine::GameObject::Find("Video")->GetComponent<engine::VideoPlayer>()->clip = clip;
    });

    ASSERT_NE(game.h.LoadScene("SplashWith" + kind), nullptr);
    engine::GameObject* still = game.h.Find("SplashImage");
    ASSERT_NE(still, nullptr);
    game.h.Step();
    EXPECT_TRUE(still->ActiveSelf()) << "on the very first frame";
    EXPECT_TRUE(game.h.Log().ContainsError(clip)) << "the log says which video and why";
    EXPECT_TRUE(game.h.Log().Contains("going on to the home screen"));
    game.h.Step(3);
    EXPECT_EQ(game.Active(), "HomeScene");
    EXPECT_EQ(game.History(), (std::vector<std::string>{"HomeScene"}));
}

INSTANTIATE_TEST_SUITE_P(Intro, UnplayableIntro, ::testing::Values("missing", "damaged"));

}  // namespace
