// Sources play through the backend: every play is recorded with its clip's path and whether its source
// was muted; one-shots overlap; loops, stops, mutes; clips load by resource path.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "engine/Resources.h"
#include "engine/audio/AudioSource.h"
#include "support/Harness.h"

namespace engine {
namespace {

// Drives an AudioSource inside a Harness and checks the play records that h.Sounds() returns, not
// anything audible. The fixture's tests share one setup: SetUp builds a new scene with one source
// for each test, so the records start empty and their indexes follow the order of the play calls.
// The two tests outside the fixture need their own setup: one sets the source's fields while its
// scene is being built, the other writes sound files and points Resources at them for its loads.
class Sound : public ::testing::Test {
protected:
    void SetUp() override {
        h.BuildScene([&](Scene&) { source = GameObject::Create("Speaker")->AddComponent<AudioSource>(); });
    }
    Harness h;
    AudioSource* source = nullptr;
};

TEST_F(Sound, PlaysAreRecordedWithClipAndMute) {
    source->clip = AudioClip::Named("Sounds/right");
    source->volume = 0.5f;
    source->Play();
    // Muted only after the first play: each record keeps the mute state of its own call, so
    // plays[0] stays unmuted.
    source->mute = true;
    source->PlayOneShot(AudioClip::Named("Words/cat"), 0.5f);
    const auto& plays = h.Sounds();
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].clip, "Sounds/right");
    EXPECT_FALSE(plays[0].muted);
    EXPECT_FLOAT_EQ(plays[0].volume, 0.5f);
    EXPECT_EQ(plays[0].sourceId, source->GetInstanceID());
    EXPECT_EQ(plays[1].clip, "Words/cat");
    EXPECT_TRUE(plays[1].muted);
    // A one-shot's scale multiplies the source's volume: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(plays[1].volume, 0.25f);
    EXPECT_EQ(h.SoundCount("Sounds/right"), 1);
}

TEST_F(Sound, OneShotsOverlapAndStopEndsThemAll) {
    source->clip = AudioClip::Named("Music/theme");
    source->loop = true;
    source->Play();
    source->PlayOneShot(AudioClip::Named("Sounds/hint"));
    source->PlayOneShot(AudioClip::Named("Sounds/hint"));
    EXPECT_TRUE(h.Sounds()[0].loop);
    // The source's loop flag applies to Play alone; a one-shot from a looping source still plays
    // once.
    EXPECT_FALSE(h.Sounds()[1].loop);
    h.Step();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_TRUE(source->IsPlayingAnything());
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FALSE(source->IsPlayingAnything());
    // The records are a history of starts, so stopping removes none of them.
    EXPECT_EQ(h.SoundCount("Sounds/hint"), 2);
}

TEST_F(Sound, PlayRestartsAndDisablingStops) {
    source->clip = AudioClip::Named("Music/theme");
    source->loop = true;
    source->Play();
    source->Play();
    EXPECT_EQ(h.SoundCount("Music/theme"), 2);
    EXPECT_TRUE(source->IsPlaying());
    // No frame is stepped before the next check, so deactivation has to stop the sound at once.
    source->gameObject->SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    source->clip = nullptr;
    source->Play();  // nothing to play
    EXPECT_EQ(h.Sounds().size(), 2u);
}

TEST(AudioSourcePlayOnAwake, PlaysWhenItStarts) {
    Harness h;
    h.BuildScene([&](Scene&) {
        auto* s = GameObject::Create("Music")->AddComponent<AudioSource>();
        s->clip = AudioClip::Named("Music/theme");
        // Set after AddComponent has returned, so the automatic play has to wait until these
        // fields are in place.
        s->playOnAwake = true;
        s->mute = true;
        // Has a clip but leaves playOnAwake at its default; the single record expected below shows
        // that it stays silent.
        GameObject::Create("Quiet")->AddComponent<AudioSource>()->clip = AudioClip::Named("Sounds/back");
    });
    h.Step();
    ASSERT_EQ(h.Sounds().size(), 1u);
    EXPECT_EQ(h.Sounds()[0].clip, "Music/theme");
    EXPECT_TRUE(h.Sounds()[0].muted);
}

// Clips from a content folder of this test: a real WAV file of a known length, and a missing one.
TEST(AudioClipTest, LoadsByResourcePathWithItsLength) {
    auto dir = std::filesystem::temp_directory_path() / ("lexmora-clip-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Sounds");
    {
        // 0.5 s of 16-bit mono silence at 8000 Hz.
        std::ofstream out(dir / "Sounds" / "beep.wav", std::ios::binary);
        // One sample is 2 bytes, so 8000 * 2 = 16000 bytes a second, and 8000 data bytes last 0.5
        // s. The RIFF size is 36 + 8000 = 8036, leaving out the first 8 bytes of the file.
        uint32_t rate = 8000, byteRate = 16000, dataSize = 8000, riff = 36 + dataSize, fmtSize = 16;
        uint16_t pcm = 1, channels = 1, align = 2, bits = 16;
        out.write("RIFF", 4).write(reinterpret_cast<char*>(&riff), 4).write("WAVEfmt ", 8);
        out.write(reinterpret_cast<char*>(&fmtSize), 4).write(reinterpret_cast<char*>(&pcm), 2);
        out.write(reinterpret_cast<char*>(&channels), 2).write(reinterpret_cast<char*>(&rate), 4);
        out.write(reinterpret_cast<char*>(&byteRate), 4).write(reinterpret_cast<char*>(&align), 2);
        out.write(reinterpret_cast<char*>(&bits), 2).write("data", 4).write(reinterpret_cast<char*>(&dataSize), 4);
        std::vector<char> silence(dataSize, 0);
        out.write(silence.data(), silence.size());
        std::ofstream(dir / "Sounds" / "broken.wav") << "not a wave";
    }
    // The roots are shared by the whole process, so they are saved here and put back after the
    // loads.
    auto roots = Resources::Roots();
    Resources::SetRoots({dir});
    LogCapture log;
    auto clip = AudioClip::Load("Sounds/beep");
    auto again = AudioClip::Load("Sounds/beep");
    auto broken = AudioClip::Load("Sounds/broken");
    auto missing = AudioClip::Load("Sounds/none");
    auto outside = AudioClip::Load("../etc/passwd");
    // Restored and deleted before the assertions, because a failing ASSERT leaves the test at once
    // and would skip the cleanup.
    Resources::SetRoots(roots);
    std::filesystem::remove_all(dir);

    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name, "beep");
    EXPECT_EQ(clip->path, "Sounds/beep");
    EXPECT_NEAR(clip->length, 0.5f, 1e-4f);
    // A second load of the same path gives the same clip object, not an equal copy.
    EXPECT_EQ(again, clip);
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->length, 0) << "a damaged header gives no length, not a crash";
    EXPECT_EQ(missing, nullptr);
    EXPECT_EQ(outside, nullptr);
    EXPECT_TRUE(log.ContainsError("Sounds/none"));
}

}  // namespace
}  // namespace engine
