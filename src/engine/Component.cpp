/*
 * Passes a component's enabled changes and routines on to the engine, and settles its class index
 * on first need.
 */
#include "engine/Component.h"

#include <typeinfo>

#include "engine/Engine.h"

namespace engine {

Component::Component() = default;
// Life-cycle flags and list slots keep their defaults, so a copy of a started component does not
// count as started.
Component::Component(const Component& other) : Object(other, 0), enabled_(other.enabled_) {}
Component::~Component() = default;

int Component::LearnClassIndex() const {
    // Inside a base constructor typeid would name that base, and the wrong index would be kept.
    classIndex_ = ComponentClass::IndexOf(typeid(*this));
    return classIndex_;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (gameObject && Engine::Current()) Engine::Current()->OnEnabledChanged(this);
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && !destroyed_ && gameObject && gameObject->ActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) { return Engine::Get().StartRoutine(this, std::move(routine)); }
void Component::StopRoutine(const RoutineHandle& handle) { Engine::Get().StopRoutine(handle); }
void Component::StopAllRoutines() { Engine::Get().StopRoutinesOf(this); }

}  // namespace engine
