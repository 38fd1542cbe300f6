// The engine core's frame loop and routines, on the headless backend.
//   Frame/1000 objects: one frame with 1,000 active objects of one component each (trivial Update);
//                       target 4 us a frame.
//   Routines/10000:     start 10,000 routines that wait one frame, and the frame that finishes them;
//                       target 2 us a routine (see the per_routine counter).
//   NestedRoutines/N:   N routines that each await a child routine of one frame (a child's end resumes
//                       its parent in the same frame).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "support/Harness.h"

namespace {

class Ticker : public engine::Component {
public:
    int ticks = 0;

protected:
    void Update() override { ++ticks; }
};

class RoutineHost : public engine::Component {};

engine::Routine WaitOneFrame(int* finished) {
    co_await engine::NextFrame{};
    ++*finished;
}

engine::Routine AwaitChild(int* finished) {
    co_await WaitOneFrame(finished);
    ++*finished;
}

void BM_Frame(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    engine::Harness h;
    std::vector<Ticker*> tickers;
    for (int i = 0; i < objects; ++i)
        tickers.push_back(engine::GameObject::Create("Object")->AddComponent<Ticker>());
    h.Step();  // the Start pass
    engine::Engine& e = h.GetEngine();
    for (auto _ : state) e.Step();
    if (tickers.front()->ticks != state.iterations() + 1 || tickers.back()->ticks != tickers.front()->ticks)
        state.SkipWithError("not every component was updated every frame");
    state.SetItemsProcessed(state.iterations() * objects);
}
BENCHMARK(BM_Frame)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_Routines(benchmark::State& state) {
    const int routines = static_cast<int>(state.range(0));
    engine::Harness h;
    auto* host = engine::GameObject::Create("Host")->AddComponent<RoutineHost>();
    h.Step();
    engine::Engine& e = h.GetEngine();
    int finished = 0;
    for (auto _ : state) {
        for (int i = 0; i < routines; ++i) host->StartRoutine(WaitOneFrame(&finished));
        e.Step();
    }
    if (finished != state.iterations() * routines || e.RoutineCount() != 0)
        state.SkipWithError("routines did not all finish after one frame");
    state.SetItemsProcessed(state.iterations() * routines);
    state.counters["per_routine"] =
        benchmark::Counter(static_cast<double>(state.iterations() * routines),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Routines)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_NestedRoutines(benchmark::State& state) {
    const int parents = static_cast<int>(state.range(0));
    engine::Harness h;
    auto* host = engine::GameObject::Create("Host")->AddComponent<RoutineHost>();
    h.Step();
    engine::Engine& e = h.GetEngine();
    int finished = 0;
    for (auto _ : state) {
        for (int i = 0; i < parents; ++i) host->StartRoutine(AwaitChild(&finished));
        e.Step();
    }
    if (finished != state.iterations() * parents * 2 || e.RoutineCount() != 0)
        state.SkipWithError("parents did not all finish in the frame their children did");
    state.SetItemsProcessed(state.iterations() * parents * 2);
    state.counters["per_routine"] =
        benchmark::Counter(static_cast<double>(state.iterations() * parents * 2),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_NestedRoutines)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
