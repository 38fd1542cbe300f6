#include "stickers/StickerPalette.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "interaction/systems/InteractiveSystem.h"
#include "stickers/RoomSticker.h"
#include "stickers/StickerRoomScene.h"

using engine::Vector2;
using engine::Vector3;

void StickerPalette::Init() {
    FitToSafeArea();
    IEPalette::Init();
    PlaceButton();
}

void StickerPalette::IUpdate() {
    IEPalette::IUpdate();
    FitToSafeArea();
    PlaceButton();
    CloseGap();
    if (engine::GameObject* empty = emptyLine.Get()) {
        const bool none = Stickers().empty();
        if (empty->ActiveSelf() != none) empty->SetActive(none);
    }
}

void StickerPalette::FitToView(float viewWidth, float scale, float band, float bannerLift) {
    // The strip fills the floor's band, its items a part of it; shown above the banner's place, hidden
    // just below the view.
    height = band;
    shownLift = bannerLift + band / 2;
    hiddenLift = -band / 2 - 0.05f;
    itemSide = band * ITEM_SHARE;
    for (IObject* item : Items())
        if (auto* s = dynamic_cast<RoomSticker*>(item); s && s->original) {
            engine::BoxCollider2D* main = s->original->MainCollider();
            const float side = main && main->size.x > 0 ? main->size.x : itemSide;
            s->transform->localScale = {itemSide / side, itemSide / side, 1};
        }
    // The strip and its rim reach past the view's ends.
    const float width = viewWidth + 2 * height;
    if (auto* rect = GetComponent<engine::RectTransform>()) rect->sizeDelta = {width, band};
    if (engine::Transform* rim = transform->Find("PaletteRim"))
        if (auto* rect = rim->gameObject->GetComponent<engine::RectTransform>()) rect->sizeDelta.x = width;
    for (engine::BoxCollider2D* c : {MainCollider(), TouchCollider()})
        if (c) c->size = {viewWidth, band};
    float half = 0;
    // The button: the first canvas below the strip (found by the palette's set-up, or here before it).
    engine::GameObject* button = toggleButton.Get();
    if (!button)
        if (auto* canvas = GetComponentInChildren<engine::Canvas>(true)) button = canvas->gameObject;
    if (button) {
        const float side = button->GetComponent<engine::RectTransform>()->sizeDelta.x;
        const float grow =
            side > 0 && scale > 0 ? std::max(1.f, kButtonTarget * kStickerRoomUnit / (side * scale)) : 1.f;
        button->transform->localScale = {grow, grow, 1};
        half = side * grow / 2;
    }
    buttonOffset.x = -viewWidth / 2 + std::max(buttonFromLeft, half + 0.2f);
    // At the shown strip's middle, whether the strip is shown or not (it never moves on the screen).
    buttonOffset.y = shownLift - hiddenLift;
    inset_ = -1;
    FitToSafeArea();
    PlaceButton();
}

float StickerPalette::ShownFraction() const {
    const float span = showPosition.y - hidePosition.y;
    return span != 0 ? std::clamp((transform->localPosition.y - hidePosition.y) / span, 0.f, 1.f) : 0.f;
}

void StickerPalette::PlaceButton() {
    // The button rides on the strip, but stays where it is in the view whether the strip is shown or not
    // (the strip slides up under it): as far above the bottom inset as the scene puts it above the hidden
    // strip.
    engine::GameObject* button = toggleButton.Get();
    if (!button) return;
    Vector3& p = button->transform->localPosition;
    p.x = buttonOffset.x;
    p.y = hidePosition.y + buttonOffset.y + std::max(0.f, inset_) - transform->localPosition.y;
    // In front of the strip it lies on, so that a press on it is the button's.
    p.z = -1;
}

float StickerPalette::BottomInset() const {
    engine::GameObject* panel = safePanel.Get();
    InteractiveSystem* sys = GetISystem();
    engine::Camera* cam = sys ? sys->Camera() : nullptr;
    if (!panel || !cam || engine::Screen::Height() <= 0) return 0;
    auto* rect = panel->GetComponent<engine::RectTransform>();
    if (!rect) return 0;
    const float bottomPixels = std::max(0.f, rect->GetScreenRect().y);
    return bottomPixels * cam->orthographicSize * 2 / static_cast<float>(engine::Screen::Height());
}

void StickerPalette::FitToSafeArea() {
    InteractiveSystem* sys = GetISystem();
    if (!sys) return;
    const float inset = BottomInset();
    if (inset == inset_) return;
    inset_ = inset;
    const float viewBottom = -sys->cameraSize.y / 2;
    showPosition.y = viewBottom + shownLift + inset;
    hidePosition.y = viewBottom + hiddenLift;
    // A strip at rest takes its new place at once; one sliding goes on to where it was heading.
    if (IsSliding()) return;
    const Vector2 at = isShowing ? showPosition : hidePosition;
    transform->localPosition.x = at.x;
    transform->localPosition.y = at.y;
}

RoomSticker* StickerPalette::ItemAt(Vector2 worldPoint) const {
    for (IObject* item : Items())
        if (auto* s = dynamic_cast<RoomSticker*>(item); s && s->original && s->IsOverlapPoint(worldPoint))
            return s;
    return nullptr;
}

std::vector<RoomSticker*> StickerPalette::Stickers() const {
    std::vector<RoomSticker*> out;
    for (IObject* item : Items())
        if (auto* s = dynamic_cast<RoomSticker*>(item))
            if (RoomSticker* real = s->original.Get()) out.push_back(real);
    return out;
}

IObject* StickerPalette::OnPointerDown(Vector2 worldPoint, int pointerId) {
    RoomSticker* item = ItemAt(worldPoint);
    RoomSticker* real = item ? item->original.Get() : nullptr;
    InteractiveSystem* sys = GetISystem();
    if (real && sys && TakeOut(real)) {
        // Back in the room, under the finger, and picked up by it.
        real->transform->SetParent(sys->transform, true);
        real->transform->localScale = {1, 1, 1};
        real->gameObject->SetActive(true);
        real->SetISystem(sys);
        real->AdoptRoom();
        real->transform->SetPosition({worldPoint.x, worldPoint.y, InteractiveSystem::DRAG_Z_ORDER});
        if (IObject* taken = real->OnPointerDown(worldPoint, pointerId)) return taken;
    }
    return IEPalette::OnPointerDown(worldPoint, pointerId);
}

bool StickerPalette::OnHandleInteractee(IObject* interactee) {
    auto* sticker = dynamic_cast<RoomSticker*>(interactee);
    if (!sticker || sticker->original) return IEPalette::OnHandleInteractee(interactee);
    if (!isShowing || sticker->inPalette) return false;
    PutIn(sticker, true);
    return true;
}

void StickerPalette::PutIn(RoomSticker* sticker, bool atDrop) {
    if (!sticker || sticker->original || sticker->inPalette || !contents) return;
    sticker->StopMoving();
    const Vector3 at = sticker->transform->Position();
    engine::BoxCollider2D* main = sticker->MainCollider();
    const float side = main && main->size.x > 0 ? main->size.x : itemSide;
    // Copied while inactive, so that the stand-in wakes knowing what it stands for.
    sticker->gameObject->SetActive(false);
    sticker->inPalette = true;
    engine::GameObject* copy = engine::Instantiate(sticker->gameObject, contents.Get());
    copy->name = "PaletteItem_" + sticker->word;
    auto* standIn = copy->GetComponent<RoomSticker>();
    if (!standIn) {
        engine::Destroy(copy);
        return;
    }
    standIn->original = sticker;
    standIn->word = sticker->word;
    // Placed from the strip's centre, whatever the sticker was placed from in its room.
    if (auto* rect = copy->GetComponent<engine::RectTransform>()) {
        rect->anchorMin = rect->anchorMax = rect->pivot = {0.5f, 0.5f};
        rect->anchoredPosition = {0, 0};
    }
    copy->transform->localScale = {itemSide / side, itemSide / side, 1};
    // Put at the end, or where it was let go.
    const Vector3 contentsAt = contents->transform->Position();
    copy->transform->SetPosition(atDrop ? Vector3{at.x, at.y, contentsAt.z}
                                        : Vector3{contentsAt.x + 1e5f, contentsAt.y, contentsAt.z});
    copy->SetActive(true);
    const bool shown = isShowing;
    isShowing = true;
    IEPalette::OnHandleInteractee(standIn);
    isShowing = shown;
}

bool StickerPalette::TakeOut(RoomSticker* sticker) {
    for (IObject* item : Items()) {
        auto* s = dynamic_cast<RoomSticker*>(item);
        if (!s || s->original.Get() != sticker) continue;
        // It stands for nothing any more, and goes at the end of the frame.
        s->original.Reset();
        s->gameObject->SetActive(false);
        engine::Destroy(s->gameObject);
        sticker->inPalette = false;
        gapPending_ = true;
        return true;
    }
    return false;
}

void StickerPalette::CloseGap() {
    if (!gapPending_) return;
    IObject* first = nullptr;
    for (IObject* item : Items()) {
        // The stand-in taken out goes at the end of its frame; the strip closes up after that.
        if (item->gameObject->IsPendingDestroy()) return;
        if (!first) first = item;
    }
    gapPending_ = false;
    if (!first) return;
    // Offered again, an item goes back to its own place, and the strip lays itself out without the gap.
    const bool shown = isShowing;
    isShowing = true;
    IEPalette::OnHandleInteractee(first);
    isShowing = shown;
}
