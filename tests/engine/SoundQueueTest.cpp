// The queue between a video's sound decoder and the audio output: samples in order across the ring's
// wrap, the oldest dropped when nobody reads, nothing handed out while paused, finished once drained.
#include <gtest/gtest.h>

#include <vector>

#include "engine/video/SoundQueue.h"

namespace engine {
namespace {

// Stereo sample frames numbered from first: (first, -first), (first + 1, -first - 1), ...
std::vector<int16_t> Frames(int first, int count) {
    std::vector<int16_t> v;
    for (int i = 0; i < count; ++i) v.insert(v.end(), {int16_t(first + i), int16_t(-(first + i))});
    return v;
}

std::vector<int16_t> ReadAll(SoundQueue& q, size_t frames) {
    std::vector<int16_t> out(frames * 2, 99);
    out.resize(q.Read(out.data(), frames) * 2);
    return out;
}

TEST(SoundQueue, KeepsOrderAcrossTheWrapAndDropsTheOldestWhenFull) {
    SoundQueue q(2, 4);
    auto a = Frames(1, 3);
    q.Push(a.data(), 3);
    EXPECT_EQ(ReadAll(q, 2), Frames(1, 2));
    auto b = Frames(4, 3);
    q.Push(b.data(), 3);  // wraps around the end of the ring
    EXPECT_EQ(q.Buffered(), 4u);
    EXPECT_EQ(ReadAll(q, 10), Frames(3, 4));
    EXPECT_EQ(q.Dropped(), 0u);

    // Nobody reads: the newest four are kept.
    auto c = Frames(10, 3), d = Frames(13, 3);
    q.Push(c.data(), 3);
    q.Push(d.data(), 3);
    EXPECT_EQ(q.Dropped(), 2u);
    auto e = Frames(20, 9);  // more than it holds at all
    q.Push(e.data(), 9);
    EXPECT_EQ(q.Dropped(), 2u + 4u + 5u);
    EXPECT_EQ(ReadAll(q, 10), Frames(25, 4));
}

TEST(SoundQueue, HandsOutNothingWhilePausedAndFinishesOnceDrained) {
    SoundQueue q(2, 8);
    auto a = Frames(1, 5);
    q.Push(a.data(), 5);
    q.SetPaused(true);
    EXPECT_TRUE(ReadAll(q, 5).empty());
    EXPECT_EQ(q.Buffered(), 5u);
    q.SetPaused(false);
    q.End();
    q.Push(a.data(), 5);  // after the end: not taken
    EXPECT_FALSE(q.Finished());
    EXPECT_EQ(ReadAll(q, 3), Frames(1, 3));
    EXPECT_EQ(ReadAll(q, 3), Frames(4, 2));
    EXPECT_TRUE(q.Finished());
}

}  // namespace
}  // namespace engine
