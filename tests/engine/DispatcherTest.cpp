// Actions queued from other threads run on the main thread at the start of the next frame.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/EngineTestSupport.h"
#include "engine/MainThreadDispatcher.h"
#include "engine/Time.h"

using engine::Harness;
using engine::MainThreadDispatcher;

namespace {

TEST(MainThreadDispatcher, ActionsFromAnotherThreadRunOnTheNextFrameOnTheMainThread) {
    Harness h;
    h.Step(3);
    const auto mainThread = std::this_thread::get_id();
    std::vector<int> order;
    std::vector<int64_t> frames;
    bool allOnMain = true;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i)
            MainThreadDispatcher::Enqueue([&, i] {
                order.push_back(i);
                frames.push_back(engine::Time::FrameCount());
                allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
            });
    });
    worker.join();
    EXPECT_TRUE(order.empty());
    h.Step();
    ASSERT_EQ(order.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(order[i], i);
    for (auto f : frames) EXPECT_EQ(f, 4);
    EXPECT_TRUE(allOnMain);
}

TEST(MainThreadDispatcher, ActionQueuedByAnActionWaitsForTheNextFrame) {
    Harness h;
    int64_t innerFrame = 0;
    MainThreadDispatcher::Enqueue(
        [&] { MainThreadDispatcher::Enqueue([&] { innerFrame = engine::Time::FrameCount(); }); });
    h.Step();
    EXPECT_EQ(innerFrame, 0);
    h.Step();
    EXPECT_EQ(innerFrame, 2);
}

TEST(MainThreadDispatcher, ThrowingActionIsLoggedAndTheRestRun) {
    Harness h;
    bool after = false;
    MainThreadDispatcher::Enqueue([] { throw std::runtime_error("queued action failed"); });
    MainThreadDispatcher::Enqueue([&] { after = true; });
    h.Step();
    EXPECT_TRUE(h.Log().ContainsError("queued action failed"));
    EXPECT_TRUE(after);
}

TEST(MainThreadDispatcher, ManyThreadsAtOnceLoseNothing) {
    Harness h;
    std::atomic<int> queued{0};
    int ran = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 500; ++i) {
                MainThreadDispatcher::Enqueue([&] { ++ran; });
                ++queued;
            }
        });
    for (int i = 0; i < 5; ++i) h.Step();  // draining while they queue
    for (auto& t : threads) t.join();
    h.Step();
    EXPECT_EQ(ran, 4000);
    EXPECT_EQ(queued.load(), 4000);
}

}  // namespace
