#pragma once
// A component adds behaviour to a scene object. Life cycle, in this order: Awake (when added to an active
// object, or when its object first becomes active; inside a scene build, after the builder has finished),
// OnEnable, Start (before its first Update), Update and LateUpdate every frame, OnDisable, OnDestroy.
// OnApplicationPause when the application is paused or resumed.
//
// Each component knows its class's index (ComponentClass) from the moment it is added to an object.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/ComponentClass.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
public:
    Component();
    ~Component() override;

    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Routines belong to this component: they stop when its object is destroyed or deactivated.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // A copy for cloning a scene object; components that can be copied override it (see ENGINE_CLONEABLE).
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }

    // The index of this component's class (see ComponentClass).
    int ClassIndex() const { return classIndex_ >= 0 ? classIndex_ : LearnClassIndex(); }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}

    // For Clone implementations: copies the fields, with a fresh identity and no owner.
    Component(const Component& other);

private:
    friend class GameObject;
    friend class ObjectWorld;
    friend class RoutineScheduler;

    // Called every frame (Update) and after the routines (LateUpdate) once started. These defaults do
    // nothing and say so: a component whose class overrides neither is left out of those passes after its
    // first frame. (Private, so that no override can call them: it would be left out too.)
    virtual void Update() { defaultPasses_ |= kDefaultUpdate; }
    virtual void LateUpdate() { defaultPasses_ |= kDefaultLateUpdate; }
    static constexpr uint8_t kDefaultUpdate = 1, kDefaultLateUpdate = 2;

    int LearnClassIndex() const;

    mutable int classIndex_ = -1;
    uint8_t defaultPasses_ = 0;  // the defaults above that have run
    // Its place in the world's lists (ObjectWorld), and its order of creation.
    uint32_t slot_ = 0;
    uint32_t classSlot_ = 0;
    uint64_t serial_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool onEnabled_ = false;  // OnEnable has run and OnDisable not since
    bool started_ = false;
    bool destroyed_ = false;
    bool pendingDestroy_ = false;  // Destroy was called on it; it goes at the end of the frame
    // Destroyed, or going at the end of this frame with itself or its object: later passes skip it.
    bool IsGoing() const;
};

// Put inside a component class whose fields can be copied, so that Instantiate can clone it.
#define ENGINE_CLONEABLE(Type) \
    std::unique_ptr<::engine::Component> Clone() const override { return std::make_unique<Type>(*this); }

}  // namespace engine

#include "engine/GameObject.h"

namespace engine {
template <class T>
bool ComponentClass::Is(const Component& c) {
    if constexpr (std::is_same_v<T, Component>) {
        return true;
    } else {
        const int type = Index<T>(), cls = c.ClassIndex();
        if (uint8_t known = Lookup(type, cls)) return known == 2;
        return Learn(type, cls, dynamic_cast<const T*>(&c) != nullptr);
    }
}

inline bool Component::IsGoing() const {
    return destroyed_ || pendingDestroy_ || (gameObject && gameObject->IsPendingDestroy());
}
template <class T>
T* Component::GetComponent() const {
    return gameObject ? gameObject->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject ? gameObject->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject ? gameObject->GetComponentInParent<T>() : nullptr;
}
}  // namespace engine
