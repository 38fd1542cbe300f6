#pragma once
// An entity of a touch scene: a scene object with a box collider (its main collider) that the nearest
// InteractiveSystem above it tracks. It registers with that system when it is created or enabled and
// leaves it when disabled; Init runs once per system, on its first registration there. Its key in the
// system's registries is the main collider's instance id, so an entity needs a BoxCollider2D on its own
// object; one without it is reported in the log and stays unregistered.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "interaction/core/IFilter.h"

namespace engine {
class BoxCollider2D;
class GameObject;
}  // namespace engine

class IObject;
class InteractiveSystem;

class IEntity : public engine::Component {
public:
    // No id, no pointer.
    static constexpr int EMPTY = -999;

    // Kind bits (see ID); 0 unless set by the scene or by Init.
    int64_t id = 0;
    // The kinds of entity this one offers itself to when it is released (see IObject::OnReleased).
    IFilter onReleaseFilter;
    // The sound player of the entity's sounds; may be set by the scene, else one is added at creation.
    engine::Ref<engine::AudioSource> audioSource;

    IEntity() = default;

    // The box collider on the entity's own object, looked up on first use and kept.
    virtual engine::BoxCollider2D* MainCollider();
    // The main collider's world bounds: minimum x, maximum x, maximum y, minimum y, size (0 without one).
    float Left();
    float Right();
    float Top();
    float Bottom();
    float Width();
    float Height();
    IEntity* Parent() const { return parent.Get(); }

    // Runs once per system, on the entity's first registration with that system.
    virtual void Init() = 0;
    virtual void OnRegistered() {}
    virtual void OnUnRegistered() {}
    // Offered a released object; true when this entity has handled it.
    virtual bool OnHandleInteractee(IObject* interactee);
    // This entity for its own id, else the child entity of childrenIE with that id, else nullptr.
    virtual IEntity* GetIEByInstanceId(int instanceId);
    // Attaches the entity's object (keeping its world position) under parentTransform, or under the
    // parent's object when parentTransform is not given; without a parent, under its system's object
    // (looking for the system first when it has none). Then remembers the parent.
    virtual void SetParent(IEntity* parent, engine::GameObject* parentTransform = nullptr);

    InteractiveSystem* GetISystem() const;
    // Registers with the nearest InteractiveSystem on its own object or above it (none: with no system).
    void SetISystem();
    // Moves the entity to iSys: out of the registries of its current system, into those of iSys.
    void SetISystem(InteractiveSystem* iSys);
    // The main collider's instance id (EMPTY without a main collider): the entity's key in its system.
    int GetInstanceID();
    // Whether the two main colliders' bounds overlap (strictly: boxes that only touch do not).
    bool IsOverlapAABB(IEntity* iEntity);
    bool IsOverlapPoint(engine::Vector2 worldPoint);
    // The world position that puts the main collider's bottom at bottomInWorld.
    engine::Vector3 PositionAfterSettingBottom(float bottomInWorld);
    // "name (Type)", the entity's text form in the log.
    std::string ToString() const;

protected:
    // Copies the settings (id, filter, a sound player on the object itself), not the registration.
    IEntity(const IEntity& other);

    // Creation step: onto layer "Layer_8", register with the nearest system, add a sound player if none.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Plays clip once on the entity's player, unless the same clip is still playing and force is off.
    void PlaySound(const std::shared_ptr<engine::AudioClip>& clip, bool force);
    void StopSound();

    engine::Ref<InteractiveSystem> iSystem;
    // Child entities by instance id; made by the subclasses that have them.
    std::optional<std::map<int, engine::Ref<IEntity>>> childrenIE;

private:
    engine::Ref<engine::BoxCollider2D> mainCollider;
    engine::Ref<IEntity> parent;
    std::shared_ptr<engine::AudioClip> audioSourceClip;
    bool audioSourceOnSelf_ = false;  // a copy takes the player on its own object
};
