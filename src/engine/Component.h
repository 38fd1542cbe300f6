#pragma once
// A component adds behaviour to a scene object. Life cycle, in this order: Awake (when added to an active
// object, or when its object first becomes active; inside a scene build, after the builder has finished),
// OnEnable, Start (before its first Update), Update and LateUpdate every frame, OnDisable, OnDestroy.
// OnApplicationPause when the application is paused or resumed.
#include <memory>
#include <string>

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

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}

    // For Clone implementations: copies the fields, with a fresh identity and no owner.
    Component(const Component& other);

private:
    friend class GameObject;
    friend class ObjectWorld;
    friend class RoutineScheduler;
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
