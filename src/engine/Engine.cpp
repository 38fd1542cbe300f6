#include "engine/Engine.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <typeinfo>

#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Graphics.h"
#include "engine/Log.h"
#include "engine/MainThreadDispatcher.h"
#include "engine/PlayerPrefs.h"

namespace engine {

Engine* Engine::current_ = nullptr;

namespace {
constexpr int64_t kMaxDeltaNanos = 100'000'000;  // a stalled frame counts as 0.1 s
// Frame times and waits are rounded to whole nanoseconds; a time within this of its target has reached it
// (so a wait of n/60 s lasts exactly n frames of a 60 Hz clock).
constexpr int64_t kClockSlackNanos = 1'000;
constexpr const char* kKeptSceneName = "DontDestroyOnLoad";
}  // namespace

struct Engine::RoutineEntry {
    Routine::Handle handle;
    Component* owner = nullptr;
    std::shared_ptr<detail::Life> ownerLife;
    std::shared_ptr<detail::RoutineState> state;
    bool running = false;
    bool stopRequested = false;
};

Engine& Engine::Get() {
    if (!current_) throw std::logic_error("no engine is running");
    return *current_;
}

Engine::Engine(Backend& backend) : backend_(backend) {
    current_ = this;
    kept_ = std::make_unique<Scene>(kKeptSceneName, -1, 0);
    kept_->loaded_ = true;
    // An empty scene to hold objects made before the first load.
    scenes_.push_back(std::make_unique<Scene>("Untitled", -1, nextSceneHandle_++));
    scenes_.back()->loaded_ = true;
    active_ = scenes_.back().get();
}

Engine::~Engine() {
    // Everything goes, with the usual OnDisable and OnDestroy.
    for (auto& e : routines_) {
        if (e->handle) {
            e->handle.destroy();
            e->handle = {};
            e->state->done = true;
        }
        e->state->entry = nullptr;
    }
    routines_.clear();
    std::vector<Scene*> all = AllScenes();
    for (Scene* s : all)
        for (GameObject* g : std::vector<GameObject*>(s->roots_)) DestroyNow(g);
    objects_.clear();
    components_.clear();
    scenes_.clear();
    kept_.reset();
    if (current_ == this) current_ = nullptr;
}

// ---------------------------------------------------------------------------------------------------------
// Frame loop

void Engine::Step() {
    current_ = this;
    inFrame_ = true;
    ++frameCount_;
    int64_t raw = backend_.FrameTimeNanos();
    if (frameCount_ == 1) {
        deltaTime_ = 0;
    } else {
        int64_t d = std::clamp<int64_t>(raw - lastRawNanos_, 0, kMaxDeltaNanos);
        nowNanos_ += d;
        deltaTime_ = static_cast<float>(d / 1e9);
    }
    lastRawNanos_ = raw;

    ProcessInput();
    MainThreadDispatcher::Drain();
    RunStartPass();
    RunUpdatePass(false);
    RunRoutinePass();
    RunUpdatePass(true);
    // Delayed destruction whose time has come.
    for (auto it = delayed_.begin(); it != delayed_.end();) {
        if (!it->object) {
            it = delayed_.erase(it);
        } else if (nowNanos_ + kClockSlackNanos >= it->atNanos) {
            DestroyObject(it->object.Get(), 0);
            it = delayed_.erase(it);
        } else {
            ++it;
        }
    }
    RunSceneOps();
    FlushDestroy();
    CompactComponents();
    if (PlayerPrefs::HasUnsavedChanges()) PlayerPrefs::Save();
    inFrame_ = false;
    if (backend_.WantsDrawList()) {
        DrawList list;
        BuildDrawList(list);
        backend_.Present(list);
    }
}

int64_t Engine::Run(int64_t maxFrames) {
    int64_t n = 0;
    while (!quit_ && (maxFrames <= 0 || n < maxFrames)) {
        Step();
        ++n;
        if (!quit_) backend_.WaitForNextFrame(Application::TargetFrameRate());
    }
    return n;
}

void Engine::ProcessInput() {
    auto& in = input_;
    in.events.clear();
    backend_.PollEvents(in.events);
    for (auto& e : injected_) in.events.push_back(std::move(e));
    injected_.clear();
    in.pointers.clear();
    in.primaryDown = in.primaryUp = false;
    in.back = false;
    in.keys.clear();
    in.text.clear();
    for (auto& [id, pos] : in.down) in.pointers.push_back({id, pos, Pointer::Phase::Stationary});
    auto findPointer = [&](int id) -> Pointer* {
        for (auto& p : in.pointers)
            if (p.id == id) return &p;
        return nullptr;
    };
    for (const auto& e : in.events) {
        switch (e.type) {
            case InputEvent::Type::PointerDown: {
                if (in.down.count(e.pointerId)) break;  // already down
                in.down[e.pointerId] = e.position;
                if (auto* p = findPointer(e.pointerId))
                    *p = {e.pointerId, e.position, Pointer::Phase::Began};
                else
                    in.pointers.push_back({e.pointerId, e.position, Pointer::Phase::Began});
                if (in.primary < 0) {
                    in.primary = e.pointerId;
                    in.primaryDown = true;
                    in.primaryPosition = e.position;
                }
                break;
            }
            case InputEvent::Type::PointerMove: {
                auto it = in.down.find(e.pointerId);
                if (it == in.down.end()) {
                    // A mouse moving with no button down: only the position.
                    if (in.primary < 0 && e.pointerId == 0) in.primaryPosition = e.position;
                    break;
                }
                it->second = e.position;
                if (auto* p = findPointer(e.pointerId)) {
                    p->position = e.position;
                    if (p->phase == Pointer::Phase::Stationary) p->phase = Pointer::Phase::Moved;
                }
                if (e.pointerId == in.primary) in.primaryPosition = e.position;
                break;
            }
            case InputEvent::Type::PointerUp: {
                auto it = in.down.find(e.pointerId);
                if (it == in.down.end()) break;
                in.down.erase(it);
                if (auto* p = findPointer(e.pointerId)) {
                    p->position = e.position;
                    p->phase = Pointer::Phase::Ended;
                }
                if (e.pointerId == in.primary) {
                    in.primaryUp = true;
                    in.primaryPosition = e.position;
                    in.primary = -1;
                }
                break;
            }
            case InputEvent::Type::Back: in.back = true; break;
            case InputEvent::Type::KeyDown:
                in.keys.push_back(e.key);
                if (e.key == static_cast<int>(KeyCode::Escape) || e.key == static_cast<int>(KeyCode::Back)) in.back = true;
                break;
            case InputEvent::Type::TextInput: in.text += e.text; break;
            case InputEvent::Type::Quit: quit_ = true; break;
            case InputEvent::Type::Pause:
            case InputEvent::Type::Resume: {
                bool pause = e.type == InputEvent::Type::Pause;
                if (pause == paused_) break;
                paused_ = pause;
                if (pause) PlayerPrefs::Save();
                for (size_t i = 0; i < components_.size(); ++i) {
                    Component* c = components_[i];
                    if (c && c->IsActiveAndEnabled()) c->OnApplicationPause(pause);
                }
                break;
            }
            case InputEvent::Type::Resize: break;
        }
    }
}

void Engine::RunStartPass() {
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (!c || c->started_ || !c->onEnabled_ || c->IsGoing()) continue;
        c->started_ = true;
        try {
            c->Start();
        } catch (const std::exception& ex) {
            Debug::LogException(ex, c->gameObject);
        }
    }
}

void Engine::RunUpdatePass(bool late) {
    size_t n = components_.size();  // components made during the pass wait for the next frame
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (!c || !c->started_ || !c->onEnabled_ || c->IsGoing()) continue;
        try {
            if (late)
                c->LateUpdate();
            else
                c->Update();
        } catch (const std::exception& ex) {
            Debug::LogException(ex, c->gameObject);
        }
    }
}

void Engine::CompactComponents() {
    if (deadComponents_ < 64 || deadComponents_ * 2 < components_.size()) return;
    components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
    deadComponents_ = 0;
}

// ---------------------------------------------------------------------------------------------------------
// Objects and the component life cycle

GameObject* Engine::CreateObject(const std::string& name, GameObject* parent) {
    auto owned = std::make_unique<GameObject>(name);
    GameObject* g = owned.get();
    g->order_ = nextOrder_++;
    objects_.emplace(g, std::move(owned));
    if (parent && !parent->pendingDestroy_) {
        g->scene_ = parent->scene_;
        g->transform_.parent_ = parent->transform;
        parent->transform_.children_.push_back(g->transform);
    } else {
        Scene* s = !building_.empty() ? building_.back() : active_;
        if (!s) s = kept_.get();
        g->scene_ = s;
        s->roots_.push_back(g);
    }
    return g;
}

void Engine::OnComponentAttached(Component* c) {
    c->order_ = nextOrder_++;
    components_.push_back(c);
    if (deferDepth_ > 0 || !building_.empty()) {
        deferred_.push_back(Ref<Component>(c));
        return;
    }
    if (c->gameObject->ActiveInHierarchy()) AwakeAndEnable(c);
}

void Engine::AwakeAndEnable(Component* c) {
    if (c->destroyed_) return;
    if (!c->awoken_) {
        c->awoken_ = true;
        try {
            c->Awake();
        } catch (const std::exception& ex) {
            Debug::LogException(ex, c->gameObject);
        }
    }
    if (c->enabled_ && !c->onEnabled_ && !c->destroyed_ && c->gameObject->ActiveInHierarchy()) {
        c->onEnabled_ = true;
        try {
            c->OnEnable();
        } catch (const std::exception& ex) {
            Debug::LogException(ex, c->gameObject);
        }
    }
}

void Engine::ProcessDeferred() {
    // Components added while their Awake was deferred may add more; take them in order until none is left.
    for (size_t i = 0; i < deferred_.size(); ++i) {
        Component* c = deferred_[i].Get();
        if (c && !c->destroyed_ && c->gameObject->ActiveInHierarchy()) AwakeAndEnable(c);
    }
    deferred_.clear();
}

void Engine::OnActiveChanged(GameObject* g, bool nowActive) {
    if (nowActive) {
        // While a scene is built (or a copy made), components wake when it ends, with the others: queue
        // them too, since they may have been passed over already while they were inactive.
        bool defer = deferDepth_ > 0 || !building_.empty();
        std::vector<GameObject*> subtree;
        CollectSubtree(g, subtree);
        for (GameObject* o : subtree) {
            if (!o->ActiveInHierarchy()) continue;
            for (size_t i = 0; i < o->components_.size(); ++i) {
                if (defer)
                    deferred_.push_back(Ref<Component>(o->components_[i].get()));
                else
                    AwakeAndEnable(o->components_[i].get());
            }
        }
    } else {
        std::vector<GameObject*> subtree;
        CollectSubtree(g, subtree);
        for (GameObject* o : subtree) {
            for (size_t i = 0; i < o->components_.size(); ++i) {
                Component* c = o->components_[i].get();
                StopRoutinesOf(c);
                DisableNow(c);
            }
        }
    }
}

void Engine::OnEnabledChanged(Component* c) {
    if (c->destroyed_ || !c->gameObject->ActiveInHierarchy()) return;
    if (c->enabled_) {
        if (deferDepth_ > 0 || !building_.empty())
            deferred_.push_back(Ref<Component>(c));  // enabled with the rest when the build ends
        else
            AwakeAndEnable(c);
    } else {
        DisableNow(c);
    }
}

void Engine::CollectSubtree(GameObject* g, std::vector<GameObject*>& out) {
    out.push_back(g);
    for (size_t i = 0; i < g->transform_.children_.size(); ++i) CollectSubtree(g->transform_.children_[i]->gameObject, out);
}

void Engine::DestroyObject(GameObject* g, float delaySeconds) {
    if (!g || !g->IsAlive() || g->pendingDestroy_) return;
    if (delaySeconds > 0) {
        delayed_.push_back({Ref<GameObject>(g), nowNanos_ + static_cast<int64_t>(std::llround(delaySeconds * 1e9))});
        return;
    }
    std::vector<GameObject*> subtree;
    CollectSubtree(g, subtree);
    for (GameObject* o : subtree) o->pendingDestroy_ = true;
    destroyQueue_.push_back(Ref<GameObject>(g));
}

void Engine::DestroyComponent(Component* c) {
    if (!c || c->destroyed_ || c->pendingDestroy_ || !c->IsAlive()) return;
    c->pendingDestroy_ = true;
    componentDestroyQueue_.push_back(Ref<Component>(c));
}

void Engine::FlushDestroy() {
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        auto comps = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (auto& ref : comps)
            if (Component* c = ref.Get(); c && !c->destroyed_) DestroyComponentNow(c);
        auto objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& ref : objs)
            if (GameObject* g = ref.Get(); g && objects_.count(g)) DestroyNow(g);
    }
}

void Engine::DisableNow(Component* c) {
    if (!c->onEnabled_) return;
    c->onEnabled_ = false;
    try {
        c->OnDisable();
    } catch (const std::exception& ex) {
        Debug::LogException(ex, c->gameObject);
    }
}

void Engine::DestroyComponentNow(Component* c) {
    GameObject* g = c->gameObject;
    StopRoutinesOf(c);
    DisableNow(c);
    if (c->awoken_) {
        try {
            c->OnDestroy();
        } catch (const std::exception& ex) {
            Debug::LogException(ex, g);
        }
    }
    c->destroyed_ = true;
    auto it = std::find(components_.begin(), components_.end(), c);
    if (it != components_.end()) {
        *it = nullptr;
        ++deadComponents_;
    }
    auto& list = g->components_;
    for (auto cit = list.begin(); cit != list.end(); ++cit)
        if (cit->get() == c) {
            list.erase(cit);  // deletes it; its life token now reads dead
            break;
        }
}

void Engine::DestroyNow(GameObject* root) {
    std::vector<GameObject*> subtree;
    CollectSubtree(root, subtree);
    for (GameObject* o : subtree) o->pendingDestroy_ = true;
    for (GameObject* o : subtree)
        for (auto& c : o->components_) {
            StopRoutinesOf(c.get());
            DisableNow(c.get());
        }
    for (GameObject* o : subtree)
        for (auto& c : o->components_) {
            if (c->awoken_ && !c->destroyed_) {
                try {
                    c->OnDestroy();
                } catch (const std::exception& ex) {
                    Debug::LogException(ex, o);
                }
            }
            c->destroyed_ = true;
        }
    // Detach the root from its parent or scene.
    if (Transform* p = root->transform_.parent_) {
        auto& sib = p->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), root->transform), sib.end());
    } else if (Scene* s = root->scene_) {
        auto& roots = s->roots_;
        roots.erase(std::remove(roots.begin(), roots.end(), root), roots.end());
    }
    for (GameObject* o : subtree) {
        for (auto& c : o->components_) {
            auto it = std::find(components_.begin(), components_.end(), c.get());
            if (it != components_.end()) {
                *it = nullptr;
                ++deadComponents_;
            }
        }
    }
    // Children before parents, so nobody points at a freed object while it goes.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) objects_.erase(*it);
}

void Engine::MarkDontDestroyOnLoad(GameObject* g) {
    GameObject* root = g;
    while (root->Parent()) root = root->Parent();
    if (root != g) Debug::LogWarning("DontDestroyOnLoad only works for root objects; keeping its root: " + root->name, g);
    if (root->scene_ == kept_.get()) return;
    if (Scene* s = root->scene_) {
        auto& roots = s->roots_;
        roots.erase(std::remove(roots.begin(), roots.end(), root), roots.end());
    }
    kept_->roots_.push_back(root);
    SetSceneRecursive(root, kept_.get());
}

void Engine::SetSceneRecursive(GameObject* g, Scene* s) {
    g->scene_ = s;
    for (auto* c : g->transform_.children_) SetSceneRecursive(c->gameObject, s);
}

GameObject* Engine::Clone(const GameObject* original, GameObject* parent) {
    // The source tree as it is now: the copy may go under the original or one of its descendants, and must
    // not copy itself.
    struct Node {
        const GameObject* src;
        size_t parentIndex;  // in the list; the root has none
    };
    std::vector<Node> nodes;  // in hierarchy order, parents first
    std::function<void(const GameObject*, size_t)> collect = [&](const GameObject* g, size_t parentIndex) {
        size_t me = nodes.size();
        nodes.push_back({g, parentIndex});
        for (auto* child : g->transform_.children_)
            if (!child->gameObject->pendingDestroy_) collect(child->gameObject, me);
    };
    collect(original, 0);

    ++deferDepth_;
    std::vector<GameObject*> made(nodes.size(), nullptr);
    for (size_t i = 0; i < nodes.size(); ++i) {
        const GameObject* src = nodes[i].src;
        GameObject* g = CreateObject(src->name, i == 0 ? parent : made[nodes[i].parentIndex]);
        made[i] = g;
        g->tag = src->tag;
        g->layer = src->layer;
        g->activeSelf_ = src->activeSelf_;
        g->transform_.localPosition = src->transform_.localPosition;
        g->transform_.localRotation = src->transform_.localRotation;
        g->transform_.localScale = src->transform_.localScale;
        for (auto& c : src->components_) {
            if (c->destroyed_) continue;
            auto cloned = c->Clone();
            if (!cloned) {
                Debug::LogWarning(std::string("A component can't be copied and was left out: ") + typeid(*c).name(), src);
                continue;
            }
            cloned->started_ = cloned->awoken_ = cloned->onEnabled_ = cloned->destroyed_ = false;
            g->AttachComponent(std::move(cloned));
        }
    }
    GameObject* result = made[0];
    --deferDepth_;
    if (deferDepth_ == 0 && building_.empty()) ProcessDeferred();
    return result;
}

GameObject* Engine::FindObject(const std::string& name, bool includeInactive) const {
    std::function<GameObject*(GameObject*)> search = [&](GameObject* g) -> GameObject* {
        if (g->pendingDestroy_) return nullptr;
        if (!includeInactive && !g->activeSelf_) return nullptr;
        if (g->name == name) return g;
        for (auto* c : g->transform_.children_)
            if (auto* f = search(c->gameObject)) return f;
        return nullptr;
    };
    for (Scene* s : AllScenes())
        for (GameObject* g : s->roots_)
            if (auto* f = search(g)) return f;
    return nullptr;
}

std::vector<GameObject*> Engine::FindObjectsWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    std::function<void(GameObject*)> search = [&](GameObject* g) {
        if (g->pendingDestroy_ || !g->activeSelf_) return;
        if (g->tag == tag) out.push_back(g);
        for (auto* c : g->transform_.children_) search(c->gameObject);
    };
    for (Scene* s : AllScenes())
        for (GameObject* g : s->roots_) search(g);
    return out;
}

std::vector<Scene*> Engine::AllScenes() const {
    std::vector<Scene*> out;
    for (auto& s : scenes_) out.push_back(s.get());
    if (kept_) out.push_back(kept_.get());
    return out;
}

// ---------------------------------------------------------------------------------------------------------
// Scenes

std::shared_ptr<AsyncOperation> Engine::LoadScene(const std::string& name, LoadSceneMode mode, bool async) {
    auto op = std::make_shared<AsyncOperation>();
    if (!SceneManager::IsRegistered(name)) {
        std::string msg = "Scene '" + name + "' couldn't be loaded because it is not in the build";
        Debug::LogError(msg);
        op->Complete(false, msg);
        return op;
    }
    SceneOp s{true, !async, name, mode, op, frameCount_};
    if (!async && !inFrame_) {
        PerformLoad(s);
        return op;
    }
    sceneOps_.push_back(std::move(s));
    return op;
}

std::shared_ptr<AsyncOperation> Engine::UnloadScene(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    Scene* s = SceneByName(name);
    if (!s || s->unloading_) {
        std::string msg = "Scene '" + name + "' can't be unloaded because it is not loaded";
        Debug::LogError(msg);
        op->Complete(false, msg);
        return op;
    }
    // One scene stays loaded, so that there is always an active scene for new objects.
    bool another = false;
    for (auto& sc : scenes_)
        if (sc.get() != s && !sc->unloading_) another = true;
    if (!another) {
        std::string msg = "Scene '" + name + "' can't be unloaded because it is the only loaded scene";
        Debug::LogError(msg);
        op->Complete(false, msg);
        return op;
    }
    s->unloading_ = true;
    sceneOps_.push_back(SceneOp{false, false, name, LoadSceneMode::Single, op, frameCount_});
    return op;
}

void Engine::RunSceneOps() {
    // An operation asked for in this frame runs in the next one (sync loads at the end of this one).
    auto ops = std::move(sceneOps_);
    sceneOps_.clear();
    std::vector<SceneOp> later;
    for (auto& op : ops) {
        if (!op.sync && op.requestedFrame >= frameCount_) {
            op.op->SetProgress(0.5f);
            later.push_back(std::move(op));
            continue;
        }
        if (op.load) {
            PerformLoad(op);
        } else {
            Scene* s = nullptr;
            for (auto& sc : scenes_)
                if (sc->name_ == op.name && sc->unloading_) s = sc.get();
            if (s) PerformUnload(s);
            op.op->Complete(s != nullptr);
        }
    }
    for (auto& op : later) sceneOps_.push_back(std::move(op));
}

void Engine::PerformLoad(SceneOp& op) {
    if (op.mode == LoadSceneMode::Single) {
        std::vector<Scene*> old;
        for (auto& s : scenes_) old.push_back(s.get());
        for (Scene* s : old) PerformUnload(s);
        FlushDestroy();
    }
    int index = SceneManager::BuildIndexOf(op.name);
    scenes_.push_back(std::make_unique<Scene>(op.name, index, nextSceneHandle_++));
    Scene* scene = scenes_.back().get();
    if (op.mode == LoadSceneMode::Single || !active_) active_ = scene;
    building_.push_back(scene);
    try {
        SceneBuilderFunction builder = detail::FindSceneBuilder(op.name);
        if (builder) builder(*scene);
    } catch (const std::exception& ex) {
        Debug::LogException(ex);
        Debug::LogError("Scene '" + op.name + "' failed while it was being built");
    }
    scene->loaded_ = true;
    ProcessDeferred();
    building_.pop_back();
    auto listeners = sceneLoaded_;
    for (auto& [id, l] : listeners) l(*scene, op.mode);
    op.op->Complete(true);
}

void Engine::PerformUnload(Scene* s) {
    for (GameObject* g : std::vector<GameObject*>(s->roots_)) DestroyNow(g);
    RemoveScene(s);
}

void Engine::RemoveScene(Scene* s) {
    bool wasActive = active_ == s;
    for (auto it = scenes_.begin(); it != scenes_.end(); ++it)
        if (it->get() == s) {
            scenes_.erase(it);
            break;
        }
    if (wasActive) active_ = scenes_.empty() ? nullptr : scenes_.front().get();
}

bool Engine::SetActiveScene(Scene* s) {
    if (!s || !s->loaded_ || s == kept_.get()) return false;
    for (auto& sc : scenes_)
        if (sc.get() == s) {
            active_ = s;
            return true;
        }
    return false;
}

Scene* Engine::SceneByName(const std::string& name) const {
    for (auto& s : scenes_)
        if (s->name_ == name && !s->unloading_) return s.get();
    return nullptr;
}

int Engine::AddSceneLoadedListener(std::function<void(Scene&, LoadSceneMode)> l) {
    int id = nextListener_++;
    sceneLoaded_[id] = std::move(l);
    return id;
}
void Engine::RemoveSceneLoadedListener(int id) { sceneLoaded_.erase(id); }

// ---------------------------------------------------------------------------------------------------------
// Routines

RoutineHandle Engine::StartRoutine(Component* owner, Routine routine) {
    auto h = routine.Release();
    if (!h) return {};
    auto state = std::make_shared<detail::RoutineState>();
    state->id = nextRoutineId_++;
    if (!owner || owner->destroyed_ || !owner->gameObject || !owner->gameObject->ActiveInHierarchy() ||
        owner->gameObject->pendingDestroy_) {
        Debug::LogError("A routine couldn't be started because its object is inactive or destroyed",
                        owner ? owner->gameObject : nullptr);
        h.destroy();
        state->done = true;
        return RoutineHandle(state);
    }
    h.promise().owner = owner;
    h.promise().state = state;
    auto entry = std::make_unique<RoutineEntry>();
    entry->handle = h;
    entry->owner = owner;
    entry->ownerLife = owner->LifeToken();
    entry->state = state;
    RoutineEntry* e = entry.get();
    state->entry = e;
    routines_.push_back(std::move(entry));
    ResumeRoutine(e);
    return RoutineHandle(state);
}

void Engine::ResumeRoutine(void* p) {
    auto* e = static_cast<RoutineEntry*>(p);
    if (!e->handle || e->state->done) return;
    e->running = true;
    e->handle.promise().wait = {};
    e->handle.resume();
    e->running = false;
    if (e->handle.promise().error) {
        try {
            std::rethrow_exception(e->handle.promise().error);
        } catch (const std::exception& ex) {
            Debug::LogException(ex, e->ownerLife->alive ? e->owner->gameObject : nullptr);
        } catch (...) {
            Debug::LogException("a routine ended with an unknown exception");
        }
        FinishRoutine(*e);
    } else if (e->handle.done() || e->stopRequested) {
        FinishRoutine(*e);
    } else {
        return;
    }
    // Routines awaiting this one carry on in this same frame, as if it had been part of them.
    if (!e->state->waiters.empty()) ResumeWaitersOf(e->state);
}

bool Engine::CanResume(const RoutineEntry& e) const {
    return e.handle && !e.state->done && !e.running && e.ownerLife->alive && !e.owner->IsGoing();
}

void Engine::ResumeWaitersOf(const std::shared_ptr<detail::RoutineState>& finished) {
    auto waiters = std::move(finished->waiters);
    finished->waiters.clear();
    for (auto& weak : waiters) {
        auto state = weak.lock();
        if (!state || !state->entry) continue;
        auto* w = static_cast<RoutineEntry*>(state->entry);
        if (!CanResume(*w)) continue;
        const auto& wait = w->handle.promise().wait;
        if (wait.kind == detail::WaitKind::Routine && wait.routine == finished) ResumeRoutine(w);
    }
}

void Engine::FinishRoutine(RoutineEntry& e) {
    if (e.handle) {
        e.handle.destroy();
        e.handle = {};
    }
    e.state->done = true;
}

bool Engine::RoutineReady(RoutineEntry& e) {
    auto& w = e.handle.promise().wait;
    switch (w.kind) {
        case detail::WaitKind::None: return true;
        case detail::WaitKind::Frame: return frameCount_ > w.fromFrame;
        case detail::WaitKind::Seconds:
            return frameCount_ > w.fromFrame && nowNanos_ + kClockSlackNanos >= w.resumeAtNanos;
        case detail::WaitKind::Until: return frameCount_ > w.fromFrame && (!w.until || w.until());
        case detail::WaitKind::Routine: return !w.routine || w.routine->done;
        case detail::WaitKind::Operation: return !w.operation || w.operation->isDone();
    }
    return true;
}

void Engine::RunRoutinePass() {
    size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineEntry* e = routines_[i].get();
        if (!CanResume(*e)) continue;
        bool ready = false;
        try {
            ready = RoutineReady(*e);
        } catch (const std::exception& ex) {
            Debug::LogException(ex, e->owner->gameObject);
            FinishRoutine(*e);
            continue;
        }
        if (ready) ResumeRoutine(e);
    }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](const std::unique_ptr<RoutineEntry>& e) {
                                       if (e->handle || e->running) return false;
                                       e->state->entry = nullptr;
                                       return true;
                                   }),
                    routines_.end());
}

void Engine::StopRoutine(const RoutineHandle& h) {
    if (!h.IsValid() || h.IsDone()) return;
    for (auto& e : routines_)
        if (e->state == h.State()) {
            if (e->running)
                e->stopRequested = true;
            else
                FinishRoutine(*e);
        }
}

void Engine::StopRoutinesOf(Component* owner) {
    for (auto& e : routines_)
        if (e->owner == owner && e->handle) {
            if (e->running)
                e->stopRequested = true;
            else
                FinishRoutine(*e);
        }
}

size_t Engine::RoutineCount() const {
    size_t n = 0;
    for (auto& e : routines_)
        if (e->handle) ++n;
    return n;
}

// ---------------------------------------------------------------------------------------------------------
// Cameras

void Engine::RegisterCamera(Camera* c, bool on) {
    auto it = std::find(cameras_.begin(), cameras_.end(), c);
    if (on && it == cameras_.end()) cameras_.push_back(c);
    if (!on && it != cameras_.end()) cameras_.erase(it);
}

Camera* Engine::MainCamera() const {
    for (auto* c : cameras_)
        if (c->gameObject->tag == "MainCamera") return c;
    return cameras_.empty() ? nullptr : cameras_.front();
}

}  // namespace engine
