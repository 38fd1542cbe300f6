#include "scenes/RoomSticker.h"

#include <cmath>

#include "appflow/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics/BoxCollider2D.h"
#include "interaction/library/EasingFunction.h"
#include "interaction/library/LerpFunction.h"
#include "puzzle/SoundManager.h"
#include "scenes/StickerPlayroom.h"

using engine::Vector2;
using engine::Vector3;

void RoomSticker::Init() {
    IOFruit::Init();
    if (!room) room = gameObject->GetComponentInParent<StickerPlayroom>();
}

Vector3 RoomSticker::OnPositionUpdate(Vector3 newPosition) {
    if (StickerPlayroom* r = room.Get()) {
        engine::BoxCollider2D* main = MainCollider();
        const Vector2 half = main ? main->size * 0.5f : Vector2{};
        newPosition = r->Clamp(newPosition, half);
    }
    return IOFruit::OnPositionUpdate(newPosition);
}

void RoomSticker::OnSelected() {
    IOFruit::OnSelected();
    lifted_ = true;
    pickedAt_ = transform->Position();
    if (StickerPlayroom* r = room.Get()) r->PickedUp(this);
    if (engine::Animator* a = artwork.Get()) a->SetTrigger("picked");
}

void RoomSticker::OnReleased() {
    const bool byFinger = lifted_;
    lifted_ = false;
    tapped_ = false;
    IOFruit::OnReleased();
    if (!byFinger) return;
    StickerPlayroom* r = room.Get();
    const float restZ = r ? r->NextRestZ() : 0.f;
    const Vector3 here = transform->Position();
    if (tapped_) {
        transform->SetPosition({here.x, here.y, restZ});
        return;
    }
    // The rest of the way to where the finger left it, then it stays.
    const Vector2 wanted = touchPoint + offset;
    Vector3 target{wanted.x, wanted.y, restZ};
    if (r) {
        engine::BoxCollider2D* main = MainCollider();
        target = r->Clamp(target, main ? main->size * 0.5f : Vector2{});
    }
    MoveTo(target, Library::LerpFunction::GetLerpFunction(&Library::EasingFunction::EaseOutCubic, GLIDE_STEP,
                                                          std::nullopt));
    SoundManager::PlaySound("jigsawPieceDrop");
    const Vector2 moved = target.xy() - pickedAt_.xy();
    if (r && moved.SqrMagnitude() >= MOVED_DISTANCE * MOVED_DISTANCE) r->Moved(this);
}

bool RoomSticker::OnTap() {
    tapped_ = true;
    if (spokenWord.empty())
        if (GameManager* gm = GameManager::Existing(); gm && gm->imagesDatabase)
            spokenWord = gm->imagesDatabase->SoundOf(word);
    if (!spokenWord.empty()) PlaySound(engine::AudioClip::Load(spokenWord), false);
    if (engine::Animator* a = artwork.Get()) a->SetTrigger("tapped");
    return true;
}

void RoomSticker::IUpdate() {
    IOFruit::IUpdate();
    const float wanted = IsHeld() ? LIFTED_SCALE : 1.f;
    float& scale = transform->localScale.x;
    if (scale == wanted) return;
    scale = std::abs(wanted - scale) < 0.002f ? wanted : scale + (wanted - scale) * SCALE_RATE;
    transform->localScale.y = scale;
}

void RoomSticker::PlayPickSound() {
    SoundManager::PlaySound("jigsawPiecePick");
}
