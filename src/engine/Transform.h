#pragma once
// Position, rotation (degrees about z) and scale of a scene object relative to its parent, and the hierarchy.
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject* owner) : gameObject(owner) {}

    GameObject* const gameObject;

    Vector3 localPosition;
    float localRotation = 0;  // degrees, counter-clockwise
    Vector3 localScale = Vector3::One();

    Transform* Parent() const { return parent_; }
    // Moves this object under a new parent (nullptr: a root of its scene). With worldPositionStays the
    // world position is kept. Refused, with an error in the log, while this object or the new parent is
    // being destroyed (the end-of-frame destruction is running).
    void SetParent(Transform* parent, bool worldPositionStays = false);
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const { return children_.at(i); }
    const std::vector<Transform*>& Children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // Finds a descendant by a path of names separated by '/'.
    Transform* Find(const std::string& path) const;
    Transform* Root();
    bool IsChildOf(const Transform* other) const;

    Vector3 Position() const;  // world position
    void SetPosition(Vector3 world);
    Vector3 LossyScale() const;
    float Rotation() const;  // world rotation in degrees
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

private:
    friend class GameObject;
    friend class ObjectWorld;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace engine
