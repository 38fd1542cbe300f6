// An entity's sounds: the same clip is not restarted while it plays unless forced; another clip stops
// the first.
#include <gtest/gtest.h>

#include "InteractionTestSupport.h"
#include "engine/audio/AudioClip.h"

namespace interactiontest {
namespace {

using engine::Harness;

class Speaker : public TestEntity {
public:
    using TestEntity::TestEntity;
    void Play(const std::shared_ptr<engine::AudioClip>& clip, bool force) { PlaySound(clip, force); }
    void Stop() { StopSound(); }
};

TEST(EntitySound, TheSameClipIsNotRestartedWhilePlayingUnlessForced) {
    Harness h;
    Speaker* s = nullptr;
    h.BuildScene([&](engine::Scene&) {
        Area a = MakeArea();
        s = Make<Speaker>("Speaker", a.root, {}, {1, 1});
    });
    auto right = engine::AudioClip::Load("Sounds/right");
    auto wrong = engine::AudioClip::Load("Sounds/wrong");
    ASSERT_TRUE(right && wrong);
    s->Play(right, false);
    s->Play(right, false);
    EXPECT_EQ(h.SoundCount("Sounds/right"), 1);
    s->Play(right, true);
    EXPECT_EQ(h.SoundCount("Sounds/right"), 2);
    s->Play(wrong, false);
    EXPECT_EQ(h.SoundCount("Sounds/wrong"), 1);
    EXPECT_TRUE(s->audioSource->IsPlaying());
    s->Stop();
    EXPECT_FALSE(s->audioSource->IsPlaying());
    s->Play(wrong, false);
    EXPECT_EQ(h.SoundCount("Sounds/wrong"), 2) << "stopped, so played again";
    s->Play(nullptr, true);
    EXPECT_EQ(h.Sounds().size(), 4u);
}

}  // namespace
}  // namespace interactiontest
