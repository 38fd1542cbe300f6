#pragma once
// What the owner of a StateManager supplies: the names of its states, the kind of snapshot, and the
// copying of its settings into and out of a snapshot. The owner is a component on the manager's object.
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/GameObject.h"
#include "interaction/state/IState.h"

class StateManagerDelegate {
public:
    // Adds a snapshot of the owner's kind to an object and reports it.
    using StateType = std::function<IState*(engine::GameObject&)>;

    virtual ~StateManagerDelegate() = default;
    virtual std::vector<std::string> GetStates() = 0;
    virtual StateType GetStateType() = 0;
    // Applies a snapshot to the owner.
    virtual void CopyStateFrom(IState* state) = 0;
    // Stores the owner's current settings in a snapshot.
    virtual void CopyStateTo(IState* state) = 0;

    template <class T>
    static StateType StateTypeOf() {
        static_assert(std::is_base_of_v<IState, T>, "a snapshot kind derives from IState");
        return [](engine::GameObject& g) -> IState* { return g.AddComponent<T>(); };
    }
};
