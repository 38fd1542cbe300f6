/*
 * Keeps a scene object's own state and components, and turns the static and free functions into
 * calls on the current engine. Parent links live in the transforms, and whether an object is
 * active in the hierarchy is worked out from them on demand, not stored. The engine is told of a
 * change only once the object's own fields are up to date.
 */
#include "engine/GameObject.h"

#include <typeinfo>

#include "engine/Component.h"
#include "engine/Engine.h"

namespace engine {

GameObject::GameObject(std::string n) : name(std::move(n)), transform(&transform_), transform_(this) {}
// Defined here because destroying components_ needs the full Component type, which the header only
// declares.
GameObject::~GameObject() = default;

GameObject* GameObject::Create(const std::string& name, GameObject* parent) {
    return Engine::Get().CreateObject(name, parent);
}

GameObject* GameObject::Find(const std::string& name) { return Engine::Get().FindObject(name, false); }

GameObject* GameObject::FindWithTag(const std::string& tag) {
    auto all = Engine::Get().FindObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    return Engine::Get().FindObjectsWithTag(tag);
}

bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* g = this; g; g = g->Parent())
        if (!g->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Under an inactive parent, was and now are both false: the flag flips but the engine hears
    // nothing, as nothing became active or inactive.
    bool was = ActiveInHierarchy();
    activeSelf_ = active;
    bool now = ActiveInHierarchy();
    if (was != now && Engine::Current()) Engine::Current()->OnActiveChanged(this, now);
}

Scene* GameObject::GetScene() const { return scene_; }

GameObject* GameObject::Parent() const { return transform_.parent_ ? transform_.parent_->gameObject : nullptr; }

void GameObject::AttachComponent(std::unique_ptr<Component> c, int classIndex) {
    // Class index and back pointers are set before the component is announced, so whatever
    // OnComponentAttached runs can use them. Both vectors grow together, since index i must mean
    // the same component in each.
    c->classIndex_ = classIndex >= 0 ? classIndex : ComponentClass::IndexOf(typeid(*c));
    c->gameObject = this;
    c->transform = transform;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    componentClasses_.push_back(raw->classIndex_);
    Engine::Get().OnComponentAttached(raw);
}

bool GameObject::IsComponentDestroyed(const Component* c) { return c->destroyed_; }

void Destroy(GameObject* object, float delaySeconds) {
    // Null or no current engine makes this a no-op, whereas DontDestroyOnLoad and Instantiate
    // throw from Get when no engine is current.
    if (object && Engine::Current()) Engine::Current()->DestroyObject(object, delaySeconds);
}
void Destroy(Component* component) {
    if (component && Engine::Current()) Engine::Current()->DestroyComponent(component);
}
void DontDestroyOnLoad(GameObject* object) {
    if (object) Engine::Get().MarkDontDestroyOnLoad(object);
}
GameObject* Instantiate(const GameObject* original, GameObject* parent) {
    return original ? Engine::Get().Clone(original, parent) : nullptr;
}

}  // namespace engine
