#pragma once
// An entity that pointers press, drag, tap and drop. Its touch collider (a child "TouchCollider" on
// layer "Layer_9", made from the main collider when the scene gives none) takes the presses. While a
// pointer holds it, a non-static object is lifted to z DRAG_Z_ORDER under its system and follows the
// pointer every frame, hovering over the entities its hover filter names. On release a short press that
// did not move is a tap (OnTap); otherwise the object is offered to the entities under it that its
// release filter names, nearest first, until one handles it. MoveTo glides it along a curve.
//
// Subclasses change the behaviour through the virtual hooks. Pointer calls report the object that takes
// the pointer, or nullptr to decline it (the router then asks the next candidate).
#include <functional>
#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/physics/ContactFilter2D.h"
#include "interaction/core/IFilter.h"
#include "interaction/entities/IEntity.h"
#include "interaction/library/LerpFunction.h"

namespace engine {
class BoxCollider2D;
}

class IObject : public IEntity {
public:
    // Presses released within this many frames of going down can be taps.
    static constexpr int TAP_FRAMES = 14;
    // A tap must not have moved the object further than this squared distance (local units).
    static constexpr float TAP_SQR_DISTANCE = 0.0001f;
    // Results of the overlap query kept per walk.
    static constexpr int MAX_OVERLAPS = 50;

    IObject() = default;

    // Orders objects back to front: the one with the greater world z first. Objects of equal z are in
    // the order of their touch colliders' instance ids; 0 only for the object itself.
    virtual int CompareTo(IObject* other);
    // The drag step, every frame, from the system.
    virtual void IUpdate();
    // Places the object at a world position and reports it; subclasses constrain the placement.
    virtual engine::Vector3 OnPositionUpdate(engine::Vector3 newPosition);
    // The touch collider's instance id: the object's key in its system (EMPTY without one).
    virtual int GetTouchableInstanceID();
    virtual IObject* OnPointerDown(engine::Vector2 worldPoint, int pointerId);
    virtual IObject* OnPointerDrag(engine::Vector2 worldPoint, int pointerId);
    virtual IObject* OnPointerUp(engine::Vector2 worldPoint, int pointerId);
    // Picking up (from a press).
    virtual void OnSelected();
    // After each drag step, with the distance moved: tracks hovering.
    virtual void OnMoved(engine::Vector2 moveVector);
    // Dropping (from a release, at system start-up, and when carried to another system): tap test, then
    // the release chain.
    virtual void OnReleased();
    virtual bool OnHoverEnter(IEntity* interactor);
    virtual bool OnHoverStay(IEntity* interactor);
    virtual bool OnHoverExit(IEntity* interactor);
    virtual bool OnTap();
    // Offers this object to intercator; true when it handled it.
    virtual bool OnHandleInteractor(IEntity* intercator);
    virtual void PlayGroundHitSound() {}
    virtual void PlayPickSound() {}

    void OnRegistered() override;
    void OnUnRegistered() override;

    // World position; setting it goes through OnPositionUpdate.
    engine::Vector3 Position() const;
    void SetPosition(engine::Vector3 value);
    engine::Vector3 LocalPosition() const;
    void SetLocalPosition(engine::Vector3 value);
    // The touch collider, found or made on first use.
    engine::BoxCollider2D* TouchCollider();

    // Walks the registered entities whose main colliders overlap this object's main collider and whose
    // id the filter matches, nearest first within groups of nearly equal z; visit reports true to stop.
    // One walk must end before this object starts another.
    void GetCastedInteractors(const IFilter& filter, const std::function<bool(IEntity*)>& visit);

    // Moves to newPos along the motion (linear at five times the frame time per step when none), in
    // local or world coordinates; z is set at once. Replaces a move under way.
    void MoveTo(engine::Vector3 newPos, std::shared_ptr<Library::LerpFunction> lerpFunction = nullptr,
                bool isLocal = false);

    bool IsStatic() const { return isStatic; }
    int DraggingPointerId() const { return draggingPointerId; }
    IEntity* HoverInteractor() const { return hoverInteractor.Get(); }
    bool IsMoving() const { return moveRoutine.IsValid() && !moveRoutine.IsDone(); }

protected:
    // Copies the settings (static, follow rate, filters), not the pointer or the motion.
    IObject(const IObject& other);

    bool isStatic = false;
    engine::Vector2 offset;
    engine::Vector2 speed;
    engine::Vector2 prevPos;
    engine::Vector2 currPos;
    engine::Vector2 touchPoint;
    engine::Vector2 speedMultiplier{10, 10};
    int draggingPointerId = EMPTY;
    IFilter onHoverFilter;
    engine::RoutineHandle moveRoutine;
    // Frame of the last press; EMPTY before the first, so that nothing counts as a tap without a press.
    int64_t frameTouched = EMPTY;
    engine::Vector2 posTouched;
    engine::Ref<IEntity> hoverInteractor;

private:
    void SortColliders(int count, std::vector<engine::BoxCollider2D*>& list);
    void SortList(std::vector<engine::BoxCollider2D*>& list, int from, int to);
    engine::Routine MoveRoutine(engine::Vector3 newPos, std::shared_ptr<Library::LerpFunction> lerpFunction,
                                bool isLocal);

    std::vector<engine::BoxCollider2D*> colliders;
    engine::ContactFilter2D contactFilter;
    engine::Ref<engine::BoxCollider2D> touchCollider;
};
