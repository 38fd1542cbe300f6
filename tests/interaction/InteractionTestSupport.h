#pragma once
// Small touch scenes for the interaction framework on the headless backend: an area (an interactive
// system with its box collider and camera), entities and objects that note their hooks in a journal,
// and pointer helpers at world points.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/backend/InputEvent.h"
#include "engine/physics/BoxCollider2D.h"
#include "interaction/entities/IEntity.h"
#include "interaction/entities/IObject.h"
#include "interaction/systems/InteractiveSystem.h"
#include "support/Harness.h"
#include "support/Journal.h"

namespace interactiontest {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

using Journal = testsupport::Journal;

// An entity that notes Init, OnRegistered and the objects offered to it; handles them when told to.
class TestEntity : public IEntity {
public:
    explicit TestEntity(Journal* journal = nullptr) : journal(journal) {}
    Journal* journal;
    int inits = 0;
    bool handles = false;

    void Init() override {
        ++inits;
        Note("Init");
    }
    void OnRegistered() override { Note("OnRegistered"); }
    bool OnHandleInteractee(IObject* interactee) override {
        Note("Offered " + interactee->gameObject->name);
        return handles;
    }

private:
    void Note(const std::string& what) {
        if (journal) journal->Add(gameObject->name + "." + what);
    }
};

// An object that notes its hooks. Taps are taken (OnTap true) and hovers accepted unless told otherwise.
class TestObject : public IObject {
public:
    explicit TestObject(Journal* journal = nullptr) : journal(journal) {}
    Journal* journal;
    int inits = 0, taps = 0, updates = 0;
    bool tapResult = true, hoverEnterResult = true, hoverStayResult = true, handles = false;
    std::function<void(TestObject&)> onUpdate;

    void SetStatic(bool s) { isStatic = s; }
    IFilter& HoverFilter() { return onHoverFilter; }
    int64_t FrameTouched() const { return frameTouched; }

    void Init() override {
        ++inits;
        Note("Init");
    }
    void OnRegistered() override {
        IObject::OnRegistered();
        Note("OnRegistered");
    }
    void IUpdate() override {
        IObject::IUpdate();
        ++updates;
        // A copy, so that the hook may clear or replace itself while it runs.
        if (auto run = onUpdate) run(*this);
    }
    void OnReleased() override {
        Note("Released");
        IObject::OnReleased();
    }
    bool OnTap() override {
        ++taps;
        Note("Tap");
        return tapResult;
    }
    bool OnHoverEnter(IEntity* e) override {
        Note("HoverEnter " + e->gameObject->name);
        return hoverEnterResult;
    }
    bool OnHoverStay(IEntity* e) override {
        Note("HoverStay " + e->gameObject->name);
        return hoverStayResult;
    }
    bool OnHoverExit(IEntity* e) override {
        Note("HoverExit " + e->gameObject->name);
        return true;
    }
    bool OnHandleInteractee(IObject* interactee) override {
        Note("Offered " + interactee->gameObject->name);
        return handles;
    }
    void PlayGroundHitSound() override { Note("GroundHit"); }

private:
    void Note(const std::string& what) {
        if (journal) journal->Add(gameObject->name + "." + what);
    }
};

struct Area {
    GameObject* root = nullptr;
    InteractiveSystem* system = nullptr;
    engine::Camera* camera = nullptr;
};

// A touch area: an object with a box collider of areaSize (centred on it) and the system, and below it
// the camera, at local (cameraX, 0, -50), orthographic size 5 (10 units high, 5.625 wide on 1080 x 1920).
template <class System = InteractiveSystem>
Area MakeArea(const std::string& name = "Area", Vector2 areaSize = {30, 10}, float cameraX = 0,
              GameObject* parent = nullptr) {
    Area a;
    a.root = GameObject::Create(name, parent);
    a.root->AddComponent<engine::BoxCollider2D>()->size = areaSize;
    a.system = a.root->AddComponent<System>();
    GameObject* cam = GameObject::Create(name + "Camera", a.root);
    cam->tag = "MainCamera";
    cam->transform->localPosition = {cameraX, 0, -50};
    a.camera = cam->AddComponent<engine::Camera>();
    a.camera->orthographicSize = 5;
    return a;
}

// An entity of type T on a new object under parent at a local position, with a box collider of size.
template <class T, class... Args>
T* Make(const std::string& name, GameObject* parent, Vector3 at, Vector2 size, Args&&... args) {
    GameObject* g = GameObject::Create(name, parent);
    g->transform->localPosition = at;
    g->AddComponent<engine::BoxCollider2D>()->size = size;
    return g->AddComponent<T>(std::forward<Args>(args)...);
}

// Pointer events at world points, queued so that several land in one frame; Step() runs it.
inline void Queue(engine::Harness& h, engine::InputEvent::Type type, Vector3 world, int pointerId) {
    h.Backend().Queue(engine::InputEvent::Of(type, pointerId, h.WorldToScreen(world)));
}

inline std::vector<std::string> Names(const std::map<int, engine::Ref<IObject>>& m) {
    std::vector<std::string> out;
    for (auto& [k, v] : m)
        if (v) out.push_back(v->gameObject->name);
    return out;
}

inline bool Near(Vector3 a, Vector3 b, float eps = 1e-4f) {
    return std::abs(a.x - b.x) < eps && std::abs(a.y - b.y) < eps && std::abs(a.z - b.z) < eps;
}

}  // namespace interactiontest
