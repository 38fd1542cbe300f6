#pragma once
// A gateway between the interactive systems of one scene (a door, a gate). Objects sent to it wait as
// parcels; when it fires, the target system becomes the active one and every parcel is carried there: it
// arrives near the spawn point (up to 2 units left of it, up to 2 above or below, at z 0) and settles on
// what lies under its new place.
#include <vector>

#include "engine/Object.h"
#include "interaction/entities/IObject.h"

namespace engine {
class GameObject;
}
class InteractiveSystem;

class IOSceneSwitch : public IObject {
public:
    ENGINE_CLONEABLE(IOSceneSwitch)

    engine::Ref<InteractiveSystem> targetScene;
    // Where carried objects arrive.
    engine::Ref<engine::GameObject> spawnPoint;

    IOSceneSwitch() = default;
    IOSceneSwitch(const IOSceneSwitch& other)
        : IObject(other), targetScene(other.targetScene), spawnPoint(other.spawnPoint) {}

    void Init() override;
    void SendParcel(IObject* parcel);
    void Switch();
    size_t ParcelCount() const { return parcels.size(); }

private:
    std::vector<engine::Ref<IObject>> parcels;
};
