// Routines: the waits they await, when they resume on the frame clock, and how they stop with their owner.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "engine/EngineTestSupport.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Time.h"

using engine::GameObject;
using engine::Harness;
using engine::NextFrame;
using engine::Routine;
using engine::RoutineHandle;
using engine::Time;
using engine::WaitForSeconds;
using engine::WaitUntil;
using enginetest::AddProbe;
using enginetest::Host;
using enginetest::Journal;
using enginetest::Mark;
using enginetest::Probe;
using enginetest::Sentinel;
using Calls = std::vector<std::string>;

namespace {

std::string At(const std::string& what) {
    return what + "@" + std::to_string(Time::FrameCount());
}

Routine Forever(int* resumes, bool* frameGone) {
    Sentinel local(frameGone);
    for (;;) {
        ++*resumes;
        co_await NextFrame{};
    }
}

Routine Ticks(Journal* j, std::string name, int frames) {
    j->Add(At(name + " begin"));
    for (int i = 0; i < frames; ++i) co_await NextFrame{};
    j->Add(At(name + " end"));
}

Routine Parent(Journal* j, int childFrames) {
    j->Add(At("parent begin"));
    co_await Ticks(j, "child", childFrames);
    j->Add(At("parent after"));
}

Routine AwaitHandle(Journal* j, RoutineHandle other) {
    j->Add(At("waiter begin"));
    co_await other;
    j->Add(At("waiter after"));
}

struct SecondsResult {
    int64_t startFrame = 0, startNanos = 0, resumeFrame = 0, resumeNanos = 0;
    double startSeconds = 0, resumeSeconds = 0;
};

Routine WaitSeconds(double seconds, SecondsResult* r) {
    r->startFrame = Time::FrameCount();
    r->startNanos = Time::TimeNanos();
    r->startSeconds = Time::TimeSinceStart();
    co_await WaitForSeconds{seconds};
    r->resumeFrame = Time::FrameCount();
    r->resumeNanos = Time::TimeNanos();
    r->resumeSeconds = Time::TimeSinceStart();
}

Routine Until(Journal* j, const bool* flag) {
    co_await WaitUntil{[flag] { return *flag; }};
    j->Add(At("until"));
}

Routine Throws(bool* frameGone) {
    Sentinel local(frameGone);
    co_await NextFrame{};
    throw std::runtime_error("the routine went wrong");
}

Routine Holds(std::shared_ptr<int> token, bool* ran) {
    *ran = true;
    co_await NextFrame{};
    ++*token;
}

// A host object and component for a routine, made between frames.
struct Owner {
    GameObject* object;
    Host* host;
    explicit Owner(const std::string& name = "Owner")
        : object(GameObject::Create(name)), host(object->AddComponent<Host>()) {}
};

// A probe whose Update records the frame clock of every frame.
std::map<int64_t, int64_t>* RecordFrameClock(Journal& j, std::map<int64_t, int64_t>& clock) {
    Probe* p = AddProbe(GameObject::Create("Clock"), "Clock", j);
    p->journal = nullptr;
    p->onUpdate = [&clock](Probe&) { clock[Time::FrameCount()] = Time::TimeNanos(); };
    return &clock;
}

// --- Stopping ------------------------------------------------------------------------------------------

enum class StopBy { StopRoutine, StopAllRoutines, DestroyObject, DestroyComponent, Deactivate };

struct StopCase {
    const char* name;
    StopBy by;
};

class RoutineStops : public ::testing::TestWithParam<StopCase> {};

TEST_P(RoutineStops, NoMoreResumptionAndTheFrameIsDestroyed) {
    Harness h;
    Owner o;
    int resumes = 0;
    bool frameGone = false;
    RoutineHandle handle = o.host->StartRoutine(Forever(&resumes, &frameGone));
    EXPECT_EQ(resumes, 1);  // ran at once up to its first wait
    h.Step(2);
    EXPECT_EQ(resumes, 3);

    switch (GetParam().by) {
        case StopBy::StopRoutine:
            o.host->StopRoutine(handle);
            break;
        case StopBy::StopAllRoutines:
            o.host->StopAllRoutines();
            break;
        case StopBy::DestroyObject:
            engine::Destroy(o.object);
            break;
        case StopBy::DestroyComponent:
            engine::Destroy(o.host);
            break;
        case StopBy::Deactivate:
            o.object->SetActive(false);
            break;
    }
    h.Step();  // the destroyed owner goes at the end of this frame, without resuming in it
    EXPECT_EQ(resumes, 3);
    EXPECT_TRUE(frameGone);
    EXPECT_TRUE(handle.IsDone());
    EXPECT_EQ(h.GetEngine().RoutineCount(), 0u);
    if (GetParam().by == StopBy::Deactivate) o.object->SetActive(true);
    h.Step(3);
    EXPECT_EQ(resumes, 3);
}

INSTANTIATE_TEST_SUITE_P(Cases, RoutineStops,
                         ::testing::Values(StopCase{"StopRoutine", StopBy::StopRoutine},
                                           StopCase{"StopAllRoutines", StopBy::StopAllRoutines},
                                           StopCase{"DestroyObject", StopBy::DestroyObject},
                                           StopCase{"DestroyComponent", StopBy::DestroyComponent},
                                           StopCase{"Deactivate", StopBy::Deactivate}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Children stop with their parent --------------------------------------------------------------------

// Three routines, each awaiting the next; the innermost reads its ancestors' locals through reference
// parameters every frame, which is only sound while their frames live.
struct Chain {
    Journal journal;
    int leafReads = 0;
    std::function<void()> inLeaf;  // runs on every resumption of the leaf, after its reads
};

Routine Leaf(const std::string& top, const std::string& middle, Chain* c) {
    Mark mark(&c->journal, "leaf gone");
    for (;;) {
        if (top != "top" || middle != "middle") c->journal.Add("leaf read a dead frame");
        ++c->leafReads;
        if (auto f = c->inLeaf) f();
        co_await NextFrame{};
    }
}

Routine Middle(const std::string& top, Chain* c) {
    std::string middle = "middle";
    Mark mark(&c->journal, "middle gone");
    co_await Leaf(top, middle, c);
    c->journal.Add("middle resumed");
}

Routine Top(Chain* c) {
    std::string top = "top";
    Mark mark(&c->journal, "top gone");
    co_await Middle(top, c);
    c->journal.Add("top resumed");
}

enum class ChainStop {
    StopRoutine,
    StopAllRoutines,
    DestroyObject,
    DestroyComponent,
    Deactivate,
    FromTheLeaf,
    EngineEnd
};

struct ChainCase {
    const char* name;
    ChainStop by;
    int readsAfter;  // leaf reads once everything has gone
};

class ChildRoutinesStop : public ::testing::TestWithParam<ChainCase> {};

TEST_P(ChildRoutinesStop, WithTheirParentInnermostFirst) {
    const auto tc = GetParam();
    Chain c;  // outlives the harness: the frames write to it as they go
    {
        Harness h;
        Owner o;
        RoutineHandle top = o.host->StartRoutine(Top(&c));
        h.Step(2);
        ASSERT_EQ(c.leafReads, 3);
        switch (tc.by) {
            case ChainStop::StopRoutine:
                o.host->StopRoutine(top);
                break;
            case ChainStop::StopAllRoutines:
                o.host->StopAllRoutines();
                break;
            case ChainStop::DestroyObject:
                engine::Destroy(o.object);
                break;
            case ChainStop::DestroyComponent:
                engine::Destroy(o.host);
                break;
            case ChainStop::Deactivate:
                o.object->SetActive(false);
                break;
            case ChainStop::FromTheLeaf:
                // Stopped while the leaf runs: everything goes when the leaf reaches its next wait.
                c.inLeaf = [&] {
                    c.inLeaf = nullptr;
                    o.host->StopRoutine(top);
                    c.journal.Add("stop asked");
                };
                break;
            case ChainStop::EngineEnd:
                break;
        }
        if (tc.by != ChainStop::EngineEnd) {
            h.Step(3);
            EXPECT_TRUE(top.IsDone());
            EXPECT_EQ(h.GetEngine().RoutineCount(), 0u);
        }
    }
    Calls expected = {"leaf gone", "middle gone", "top gone"};
    if (tc.by == ChainStop::FromTheLeaf) expected.insert(expected.begin(), "stop asked");
    EXPECT_EQ(c.journal.Take(), expected);
    EXPECT_EQ(c.leafReads, tc.readsAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, ChildRoutinesStop,
                         ::testing::Values(ChainCase{"StopRoutine", ChainStop::StopRoutine, 3},
                                           ChainCase{"StopAllRoutines", ChainStop::StopAllRoutines, 3},
                                           ChainCase{"DestroyObject", ChainStop::DestroyObject, 3},
                                           ChainCase{"DestroyComponent", ChainStop::DestroyComponent, 3},
                                           ChainCase{"Deactivate", ChainStop::Deactivate, 3},
                                           ChainCase{"FromTheLeaf", ChainStop::FromTheLeaf, 4},
                                           ChainCase{"EngineEnd", ChainStop::EngineEnd, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// A routine awaited through its handle was started on its own: it keeps running when its waiter stops.
TEST(Routine, StoppingAWaiterLeavesARoutineAwaitedByHandleRunning) {
    Harness h;
    Owner o;
    Owner other("Other");
    Journal j;
    h.Step();
    RoutineHandle worker = other.host->StartRoutine(Ticks(&j, "worker", 3));
    RoutineHandle waiter = o.host->StartRoutine(AwaitHandle(&j, worker));
    j.Take();
    o.host->StopRoutine(waiter);
    EXPECT_TRUE(waiter.IsDone());
    EXPECT_FALSE(worker.IsDone());
    h.Step(3);
    EXPECT_EQ(j.Take(), Calls{"worker end@4"});
    EXPECT_TRUE(worker.IsDone());
}

TEST(Routine, DeactivationStopsTheRoutineAtOnce) {
    Harness h;
    Owner o;
    int resumes = 0;
    bool frameGone = false;
    o.host->StartRoutine(Forever(&resumes, &frameGone));
    o.object->SetActive(false);
    EXPECT_TRUE(frameGone);
}

TEST(Routine, RoutineOfAParentDestroyedObjectStops) {
    Harness h;
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child", parent);
    int resumes = 0;
    bool frameGone = false;
    child->AddComponent<Host>()->StartRoutine(Forever(&resumes, &frameGone));
    engine::Destroy(parent);
    h.Step();
    EXPECT_EQ(resumes, 1);
    EXPECT_TRUE(frameGone);
}

TEST(Routine, StartingOnAnInactiveObjectLogsAnErrorAndRunsNothing) {
    Harness h;
    Owner o;
    o.object->SetActive(false);
    auto token = std::make_shared<int>(0);
    bool ran = false;
    RoutineHandle handle = o.host->StartRoutine(Holds(token, &ran));
    EXPECT_TRUE(h.Log().ContainsError("routine"));
    EXPECT_FALSE(ran);
    EXPECT_TRUE(handle.IsDone());
    EXPECT_EQ(token.use_count(), 1);  // the coroutine frame, holding a copy, is gone
    h.Step();
    EXPECT_EQ(*token, 0);
}

// --- Waits ---------------------------------------------------------------------------------------------

struct SecondsCase {
    double seconds;
    int framesBefore;  // frames run before the routine starts (from an Update)
};

class WaitForSecondsTiming : public ::testing::TestWithParam<SecondsCase> {};

// Resumes on the first frame whose clock has reached the start plus the wait, and never in the frame it
// started in.
TEST_P(WaitForSecondsTiming, ResumesOnTheFirstFrameThatReachedIt) {
    const auto tc = GetParam();
    Journal j;
    Harness h;
    std::map<int64_t, int64_t> clock;
    RecordFrameClock(j, clock);
    Owner o;
    h.Step(tc.framesBefore);
    SecondsResult r;
    Probe* starter = AddProbe(GameObject::Create("Starter"), "Starter", j);
    starter->onUpdate = [&](Probe& p) {
        p.onUpdate = nullptr;
        o.host->StartRoutine(WaitSeconds(tc.seconds, &r));
    };
    ASSERT_TRUE(h.StepUntil([&] { return r.resumeFrame != 0; },
                            static_cast<int>(std::max(tc.seconds, 0.0) * 60) + 10));

    // The clock counts whole nanoseconds: "reached" allows for its rounding.
    const double slack = 1e-6;
    const double target = r.startSeconds + tc.seconds;
    EXPECT_GT(r.resumeFrame, r.startFrame);
    EXPECT_EQ(r.resumeNanos, clock.at(r.resumeFrame));
    EXPECT_GE(r.resumeSeconds, target - slack);
    if (r.resumeFrame - 1 > r.startFrame) {
        EXPECT_LT(clock.at(r.resumeFrame - 1) / 1e9, target - slack);
    } else {
        EXPECT_EQ(r.resumeFrame, r.startFrame + 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, WaitForSecondsTiming,
                         ::testing::Values(SecondsCase{0, 0}, SecondsCase{0, 5}, SecondsCase{-1, 2},
                                           SecondsCase{1.0 / 60, 0}, SecondsCase{0.01, 3},
                                           SecondsCase{1.1, 0}, SecondsCase{1.1, 7}, SecondsCase{2.5, 1},
                                           SecondsCase{0.5, 13}));

// A wait of a whole number of 60 Hz frames lasts exactly that many frames, wherever it starts.
class WaitForFrameMultiples : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(WaitForFrameMultiples, LastsThatManyFrames) {
    auto [frames, framesBefore] = GetParam();
    Harness h;
    Owner o;
    h.Step(framesBefore);
    SecondsResult r;
    o.host->StartRoutine(WaitSeconds(frames / 60.0, &r));
    ASSERT_TRUE(h.StepUntil([&] { return r.resumeFrame != 0; }, frames + 10));
    EXPECT_EQ(r.resumeFrame - r.startFrame, frames);
}

INSTANTIATE_TEST_SUITE_P(Cases, WaitForFrameMultiples,
                         ::testing::Combine(::testing::Values(1, 2, 4, 5, 66), ::testing::Values(1, 2, 3)));

TEST(Routine, WaitOfOneAndATenthSecondsResumesOnFrameSixtySixAfterTheStart) {
    Harness h;
    Owner o;
    h.Step();
    SecondsResult r;
    o.host->StartRoutine(WaitSeconds(1.1, &r));  // between frames: the clock of frame 1 (0 s)
    h.StepUntil([&] { return r.resumeFrame != 0; }, 200);
    EXPECT_EQ(r.resumeFrame, r.startFrame + 66);
}

TEST(Routine, NextFrameResumesOnEachFollowingFrame) {
    Harness h;
    Owner o;
    Journal j;
    h.Step();
    o.host->StartRoutine(Ticks(&j, "ticks", 3));
    EXPECT_EQ(j.Take(), Calls{"ticks begin@1"});
    h.Step(2);
    EXPECT_EQ(j.Take(), Calls{});
    h.Step();
    EXPECT_EQ(j.Take(), Calls{"ticks end@4"});
}

TEST(Routine, WaitUntilResumesOnTheFrameAfterTheConditionHolds) {
    Harness h;
    Owner o;
    Journal j;
    bool flag = false;
    h.Step();
    o.host->StartRoutine(Until(&j, &flag));
    h.Step(3);
    EXPECT_EQ(j.Take(), Calls{});
    flag = true;
    h.Step();
    EXPECT_EQ(j.Take(), Calls{"until@5"});

    // A condition that already holds does not wait.
    o.host->StartRoutine(Until(&j, &flag));
    EXPECT_EQ(j.Take(), Calls{"until@5"});
}

// --- Awaiting other routines and operations -----------------------------------------------------------

TEST(Routine, ChildRunsAtOnceAndTheParentResumesWhenItFinishes) {
    Harness h;
    Owner o;
    Journal j;
    h.Step();
    o.host->StartRoutine(Parent(&j, 2));
    EXPECT_EQ(j.Take(), (Calls{"parent begin@1", "child begin@1"}));
    h.Step(3);
    EXPECT_EQ(j.Take(), (Calls{"child end@3", "parent after@3"}));
}

TEST(Routine, ChildThatFinishesAtOnceDoesNotPauseTheParent) {
    Harness h;
    Owner o;
    Journal j;
    h.Step();
    o.host->StartRoutine(Parent(&j, 0));
    EXPECT_EQ(j.Take(), (Calls{"parent begin@1", "child begin@1", "child end@1", "parent after@1"}));
}

TEST(Routine, NestedChildrenResumeTheirParentsInTheFrameTheyFinish) {
    Harness h;
    Owner o;
    Journal j;
    h.Step();
    struct Nest {
        static Routine Outer(Journal* j) {
            co_await Parent(j, 1);
            j->Add(At("outer after"));
        }
    };
    o.host->StartRoutine(Nest::Outer(&j));
    j.Take();
    h.Step();
    EXPECT_EQ(j.Take(), (Calls{"child end@2", "parent after@2", "outer after@2"}));
}

TEST(Routine, AwaitingAHandleResumesWhenThatRoutineHasFinished) {
    Harness h;
    Owner o;
    Owner other("Other");
    Journal j;
    h.Step();
    RoutineHandle worker = other.host->StartRoutine(Ticks(&j, "worker", 2));
    o.host->StartRoutine(AwaitHandle(&j, worker));
    EXPECT_EQ(j.Take(), (Calls{"worker begin@1", "waiter begin@1"}));
    h.Step(3);
    EXPECT_EQ(j.Take(), (Calls{"worker end@3", "waiter after@3"}));

    // A finished routine's handle does not wait.
    o.host->StartRoutine(AwaitHandle(&j, worker));
    EXPECT_EQ(j.Take(), (Calls{"waiter begin@4", "waiter after@4"}));
}

Routine LoadAdditive(Journal* j, std::string scene) {
    auto op = engine::SceneManager::LoadSceneAsync(scene, engine::LoadSceneMode::Additive);
    j->Add(At(op->isDone() ? "done at once" : "loading"));
    co_await op;
    bool there = op->succeeded() && engine::SceneManager::GetSceneByName(scene) && GameObject::Find("Loaded");
    j->Add(At(there ? "loaded" : "not loaded"));
}

TEST(Routine, AwaitingASceneLoadResumesOnceTheSceneIsThere) {
    Journal j;
    Harness h;
    engine::SceneManager::RegisterScene("RoutineAwaitsThis",
                                        [](engine::Scene&) { GameObject::Create("Loaded"); });
    Owner o;
    h.Step();
    o.host->StartRoutine(LoadAdditive(&j, "RoutineAwaitsThis"));
    EXPECT_EQ(j.Take(), Calls{"loading@1"});
    ASSERT_TRUE(h.StepUntil([&] { return !j.calls.empty(); }, 10));
    Calls calls = j.Take();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].substr(0, 7), "loaded@");
}

// --- Failures --------------------------------------------------------------------------------------------

TEST(Routine, ExceptionIsLoggedAndEndsOnlyThatRoutine) {
    bool throwerGone = false, otherGone = false;  // the other routine still runs when the harness goes
    int otherResumes = 0;
    Harness h;
    Owner o;
    o.host->StartRoutine(Throws(&throwerGone));
    o.host->StartRoutine(Forever(&otherResumes, &otherGone));
    h.Step();
    EXPECT_TRUE(h.Log().ContainsError("the routine went wrong"));
    EXPECT_TRUE(throwerGone);
    h.Step(2);
    EXPECT_EQ(otherResumes, 4);
    EXPECT_FALSE(otherGone);
    EXPECT_EQ(h.GetEngine().RoutineCount(), 1u);
}

TEST(Routine, StopFromInsideTheRoutineEndsItAtItsNextWait) {
    Harness h;
    Owner o;
    struct Self {
        static Routine Stopper(Host* host, RoutineHandle* self, int* resumes) {
            for (;;) {
                ++*resumes;
                if (*resumes == 2) host->StopRoutine(*self);
                co_await NextFrame{};
            }
        }
    };
    int resumes = 0;
    RoutineHandle handle;
    handle = o.host->StartRoutine(Self::Stopper(o.host, &handle, &resumes));
    h.Step(4);
    EXPECT_EQ(resumes, 2);
    EXPECT_TRUE(handle.IsDone());
}

}  // namespace
