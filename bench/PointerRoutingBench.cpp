// The touch framework's pointer router on a busy touch area: a press, a drag and a release dispatched
// over 150 touch colliders, three of them stacked under the finger. Counts the heap allocations each
// event makes (the router's own work: objects here take the pointer without doing anything else).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/Selectable.h"
#include "interaction/entities/IObject.h"
#include "interaction/systems/IInputSystem.h"
#include "interaction/systems/InteractiveSystem.h"
#include "support/Harness.h"

namespace {

// Allocations counted while `counting` is set (the benchmark's own thread only runs then).
std::atomic<bool> counting{false};
std::atomic<long long> allocations{0};

}  // namespace

void* operator new(std::size_t size) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// Takes the pointer that presses it and keeps it, and nothing more.
class Holder : public IObject {
public:
    int pointer = IEntity::EMPTY;
    void Init() override {}
    IObject* OnPointerDown(engine::Vector2, int id) override {
        if (pointer != IEntity::EMPTY) return nullptr;
        pointer = id;
        return this;
    }
    IObject* OnPointerDrag(engine::Vector2, int id) override { return id == pointer ? this : nullptr; }
    IObject* OnPointerUp(engine::Vector2, int id) override {
        if (id != pointer) return nullptr;
        pointer = IEntity::EMPTY;
        return this;
    }
};

// Target: no allocation per event.
void BM_PointerRouting_PressDragRelease150Colliders(benchmark::State& state) {
    engine::Harness h;
    InteractiveSystem* system = nullptr;
    h.BuildScene([&](engine::Scene&) {
        engine::GameObject* root = engine::GameObject::Create("Area");
        root->AddComponent<engine::BoxCollider2D>()->size = {40, 40};
        system = root->AddComponent<InteractiveSystem>();
        engine::GameObject* cam = engine::GameObject::Create("AreaCamera", root);
        cam->tag = "MainCamera";
        cam->transform->localPosition = {0, 0, -50};
        cam->AddComponent<engine::Camera>()->orthographicSize = 5;
        for (int i = 0; i < 150; ++i) {
            engine::GameObject* g = engine::GameObject::Create("Object" + std::to_string(i), root);
            // Three stacked at the origin, the rest in rows around it.
            g->transform->localPosition = i < 3 ? engine::Vector3{0, 0, -1.f * i}
                                                : engine::Vector3{-6.f + (i % 12), -6.f + (i / 12), 0};
            g->AddComponent<engine::BoxCollider2D>()->size = {0.8f, 0.8f};
            g->AddComponent<Holder>();
        }
    });
    h.Step();
    IInputSystem* router = system->iInputSystem.get();
    engine::PointerEventData at;
    at.pointerId = 0;
    at.position = h.WorldToScreen({0, 0, 0});
    engine::PointerEventData moved = at;
    moved.position = h.WorldToScreen({0.2f, 0.1f, 0});
    long long events = 0;
    allocations = 0;
    for (auto _ : state) {
        counting = true;
        IObject* down = router->OnPointerDown(at);
        IObject* drag = router->OnDrag(moved);
        IObject* up = router->OnPointerUp(moved);
        counting = false;
        events += 3;
        benchmark::DoNotOptimize(down);
        if (!down || drag != down || up != down) state.SkipWithError("the stacked object did not keep the pointer");
    }
    state.counters["allocs_per_event"] = static_cast<double>(allocations) / static_cast<double>(events ? events : 1);
}
BENCHMARK(BM_PointerRouting_PressDragRelease150Colliders);

}  // namespace
