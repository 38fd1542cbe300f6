#pragma once
// The BoxCollider2Ds by the layer of their object, each layer's in creation order, so that a query reads
// only the layers it asks for. A collider joins when it is made and takes its place once it is on an
// object; it leaves when it goes; a change of its object's layer moves it (ObjectLayer's listener).
// Colliders of objects on a layer outside 0..31 are kept apart and never asked for.
//
// Main thread only, like every component.
#include <vector>

namespace engine {

class BoxCollider2D;
class GameObject;

class ColliderLayers {
public:
    static void Join(BoxCollider2D* c);
    static void Leave(BoxCollider2D* c);
    // Appends the colliders made in the current engine on the layers of mask (bit 1 << layer), in creation
    // order; whether they are enabled on active objects is the caller's to test.
    static void Collect(unsigned mask, std::vector<BoxCollider2D*>& out);
    // Calls visit(context, collider) for each collider Collect would give, layer by layer (each in creation
    // order), without gathering them. visit must make, destroy or move no collider.
    static void ForEach(unsigned mask, void (*visit)(void* context, BoxCollider2D* collider), void* context);

private:
    static void Insert(BoxCollider2D* c, int list);
    static void Remove(BoxCollider2D* c);
    static void PlaceArrivals();
    static void OnLayerChanged(GameObject& g, int previous);
};

}  // namespace engine
