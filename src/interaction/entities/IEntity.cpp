/*
 * Gives an entity its bounds, its place in an interactive system, its parent and its sound. Bounds
 * and registry key both come from the cached main collider, so they fall back to 0 and EMPTY
 * together when there is none. Awake finds the system and enters its registries; enabling and
 * disabling then go in and out of that same system until SetISystem changes it. SetParent moves
 * only the object in the scene tree and leaves the registration alone, except that it looks for a
 * system when it needs one and has none.
 */
#include "interaction/entities/IEntity.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "interaction/core/SceneManager.h"
#include "interaction/entities/Layer.h"
#include "interaction/systems/InteractiveSystem.h"

using engine::Vector2;
using engine::Vector3;

// The source's player is not shared: only the fact that it sat on the source's own object is kept,
// and Awake then looks up the copy's own player.
IEntity::IEntity(const IEntity& other)
    : engine::Component(other),
      id(other.id),
      onReleaseFilter(other.onReleaseFilter),
      audioSourceOnSelf_(other.audioSource && other.audioSource->gameObject == other.gameObject) {}

engine::BoxCollider2D* IEntity::MainCollider() {
    if (!mainCollider) mainCollider = GetComponent<engine::BoxCollider2D>();
    return mainCollider.Get();
}

float IEntity::Left() {
    auto* c = MainCollider();
    return c ? c->Bounds().xMin() : 0;
}
float IEntity::Right() {
    auto* c = MainCollider();
    return c ? c->Bounds().xMax() : 0;
}
float IEntity::Top() {
    auto* c = MainCollider();
    return c ? c->Bounds().yMax() : 0;
}
float IEntity::Bottom() {
    auto* c = MainCollider();
    return c ? c->Bounds().yMin() : 0;
}
float IEntity::Width() {
    auto* c = MainCollider();
    return c ? c->Bounds().width : 0;
}
float IEntity::Height() {
    auto* c = MainCollider();
    return c ? c->Bounds().height : 0;
}

void IEntity::Awake() {
    const int layer = engine::LayerMask::NameToLayer(Layer::INTERACTABLE_8);
    if (layer >= 0)
        gameObject->layer = layer;
    else
        engine::Debug::LogError(std::string("No layer is called ") + Layer::INTERACTABLE_8 + ": " +
                                    gameObject->name + " keeps its layer",
                                gameObject);
    SetISystem();
    if (!audioSource && audioSourceOnSelf_) audioSource = GetComponent<engine::AudioSource>();
    if (!audioSource) audioSource = gameObject->AddComponent<engine::AudioSource>();
}

// The link to the system survives a disable, so re-enabling returns to it without a new search.
void IEntity::OnEnable() {
    if (InteractiveSystem* sys = iSystem.Get()) sys->RegisterIEntity(this);
}

void IEntity::OnDisable() {
    if (InteractiveSystem* sys = iSystem.Get()) sys->UnRegisterIEntity(this);
}

InteractiveSystem* IEntity::GetISystem() const {
    return iSystem.Get();
}

void IEntity::SetISystem() {
    SetISystem(gameObject ? gameObject->GetComponentInParent<InteractiveSystem>() : nullptr);
}

void IEntity::SetISystem(InteractiveSystem* iSys) {
    if (iSys == iSystem.Get()) return;
    // IObject's registration hooks read iSystem, so it must still name the old system while the
    // entity leaves and already name the new one when it enters.
    if (InteractiveSystem* old = iSystem.Get()) old->UnRegisterIEntity(this);
    iSystem = iSys;
    if (iSys) iSys->RegisterIEntity(this);
}

int IEntity::GetInstanceID() {
    auto* c = MainCollider();
    return c ? c->engine::Object::GetInstanceID() : EMPTY;
}

bool IEntity::OnHandleInteractee(IObject*) {
    return false;
}

// Subclasses without children leave childrenIE unset, and then only the entity's own id can match.
IEntity* IEntity::GetIEByInstanceId(int instanceId) {
    if (instanceId == GetInstanceID()) return this;
    if (childrenIE) {
        auto it = childrenIE->find(instanceId);
        if (it != childrenIE->end()) return it->second.Get();
    }
    return nullptr;
}

void IEntity::SetParent(IEntity* newParent, engine::GameObject* parentTransform) {
    if (newParent) {
        engine::GameObject* under = parentTransform ? parentTransform : newParent->gameObject;
        transform->SetParent(under->transform, true);
    } else {
        if (!iSystem) SetISystem();
        if (InteractiveSystem* sys = iSystem.Get())
            transform->SetParent(sys->transform, true);
        else
            engine::Debug::LogWarning(
                gameObject->name + " has no interactive system to be attached under; it stays", gameObject);
    }
    // Also runs when newParent is null, which clears the earlier parent.
    parent = newParent;
}

bool IEntity::IsOverlapAABB(IEntity* other) {
    if (!other) return false;
    return other->Left() < Right() && other->Right() > Left() && other->Top() > Bottom() &&
           other->Bottom() < Top();
}

bool IEntity::IsOverlapPoint(Vector2 worldPoint) {
    auto* c = MainCollider();
    return c && c->OverlapPoint(worldPoint);
}

// Works back from the bottom edge to the object's origin: for an unscaled box of height 2 with
// offset 0.5, a bottom at 3 gives y = 3 + 1 - 0.5 = 3.5. x and z stay as they are.
Vector3 IEntity::PositionAfterSettingBottom(float bottomInWorld) {
    Vector3 p = transform->Position();
    auto* c = MainCollider();
    const float offsetY = c ? c->offset.y : 0;
    return {p.x, bottomInWorld + Height() * 0.5f - offsetY, p.z};
}

std::string IEntity::ToString() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // The demangled name is allocated with malloc and belongs to the caller, so it is copied into
    // the string before being freed. On failure the mangled name is used, and freeing null does
    // nothing.
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string type = status == 0 && plain ? plain : mangled;
    std::free(plain);
    return (gameObject ? gameObject->name : std::string()) + " (" + type + ")";
}

void IEntity::PlaySound(const std::shared_ptr<engine::AudioClip>& clip, bool force) {
    engine::AudioSource* source = audioSource.Get();
    if (!clip || !source || !Core::SceneManager::soundEnabled) return;
    // A clip that ran to its end is still remembered here; forgetting it lets the same clip play
    // again without force.
    if (!source->IsPlaying()) audioSourceClip.reset();
    if (!force && audioSourceClip == clip) return;
    // A different clip, or a forced one, cuts off the current sound. StopSound also clears
    // audioSourceClip, so the new clip is stored after it.
    if (source->IsPlaying()) StopSound();
    audioSourceClip = clip;
    source->clip = clip;
    source->loop = false;
    source->Play();
}

void IEntity::StopSound() {
    if (engine::AudioSource* source = audioSource.Get()) source->Stop();
    audioSourceClip.reset();
}
