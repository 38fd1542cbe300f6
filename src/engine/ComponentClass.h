#pragma once
// What a component is, known from its creation: every component class gets a small index (dense, from 0)
// the first time a component of it is made, and each component keeps the index of its class. Whether a
// component is a T (its class is T or derives from it) is then one look-up in a table by class, answered
// once per class with a type test and kept. Modules keep tables of their own by the same index (the kinds
// of the scene walk, the UI's kinds).
//
// Main thread only, like every component; giving out indices is safe from any thread.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

class Component;

class ComponentClass {
public:
    // The index of a class (the dynamic class of a component, or a class or interface asked about).
    static int IndexOf(const std::type_info& type);
    template <class T>
    static int Index() {
        static const int index = IndexOf(typeid(T));
        return index;
    }
    // How many classes have an index so far.
    static int Count();

    // Whether c is a T. (Defined in Component.h, after the class.)
    template <class T>
    static bool Is(const Component& c);
    // c as a T, or nullptr.
    template <class T>
    static T* Cast(Component* c) {
        return c && Is<T>(*c) ? As<T>(c) : nullptr;
    }
    // c, known to be a T, as a T.
    template <class T>
    static T* As(Component* c) {
        if constexpr (std::is_base_of_v<Component, T>)
            return static_cast<T*>(c);
        else
            return dynamic_cast<T*>(c);  // an interface beside Component: the cast finds its place
    }

    // What is known of whether the class of index cls is a T: 0 not yet, 1 no, 2 yes.
    template <class T>
    static uint8_t Known(int cls) {
        return Lookup(Index<T>(), cls);
    }

private:
    static uint8_t Lookup(int type, int cls) {
        if (!isA_ || static_cast<size_t>(type) >= isA_->size()) return 0;
        const auto& row = (*isA_)[static_cast<size_t>(type)];
        return static_cast<size_t>(cls) < row.size() ? row[static_cast<size_t>(cls)] : 0;
    }
    static bool Learn(int type, int cls, bool yes);
    // By the index of the class asked about, then by the component's class. Made on first use and never
    // destroyed (components may be asked about while the program's statics go).
    static inline std::vector<std::vector<uint8_t>>* isA_ = nullptr;
};

}  // namespace engine
