/*
 * Keeps the tree of scene objects and converts points between local and world space. World values
 * aren't stored: they are worked out along the parent chain on each call, so a change to a parent
 * shows at once in its descendants. A child is listed in its parent's children_, a root in its
 * scene's roots_; SetParent moves the object between these lists, updates the scene of its subtree
 * and then tells the engine.
 */
#include "engine/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace engine {
namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.f;

Vector3 rotate(Vector3 v, float deg) {
    if (deg == 0) return v;
    float r = deg * kDegToRad, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    if (parent && parent->IsChildOf(this)) return;  // would make a cycle
    if (gameObject->destroying_ || (parent && parent->gameObject->destroying_)) {
        std::string where = parent ? "under '" + parent->gameObject->name + "'" : std::string("to the root");
        Debug::LogError("'" + gameObject->name + "' can't be moved " + where + ": it is being destroyed", gameObject);
        return;
    }
    // Must be read before parent_ changes, since the old chain is what gives the old world
    // position.
    Vector3 world = Position();
    bool wasActive = gameObject->ActiveInHierarchy();
    Scene* oldScene = gameObject->scene_;
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    } else if (oldScene) {
        auto& roots = oldScene->roots_;
        roots.erase(std::remove(roots.begin(), roots.end(), gameObject), roots.end());
    }
    parent_ = parent;
    Scene* newScene = oldScene;
    if (parent_) {
        parent_->children_.push_back(this);
        newScene = parent_->gameObject->scene_;
    } else if (oldScene) {
        oldScene->roots_.push_back(gameObject);
    }
    if (newScene != oldScene) {
        // Each object carries its own scene_ pointer, so a change of scene has to reach the whole
        // subtree, not just this object.
        std::vector<Transform*> stack{this};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            t->gameObject->scene_ = newScene;
            for (auto* c : t->children_) stack.push_back(c);
        }
    }
    // Only the position is kept. localRotation and localScale stay as they are, so the world
    // rotation and scale can change with the parent.
    if (worldPositionStays) SetPosition(world);
    if (Engine::Current()) Engine::Current()->OnParentChanged(gameObject);
    bool nowActive = gameObject->ActiveInHierarchy();
    if (wasActive != nowActive && Engine::Current()) Engine::Current()->OnActiveChanged(gameObject, nowActive);
}

int Transform::GetSiblingIndex() const {
    const auto* list = parent_ ? &parent_->children_ : nullptr;
    if (list) {
        auto it = std::find(list->begin(), list->end(), this);
        return static_cast<int>(it - list->begin());
    }
    if (auto* s = gameObject->GetScene()) {
        auto it = std::find(s->roots_.begin(), s->roots_.end(), gameObject);
        return static_cast<int>(it - s->roots_.begin());
    }
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    auto move = [&](auto& list, auto* item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it == list.end()) return;
        list.erase(it);
        // The item is already out of the list, so the index counts among the others: moving the
        // first of three to 2 leaves two others, and it is inserted after both.
        index = std::clamp(index, 0, static_cast<int>(list.size()));
        list.insert(list.begin() + index, item);
    };
    if (parent_)
        move(parent_->children_, this);
    else if (auto* s = gameObject->GetScene())
        move(s->roots_, gameObject);
}

// The clamp in SetSiblingIndex brings this huge index down to the end of the list.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

Transform* Transform::Find(const std::string& path) const {
    const Transform* cur = this;
    size_t start = 0;
    // Each turn matches one name among the direct children and takes the first that isn't pending
    // destruction. An empty part is looked up like any other, so "a/" asks for a child of "a" with
    // an empty name.
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (auto* c : cur->children_)
            if (c->gameObject->name == part && !c->gameObject->IsPendingDestroy()) {
                next = c;
                break;
            }
        cur = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(cur);
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

Vector3 Transform::Position() const { return parent_ ? parent_->TransformPoint(localPosition) : localPosition; }

void Transform::SetPosition(Vector3 world) {
    localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}

Vector3 Transform::LossyScale() const {
    return parent_ ? Vector3::Scale(parent_->LossyScale(), localScale) : localScale;
}

float Transform::Rotation() const { return parent_ ? parent_->Rotation() + localRotation : localRotation; }

Vector3 Transform::TransformPoint(Vector3 local) const {
    // Scale, then rotation, then offset. With scale 2, rotation 90 and position (10, 0), the point
    // (1, 0) becomes (2, 0), then (0, 2), then (10, 2). InverseTransformPoint undoes these steps
    // in reverse order, starting from the outermost parent.
    Vector3 p = rotate(Vector3::Scale(local, localScale), localRotation) + localPosition;
    return parent_ ? parent_->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    p = rotate(p - localPosition, -localRotation);
    // An axis scaled to almost nothing can't be undone, so it maps to 0 instead of to an infinite
    // or huge value.
    auto inv = [](float s) { return std::abs(s) < 1e-12f ? 0.f : 1.f / s; };
    return {p.x * inv(localScale.x), p.y * inv(localScale.y), p.z * inv(localScale.z)};
}

}  // namespace engine
