#pragma once
// The engine's world: scene objects, components in creation order, scenes, routines, time and input,
// and the frame loop that runs them on a backend. One engine is current at a time.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/AsyncOperation.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/backend/Backend.h"

namespace engine {

class Camera;

class Engine {
public:
    explicit Engine(Backend& backend);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current() { return current_; }
    static Engine& Get();

    Backend& GetBackend() { return backend_; }

    // Runs one frame: input, queued main-thread actions, start, update, routines, after-update, scene
    // loads, destruction, saving preferences, drawing.
    void Step();
    // Runs frames until Quit or maxFrames (0: no limit). Returns the frames run.
    int64_t Run(int64_t maxFrames = 0);
    bool InFrame() const { return inFrame_; }
    bool QuitRequested() const { return quit_; }
    void RequestQuit() { quit_ = true; }

    // Time
    int64_t NowNanos() const { return nowNanos_; }
    float DeltaTime() const { return deltaTime_; }
    int64_t FrameCount() const { return frameCount_; }

    // Objects
    GameObject* CreateObject(const std::string& name, GameObject* parent);
    void DestroyObject(GameObject* g, float delaySeconds);
    void DestroyComponent(Component* c);
    void MarkDontDestroyOnLoad(GameObject* g);
    GameObject* Clone(const GameObject* original, GameObject* parent);
    GameObject* FindObject(const std::string& name, bool includeInactive) const;
    std::vector<GameObject*> FindObjectsWithTag(const std::string& tag) const;
    // Every loaded scene, the kept-objects scene last.
    std::vector<Scene*> AllScenes() const;
    size_t ObjectCount() const { return objects_.size(); }
    // Live components in creation order.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto* c : components_)
            if (auto* t = dynamic_cast<T*>(c); t && !c->destroyed_ && (includeInactive || c->gameObject->ActiveInHierarchy()))
                out.push_back(t);
        return out;
    }

    // Scenes
    std::shared_ptr<AsyncOperation> LoadScene(const std::string& name, LoadSceneMode mode, bool async);
    std::shared_ptr<AsyncOperation> UnloadScene(const std::string& name);
    Scene* ActiveScene() const { return active_; }
    bool SetActiveScene(Scene* s);
    Scene* SceneByName(const std::string& name) const;
    const std::vector<std::unique_ptr<Scene>>& LoadedScenes() const { return scenes_; }
    Scene* KeptScene() const { return kept_.get(); }

    // Routines
    RoutineHandle StartRoutine(Component* owner, Routine routine);
    void StopRoutine(const RoutineHandle& h);
    void StopRoutinesOf(Component* owner);
    size_t RoutineCount() const;

    // Input state of this frame
    struct InputState {
        std::vector<InputEvent> events;
        std::vector<Pointer> pointers;
        std::map<int, Vector2> down;  // pointers held now
        int primary = -1;             // id of the first pointer, -1 when none held
        bool primaryDown = false, primaryUp = false;
        Vector2 primaryPosition;
        bool back = false;
        std::vector<int> keys;
        std::string text;
    };
    const InputState& GetInput() const { return input_; }
    // An event made by the program itself (a self-playing driver), taken with the next frame's input,
    // after the backend's own events.
    void InjectEvent(InputEvent e) { injected_.push_back(std::move(e)); }

    // Cameras register themselves while enabled.
    void RegisterCamera(Camera* c, bool on);
    Camera* MainCamera() const;

    // Listeners of scene loads.
    int AddSceneLoadedListener(std::function<void(Scene&, LoadSceneMode)> l);
    void RemoveSceneLoadedListener(int id);

    // Internal: component life cycle.
    void OnComponentAttached(Component* c);
    void OnActiveChanged(GameObject* g, bool nowActive);
    void OnEnabledChanged(Component* c);
    void ResumeRoutine(void* entry);

private:
    struct RoutineEntry;
    struct SceneOp {
        bool load = true;
        bool sync = false;
        std::string name;
        LoadSceneMode mode = LoadSceneMode::Single;
        std::shared_ptr<AsyncOperation> op;
        int64_t requestedFrame = 0;
    };
    struct DelayedDestroy {
        Ref<GameObject> object;
        int64_t atNanos;
    };

    void ProcessInput();
    void RunStartPass();
    void RunUpdatePass(bool late);
    void RunRoutinePass();
    void RunSceneOps();
    void FlushDestroy();
    void DestroyNow(GameObject* g);
    void DestroyComponentNow(Component* c);
    // OnDisable when the component is in its enabled state; an exception is logged, not let through.
    void DisableNow(Component* c);
    void PerformLoad(SceneOp& op);
    void PerformUnload(Scene* s);
    void RemoveScene(Scene* s);
    void ProcessDeferred();
    void AwakeAndEnable(Component* c);
    void CompactComponents();
    bool RoutineReady(RoutineEntry& e);
    bool CanResume(const RoutineEntry& e) const;
    void ResumeWaitersOf(const std::shared_ptr<detail::RoutineState>& finished);
    void FinishRoutine(RoutineEntry& e);
    void SetSceneRecursive(GameObject* g, Scene* s);
    void CollectSubtree(GameObject* g, std::vector<GameObject*>& out);

    static Engine* current_;
    Backend& backend_;

    std::unordered_map<GameObject*, std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;
    size_t deadComponents_ = 0;
    size_t nextOrder_ = 1;

    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> kept_;
    Scene* active_ = nullptr;
    std::vector<Scene*> building_;
    int deferDepth_ = 0;
    std::vector<Ref<Component>> deferred_;
    int nextSceneHandle_ = 1;
    std::vector<SceneOp> sceneOps_;
    std::map<int, std::function<void(Scene&, LoadSceneMode)>> sceneLoaded_;
    int nextListener_ = 1;

    // Checked handles: a queued object may go with its scene or an ancestor before the queue is flushed.
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    std::vector<DelayedDestroy> delayed_;

    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    uint64_t nextRoutineId_ = 1;

    std::vector<Camera*> cameras_;

    InputState input_;
    std::vector<InputEvent> injected_;

    bool inFrame_ = false;
    bool quit_ = false;
    bool paused_ = false;
    int64_t frameCount_ = 0;
    int64_t lastRawNanos_ = 0;
    int64_t nowNanos_ = 0;
    float deltaTime_ = 0;
};

}  // namespace engine
