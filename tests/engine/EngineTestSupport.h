#pragma once
// Helpers for the engine core tests: a journal of life-cycle calls, a probe component that writes to it
// (with hooks to act from inside a callback), and a sentinel whose destructor shows that a coroutine frame
// has been destroyed.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "support/Harness.h"
#include "support/Journal.h"

namespace enginetest {

using Journal = testsupport::Journal;

// Records "<label>.<callback>" for every life-cycle call; a hook, when set, runs after the record.
class Probe : public engine::Component {
public:
    ENGINE_CLONEABLE(Probe)
    using Hook = std::function<void(Probe&)>;

    Probe(std::string label, Journal* journal) : label(std::move(label)), journal(journal) {}
    Probe(const Probe&) = default;

    std::string label;
    Journal* journal;
    int setting = 0;  // a field a scene builder sets
    Hook onAwake, onEnable, onStart, onUpdate, onLateUpdate, onDisable, onDestroy, onPause;

protected:
    void Awake() override { Note("Awake", onAwake); }
    void OnEnable() override { Note("OnEnable", onEnable); }
    void Start() override { Note("Start", onStart); }
    void Update() override { Note("Update", onUpdate); }
    void LateUpdate() override { Note("LateUpdate", onLateUpdate); }
    void OnDisable() override { Note("OnDisable", onDisable); }
    void OnDestroy() override { Note("OnDestroy", onDestroy); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume", onPause); }

private:
    void Note(const char* what, const Hook& hook) {
        if (journal) journal->Add(label + "." + what);
        // A copy, so that a hook may clear or replace itself while it runs.
        if (Hook run = hook) run(*this);
    }
};

// A component that does nothing; routines need an owner.
class Host : public engine::Component {};

// Writes to a journal when destroyed: held in a coroutine frame, it shows when the frame went.
struct Mark {
    Journal* journal;
    std::string what;
    Mark(Journal* j, std::string w) : journal(j), what(std::move(w)) {}
    Mark(const Mark&) = delete;
    Mark& operator=(const Mark&) = delete;
    ~Mark() { journal->Add(what); }
};

// Sets *flag when destroyed: held in a coroutine frame, it shows the frame has gone.
struct Sentinel {
    bool* flag;
    explicit Sentinel(bool* f) : flag(f) {}
    Sentinel(const Sentinel&) = delete;
    Sentinel& operator=(const Sentinel&) = delete;
    ~Sentinel() {
        if (flag) *flag = true;
    }
};

inline Probe* AddProbe(engine::GameObject* g, const std::string& label, Journal& j) {
    return g->AddComponent<Probe>(label, &j);
}

}  // namespace enginetest
