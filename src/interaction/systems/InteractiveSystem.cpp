/*
 * Runs one area in a fixed frame order: Update routes the pointers, steps the objects and then the
 * scroller, which stores the camera position it wants, and LateUpdate puts that position on the
 * camera. Registration depends on the camera and on the creation step, so RegisterIEntity triggers
 * that step itself when an entity arrives early. Start makes sure a scroller exists before the
 * objects are released for the first time.
 */
#include "interaction/systems/InteractiveSystem.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/Physics2DRaycaster.h"
#include "interaction/entities/IEGround.h"
#include "interaction/entities/IEntity.h"
#include "interaction/entities/IObject.h"
#include "interaction/systems/IInputSystem.h"
#include "interaction/systems/IOScrollingObject.h"

using engine::Vector2;
using engine::Vector3;

InteractiveSystem::InteractiveSystem() = default;
// Defined here, where IInputSystem is a complete type, because the unique_ptr member needs that to
// delete it.
InteractiveSystem::~InteractiveSystem() = default;

engine::Camera* InteractiveSystem::Camera() const {
    return camera.Get();
}

Vector2 InteractiveSystem::CameraPosition() const {
    return cameraPosition.xy();
}
// Changes only the stored position; the camera itself follows in LateUpdate.
void InteractiveSystem::CameraPositionX(float x) {
    cameraPosition.x = x;
}
void InteractiveSystem::CameraPositionY(float y) {
    cameraPosition.y = y;
}
IOScrollingObject* InteractiveSystem::ScrollingListner() const {
    return scrollingListner.Get();
}

void InteractiveSystem::Awake() {
    Create();
}

void InteractiveSystem::Create() {
    if (created_) return;
    // Set before the work is done, so a creation that finds no camera is not tried again.
    created_ = true;
    // The argument true includes inactive children in the search.
    camera = gameObject->GetComponentInChildren<engine::Camera>(true);
    iInputSystem = std::make_unique<IInputSystem>(this);
    engine::Camera* cam = camera.Get();
    if (!cam) {
        engine::Debug::LogError("Interactive system " + gameObject->name +
                                    " has no camera below it: it registers no entity and takes no pointer",
                                gameObject);
        return;
    }
    const float w = static_cast<float>(engine::Screen::Width()),
                h = static_cast<float>(engine::Screen::Height());
    const float size = cam->orthographicSize;
    // orthographicSize is half the visible height: a size of 5 on a 1920 by 1080 screen gives a
    // view about 17.8 wide and 10 high. A screen height of zero gives width 0 instead of a
    // division by zero.
    cameraSize = {h > 0 ? 2 * size * w / h : 0.f, 2 * size};
    // Taken in local space because LateUpdate writes it back to localPosition.
    cameraPosition = cam->transform->localPosition;
    if (!GetComponent<engine::BoxCollider2D>())
        engine::Debug::LogError("Interactive system " + gameObject->name +
                                    " has no box collider over its area: pointers do not reach it",
                                gameObject);
    raycaster_ = cam->GetComponent<engine::Physics2DRaycaster>();
    if (!raycaster_) raycaster_ = cam->gameObject->AddComponent<engine::Physics2DRaycaster>();
}

void InteractiveSystem::RegisterIEntity(IEntity* iEntity) {
    if (!iEntity) return;
    // An entity may register before this system's Awake has run; without this call there would be
    // no camera yet and the entity would be turned away.
    Create();
    const int key = iEntity->GetInstanceID();
    if (key == IEntity::EMPTY) {
        engine::Debug::LogError(iEntity->gameObject->name +
                                    " has no box collider: it cannot be registered with " + gameObject->name,
                                iEntity->gameObject);
        return;
    }
    if (!camera) {
        engine::Debug::LogError(iEntity->gameObject->name + " is not registered: interactive system " +
                                    gameObject->name + " has no camera",
                                iEntity->gameObject);
        return;
    }
    // The first registration under an id stands; a repeat gets neither OnRegistered nor Init.
    if (iEntities.count(key)) return;
    // Stored before the two callbacks below, so that a lookup by id made from within them already
    // finds the entity.
    iEntities[key] = iEntity;
    iEntity->OnRegistered();
    const bool initialized = InitIEntity(iEntity, key);
    engine::Debug::Log(
        std::string("Registered") + (initialized ? " and Initialized" : "") + " " + iEntity->gameObject->name,
        iEntity->gameObject);
}

void InteractiveSystem::UnRegisterIEntity(IEntity* iEntity) {
    if (!iEntity) return;
    const int key = iEntity->GetInstanceID();
    auto it = iEntities.find(key);
    // An id now held by another entity is left alone, so a late call cannot remove its successor.
    if (it == iEntities.end() || it->second.Raw() != iEntity) return;
    // The entry in initializedEntities stays, so an entity registering again under the same id is
    // not initialized a second time.
    iEntities.erase(it);
    iEntity->OnUnRegistered();
    engine::Debug::Log("UnRegistered " + iEntity->gameObject->name, iEntity->gameObject);
}

void InteractiveSystem::RegisterIObject(IObject* iObject) {
    const int key = iObject->GetTouchableInstanceID();
    if (key == IEntity::EMPTY) return;
    // try_emplace keeps the object already stored under this id.
    iObjects.try_emplace(key, iObject);
}

void InteractiveSystem::UnRegisterIObject(IObject* iObject) {
    // By the object, not by its touch collider's id: that collider may have gone before the object.
    std::erase_if(iObjects, [iObject](const auto& entry) { return entry.second.Raw() == iObject; });
}

void InteractiveSystem::RegisterTouchCollider(engine::BoxCollider2D* collider, IObject* iObject) {
    if (collider) touchColliders.try_emplace(collider->GetInstanceID(), iObject);
}

void InteractiveSystem::UnRegisterTouchCollider(engine::BoxCollider2D* collider, IObject* iObject) {
    if (collider) touchColliders.erase(collider->GetInstanceID());
    // Drops every remaining entry of this object, whichever collider it was stored under, and does
    // so even when the collider passed is null.
    std::erase_if(touchColliders, [iObject](const auto& entry) { return entry.second.Raw() == iObject; });
}

// Runs Init at most once per id and returns whether it ran now. An instanceID of EMPTY means that
// the entity's own id is used.
bool InteractiveSystem::InitIEntity(IEntity* iEntity, int instanceID) {
    const int key = instanceID == IEntity::EMPTY ? iEntity->GetInstanceID() : instanceID;
    if (initializedEntities.count(key)) return false;
    iEntity->Init();
    initializedEntities[key] = iEntity;
    return true;
}

IEntity* InteractiveSystem::GetIEntityByInstanceId(int instanceId) const {
    auto it = iEntities.find(instanceId);
    return it == iEntities.end() ? nullptr : it->second.Get();
}

void InteractiveSystem::StartPanning() {
    IOScrollingObject* scroller = scrollingListner.Get();
    engine::Camera* cam = camera.Get();
    if (!scroller || !cam) return;
    const float x = cam->transform->Position().x;
    // With the camera at x = 5 the pan runs from 25 to 5, so it ends where the camera stood.
    scroller->StartPanning(x + 20, x);
}

void InteractiveSystem::Start() {
    // A scroller set by the scene is kept; only a missing one is made here, and that one is
    // horizontal.
    if (!scrollingListner) {
        engine::GameObject* g = engine::GameObject::Create("ScrollingObject", gameObject);
        // The scroller's main collider; its Init gives it the area's size.
        g->AddComponent<engine::BoxCollider2D>();
        scrollingListner = g->AddComponent<IOScrollingObject>();
        scrollingListner->SetISystem();
    }
    StartIObjects();
}

void InteractiveSystem::StartIObjects() {
    std::vector<IObject*> list;
    for (auto& [key, ref] : iObjects)
        if (IObject* o = ref.Get()) list.push_back(o);
    std::sort(list.begin(), list.end(), [](IObject* a, IObject* b) { return a->CompareTo(b) < 0; });
    // Held as references from here on, because one object's OnReleased may destroy another that is
    // still waiting; the raw pointers in list would then dangle, while a reference is checked
    // again before use.
    std::vector<engine::Ref<IObject>> order(list.begin(), list.end());
    for (auto& ref : order)
        if (IObject* o = ref.Get()) o->OnReleased();
}

void InteractiveSystem::Update() {
    // Goes first, so that the object steps below work with this frame's pointer positions.
    if (engine::Physics2DRaycaster* r = raycaster_.Get()) r->Process();
    // A snapshot: an object's update may register or unregister objects. An object that has left by
    // the time its turn comes is skipped; one that arrived waits for the next frame.
    updateSnapshot_.assign(iObjects.begin(), iObjects.end());
    for (auto& [key, ref] : updateSnapshot_) {
        IObject* o = ref.Get();
        if (!o) continue;
        auto it = iObjects.find(key);
        // The id alone is not enough: another object may have registered under it during this
        // walk, and that one waits for the next frame.
        if (it == iObjects.end() || it->second.Get() != o) continue;
        o->IUpdate();
    }
    updateSnapshot_.clear();
    // The scroller is not in iObjects, so it is stepped here, after the objects, and its camera
    // position is the last one written before LateUpdate.
    if (IOScrollingObject* scroller = scrollingListner.Get()) scroller->IUpdate();
}

void InteractiveSystem::LateUpdate() {
    // The scroller sets only x and y; fixing z here replaces whatever depth Create read from the
    // scene.
    cameraPosition.z = CAMERA_Z;
    engine::Camera* cam = camera.Get();
    // An unchanged position is not written again.
    if (cam && !(cam->transform->localPosition == cameraPosition))
        cam->transform->localPosition = cameraPosition;
}

void InteractiveSystem::OnPointerDown(const engine::PointerEventData& eventData) {
    // A new press ends a running pan before the press is routed, so the pan and a drag do not both
    // steer the view.
    if (IOScrollingObject* scroller = scrollingListner.Get()) scroller->StopPAnning();
    if (iInputSystem) iInputSystem->OnPointerDown(eventData);
}

void InteractiveSystem::OnDrag(const engine::PointerEventData& eventData) {
    if (iInputSystem) iInputSystem->OnDrag(eventData);
}

void InteractiveSystem::OnPointerUp(const engine::PointerEventData& eventData) {
    if (iInputSystem) iInputSystem->OnPointerUp(eventData);
}

void InteractiveSystem::OnApplicationPause(bool paused) {
    // Passed on only when the pause begins; resuming does nothing here.
    if (paused && iInputSystem) iInputSystem->OnApplicationPause();
}
