// Actions queued from other threads run on the main thread at the start of the next frame, on the queue of
// the engine that is running.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/EngineTestSupport.h"
#include "engine/MainThreadDispatcher.h"
#include "engine/Time.h"

using engine::GameObject;
using engine::Harness;
using engine::MainThreadDispatcher;
using enginetest::AddProbe;
using enginetest::Journal;
using enginetest::Probe;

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
    MainThreadDispatcher::Enqueue([] { throw 7; });
    MainThreadDispatcher::Enqueue([&] { after = true; });
    h.Step();
    EXPECT_TRUE(h.Log().ContainsError("queued action failed"));
    EXPECT_TRUE(h.Log().ContainsError("unknown"));
    EXPECT_TRUE(after);
}

// Producers queue while the main thread drains: each one waits, half-way, until the main thread has
// delivered one of its actions. Every action arrives once, on the main thread, in its producer's order.
TEST(MainThreadDispatcher, ProducersRunningWhileTheMainThreadDrainsLoseAndReorderNothing) {
    constexpr int kProducers = 8, kEach = 500;
    Harness h;
    const auto mainThread = std::this_thread::get_id();
    std::vector<std::vector<int>> delivered(kProducers);  // main thread only
    std::atomic<int> firstDelivered[kProducers] = {};
    std::atomic<int> waitedInVain{0};
    bool allOnMain = true;
    std::vector<std::thread> producers;
    for (int t = 0; t < kProducers; ++t)
        producers.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                MainThreadDispatcher::Enqueue([&, t, i] {
                    delivered[t].push_back(i);
                    allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
                    firstDelivered[t] = 1;
                });
                if (i == kEach / 2) {
                    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
                    while (!firstDelivered[t] && std::chrono::steady_clock::now() < deadline)
                        std::this_thread::yield();
                    if (!firstDelivered[t]) ++waitedInVain;
                }
            }
        });
    auto complete = [&] {
        for (auto& d : delivered)
            if (d.size() < kEach) return false;
        return true;
    };
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int frames = 0;
    while (!complete() && std::chrono::steady_clock::now() < deadline) {
        h.Step();
        ++frames;
    }
    for (auto& p : producers) p.join();
    h.Step();  // anything left over would show here

    EXPECT_EQ(waitedInVain.load(), 0);
    EXPECT_GT(frames, 1);
    std::vector<int> expected(kEach);
    for (int i = 0; i < kEach; ++i) expected[i] = i;
    for (int t = 0; t < kProducers; ++t) EXPECT_EQ(delivered[t], expected) << "producer " << t;
    EXPECT_TRUE(allOnMain);
    EXPECT_EQ(MainThreadDispatcher::Pending(), 0u);
}

// The queue belongs to the engine: with none running an action is dropped with a log entry; what is queued
// when the engine ends runs once then, and what its objects queue as they go is dropped with it.
TEST(MainThreadDispatcher, WithoutAnEngineAnActionIsDroppedWithALogEntry) {
    engine::LogCapture log;
    bool ran = false;
    MainThreadDispatcher::Enqueue([&] { ran = true; });
    EXPECT_TRUE(log.Contains("no engine"));
    EXPECT_EQ(MainThreadDispatcher::Pending(), 0u);
    Harness h;
    h.Step(2);
    EXPECT_FALSE(ran);
}

TEST(MainThreadDispatcher, TheEnginesEndRunsWhatIsQueuedOnceAndDropsWhatItsObjectsQueueAsTheyGo) {
    Journal j;
    int pendingRan = 0, lateRan = 0;
    bool objectAliveForPending = false;
    {
        Harness h;
        Probe* p = AddProbe(GameObject::Create("Goes"), "Goes", j);
        engine::Ref<Probe> ref = p;
        p->onDestroy = [&](Probe&) { MainThreadDispatcher::Enqueue([&] { ++lateRan; }); };
        h.Step();
        MainThreadDispatcher::Enqueue([&, ref] {
            ++pendingRan;
            objectAliveForPending = static_cast<bool>(ref);
        });
    }
    EXPECT_EQ(pendingRan, 1);
    EXPECT_TRUE(objectAliveForPending);
    EXPECT_EQ(lateRan, 0);
    Harness next;
    next.Step(2);
    EXPECT_EQ(pendingRan, 1);
    EXPECT_EQ(lateRan, 0);
}

}  // namespace
