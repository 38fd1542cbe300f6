#pragma once
// The layer of a scene object (GameObject::layer): read and written as an int. Setting another layer tells
// the modules that keep objects by layer (the physics queries), through the listeners they add.
//
// A copy is a plain value, as an int would be: writing to it changes no object.
namespace engine {

class GameObject;

class ObjectLayer {
public:
    // Told after an object's layer changed, with the layer it had.
    using Listener = void (*)(GameObject& object, int previous);
    // Adds a listener (once; later calls with the same one do nothing). Main thread only.
    static void AddListener(Listener listener);

    explicit ObjectLayer(GameObject* owner) : owner_(owner) {}
    ObjectLayer(const ObjectLayer& other) : value_(other.value_) {}
    ObjectLayer& operator=(const ObjectLayer& other) { return *this = other.value_; }
    ObjectLayer& operator=(int layer);
    operator int() const { return value_; }

private:
    GameObject* owner_ = nullptr;  // none for a copy
    int value_ = 0;
};

}  // namespace engine
