#include "engine/physics/ColliderLayers.h"

#include <algorithm>
#include <cstdint>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/ObjectLayer.h"
#include "engine/physics/BoxCollider2D.h"

namespace engine {
namespace {

constexpr int kOutside = LayerMask::kLayerCount;  // the list of colliders on layers outside 0..31

struct Registry {
    uint64_t made = 0;                                  // colliders made so far: the order of creation
    std::vector<BoxCollider2D*> unplaced;               // made, not yet seen on an object
    std::vector<BoxCollider2D*> byLayer[kOutside + 1];  // each in creation order
};

// Made on first use, never destroyed: colliders may still go while the program's statics do.
Registry& registry() {
    static auto* r = new Registry;
    return *r;
}

int listOf(int layer) {
    return layer >= 0 && layer < LayerMask::kLayerCount ? layer : kOutside;
}

bool earlier(const BoxCollider2D* a, const BoxCollider2D* b) {
    return a->CreationOrder() < b->CreationOrder();
}

}  // namespace

void ColliderLayers::Insert(BoxCollider2D* c, int list) {
    auto& v = registry().byLayer[list];
    v.insert(std::upper_bound(v.begin(), v.end(), c, earlier), c);
    c->placedList_ = list;
}

void ColliderLayers::Remove(BoxCollider2D* c) {
    auto& v = registry().byLayer[c->placedList_];
    auto it = std::lower_bound(v.begin(), v.end(), c, earlier);
    if (it != v.end() && *it == c) v.erase(it);
    c->placedList_ = BoxCollider2D::kUnplaced;
}

// Colliders that have come onto objects since the last query take their places.
void ColliderLayers::PlaceArrivals() {
    auto& pending = registry().unplaced;
    if (pending.empty()) return;
    size_t kept = 0;
    for (BoxCollider2D* c : pending) {
        if (c->gameObject)
            Insert(c, listOf(c->gameObject->layer));
        else
            pending[kept++] = c;
    }
    pending.resize(kept);
}

void ColliderLayers::OnLayerChanged(GameObject& g, int /*previous*/) {
    for (size_t i = 0; i < g.Components().size(); ++i) {
        auto* c = ComponentClass::Cast<BoxCollider2D>(g.Components()[i].get());
        if (!c || c->placedList_ == BoxCollider2D::kUnplaced) continue;
        const int list = listOf(g.layer);
        if (list == c->placedList_) continue;
        Remove(c);
        Insert(c, list);
    }
}

void ColliderLayers::Join(BoxCollider2D* c) {
    Registry& r = registry();
    if (r.made == 0) ObjectLayer::AddListener(OnLayerChanged);
    c->creationOrder_ = ++r.made;
    c->engine_ = Engine::Current();
    c->placedList_ = BoxCollider2D::kUnplaced;
    r.unplaced.push_back(c);
}

void ColliderLayers::Leave(BoxCollider2D* c) {
    if (c->placedList_ != BoxCollider2D::kUnplaced) {
        Remove(c);
        return;
    }
    auto& pending = registry().unplaced;
    pending.erase(std::remove(pending.begin(), pending.end(), c), pending.end());
}

void ColliderLayers::Collect(unsigned mask, std::vector<BoxCollider2D*>& out) {
    PlaceArrivals();
    const Engine* engine = Engine::Current();
    const size_t first = out.size();
    int lists = 0;
    for (int layer = 0; layer < LayerMask::kLayerCount; ++layer) {
        if (!(mask & (1u << layer))) continue;
        const auto& v = registry().byLayer[layer];
        if (v.empty()) continue;
        ++lists;
        for (BoxCollider2D* c : v)
            if (c->engine_ == engine) out.push_back(c);
    }
    if (lists > 1) std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(), earlier);
}

void ColliderLayers::ForEach(unsigned mask, void (*visit)(void*, BoxCollider2D*), void* context) {
    PlaceArrivals();
    const Engine* engine = Engine::Current();
    for (int layer = 0; layer < LayerMask::kLayerCount; ++layer) {
        if (!(mask & (1u << layer))) continue;
        for (BoxCollider2D* c : registry().byLayer[layer])
            if (c->engine_ == engine) visit(context, c);
    }
}

}  // namespace engine
