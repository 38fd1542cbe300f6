#pragma once
// The root of one playable touch area. Its object carries a box collider covering the area and, below
// it, the orthographic camera that looks at it. It keeps the registries of its entities, its interactive
// objects and their touch colliders (all by instance id, walked in ascending id order), routes the
// area's pointers through its IInputSystem, runs its objects' drag steps every frame, and moves the
// camera to the position its scroller asks for after every frame's updates.
//
// The area takes pointers through a Physics2DRaycaster on the camera; the system adds one when the
// camera has none, and has it route the frame's pointers before the objects' drag steps, so that they
// are converted through the camera where the previous frame left it. A system without a camera is
// reported in the log and registers no entity.
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/IPointerHandler.h"

namespace engine {
class BoxCollider2D;
class Camera;
class Physics2DRaycaster;
}  // namespace engine

class IEGround;
class IEntity;
class IInputSystem;
class IObject;
class IOScrollingObject;

class InteractiveSystem : public engine::Component, public engine::IPointerHandler {
public:
    // The z of an object while a pointer holds it.
    static constexpr float DRAG_Z_ORDER = -45.0f;
    // The camera's z, held after every frame.
    static constexpr float CAMERA_Z = -50.0f;

    InteractiveSystem();
    ~InteractiveSystem() override;

    // Interactive objects by touch-collider instance id.
    std::map<int, engine::Ref<IObject>> iObjects;
    // Registered entities by main-collider instance id.
    std::map<int, engine::Ref<IEntity>> iEntities;
    // Touch-collider instance id -> its object; the router reads this same map.
    std::map<int, engine::Ref<IObject>> touchColliders;
    // The pointer router, made with the system.
    std::unique_ptr<IInputSystem> iInputSystem;
    // Visible world width and height.
    engine::Vector2 cameraSize;
    // The scene's main ground, for the game's own use.
    engine::Ref<IEGround> mainGround;
    // The scroller; set by the scene, or made at start-up.
    engine::Ref<IOScrollingObject> scrollingListner;

    engine::Camera* Camera() const;
    engine::Vector2 CameraPosition() const;
    void CameraPositionX(float x);
    void CameraPositionY(float y);
    IOScrollingObject* ScrollingListner() const;

    void RegisterIEntity(IEntity* iEntity);
    void UnRegisterIEntity(IEntity* iEntity);
    void RegisterIObject(IObject* iObject);
    void UnRegisterIObject(IObject* iObject);
    void RegisterTouchCollider(engine::BoxCollider2D* collider, IObject* iObject);
    void UnRegisterTouchCollider(engine::BoxCollider2D* collider, IObject* iObject);
    IEntity* GetIEntityByInstanceId(int instanceId) const;
    // The opening pan: from 20 units right of the camera back to it (nothing without a scroller).
    void StartPanning();

    void OnPointerDown(const engine::PointerEventData& eventData) override;
    void OnDrag(const engine::PointerEventData& eventData) override;
    void OnPointerUp(const engine::PointerEventData& eventData) override;

protected:
    // System creation: camera, registries, router, camera size and position.
    void Awake() override;
    // Start-up step: the scroller when none is set, then every object settles (StartIObjects).
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnApplicationPause(bool paused) override;
    // Releases every object once, back to front, so that each settles on what lies under it.
    void StartIObjects();

private:
    // Runs the creation step once, whichever comes first: the system's own creation or an entity
    // registering before it.
    void Create();
    bool InitIEntity(IEntity* iEntity, int instanceID);

    bool created_ = false;
    std::map<int, engine::Ref<IEntity>> initializedEntities;
    engine::Ref<engine::Camera> camera;
    engine::Vector3 cameraPosition;
    engine::Ref<engine::Physics2DRaycaster> raycaster_;
    // The objects walked by this frame's update, taken before the walk.
    std::vector<std::pair<int, engine::Ref<IObject>>> updateSnapshot_;
};
