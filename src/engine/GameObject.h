#pragma once
// A scene object: name, tag, layer, active flag, a transform with parent and children, and the components
// it owns. Create objects with GameObject::Create; destroy them with Destroy (deferred to the end of the frame).
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/ComponentClass.h"
#include "engine/Object.h"
#include "engine/ObjectLayer.h"
#include "engine/Transform.h"

namespace engine {

class Component;
class Scene;

class GameObject : public Object {
public:
    // Made by Create; the engine owns every scene object.
    explicit GameObject(std::string name);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    ObjectLayer layer{this};  // 0..31; reads and writes as an int
    Transform* const transform;

    // A new object in the scene being built, else in the active scene; under parent when given.
    static GameObject* Create(const std::string& name = "GameObject", GameObject* parent = nullptr);
    // Finds an active object by name in the loaded scenes (depth first); nullptr when none.
    static GameObject* Find(const std::string& name);
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);
    bool CompareTag(const std::string& t) const { return tag == t; }
    Scene* GetScene() const;
    GameObject* Parent() const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c), ComponentClass::Index<T>());
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (size_t i = 0; i < components_.size(); ++i)
            if (IsA<T>(i) && !IsComponentDestroyed(components_[i].get()))
                return ComponentClass::As<T>(components_[i].get());
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (size_t i = 0; i < components_.size(); ++i)
            if (IsA<T>(i) && !IsComponentDestroyed(components_[i].get()))
                out.push_back(ComponentClass::As<T>(components_[i].get()));
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto* child : transform->Children())
            if (auto* t = child->gameObject->template GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->Parent())
            if (auto* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    // The class index (ComponentClass) of each component, in the order of Components(): what the components
    // are, read without reading the components themselves.
    const std::vector<int>& ComponentClasses() const { return componentClasses_; }

    // True once Destroy has been called on this object or an ancestor it still has (it goes at the end of
    // the frame). Moved out from under a destroyed ancestor before then, it is normal again, unless Destroy
    // was called on it too; moved under one, it goes with it (see ObjectWorld).
    bool IsPendingDestroy() const { return pendingDestroy_; }

private:
    friend class ObjectWorld;
    friend class SceneLoader;
    friend class Transform;
    // classIndex: the index of c's class when the caller knows it (-1: looked up).
    void AttachComponent(std::unique_ptr<Component> c, int classIndex = -1);
    static bool IsComponentDestroyed(const Component* c);
    // Whether component i is a T: known by its class, or learnt from the component.
    template <class T>
    bool IsA(size_t i) const {
        if (uint8_t known = ComponentClass::Known<T>(componentClasses_[i])) return known == 2;
        return ComponentClass::Is<T>(*components_[i]);
    }
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (auto* child : transform->Children())
            child->gameObject->template CollectInChildren<T>(out, includeInactive);
    }

    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<int> componentClasses_;  // beside components_
    bool activeSelf_ = true;
    bool pendingDestroy_ = false;    // it, or an ancestor, is to be destroyed at the end of the frame
    bool destroyRequested_ = false;  // Destroy was called on it
    bool destroying_ = false;        // its destruction is running: it can no longer be moved or changed
    Scene* scene_ = nullptr;         // the scene of its root
};

// Destroys an object (its children and components too) or a component at the end of this frame, or after
// a delay in seconds of the frame clock. From the call on, what is destroyed misses the rest of the frame's
// passes (start, update, routines, after-update); handles to it read empty once the frame has ended.
void Destroy(GameObject* object, float delaySeconds = 0);
void Destroy(Component* component);
// Keeps a root object (and its children) alive across scene loads.
void DontDestroyOnLoad(GameObject* object);
// A copy of an object and its subtree, with clones of its copyable components, under parent (or at root).
// A component's Clone that throws leaves no half copy behind; the throw reaches the caller.
GameObject* Instantiate(const GameObject* original, GameObject* parent = nullptr);

}  // namespace engine
