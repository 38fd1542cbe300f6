// The credits screen: the header, and the credits text scrolling in the world under it, seen by a camera
// that shows the canvas's height (one world unit is 100 design units: 9.6 each way on the portrait
// design); a finger anywhere drags it. The top bar's back button leads back to the settings' screen.
#include "appflow/Credits.h"
#include "appflow/CreditsScroller.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Physics2DRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "appflow/RoadKit.h"
#include "scenes/RoadScenes.h"
#include "appflow/RoadServices.h"
#include "common/ShapeLayout.h"

using namespace engine;
using namespace road;

namespace {
constexpr int kFamily = 6;
}

void BuildCreditsScene(Scene&) {
    EnsureRoadServices(kFamily);
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->transform->localPosition = {0, 0, -10};
    auto* cam = cameraObject->AddComponent<Camera>();
    // One world unit is 100 canvas units whatever the screen's shape: the camera sees the canvas's height.
    cam->orthographicSize = CanvasUnits().y / 200;
    cam->backgroundColor = Tint(FamilyColor(kFamily), 0.82f);
    cameraObject->AddComponent<Physics2DRaycaster>();

    GameObject* canvas = MakeCanvas("CreditsCanvas", 1);
    MakeHeader(canvas, kFamily, "Credits", "Icons/info", "credits_title");

    // The template: a world-space canvas at one hundredth of a unit per canvas unit, with the label.
    GameObject* textTemplate = GameObject::Create("CreditsTextTemplate");
    GameObject* textCanvas = UiBuilder::Create("CreditsText", textTemplate);
    auto* c = textCanvas->AddComponent<Canvas>();
    c->renderMode = RenderMode::WorldSpace;
    c->receivesRaycasts = false;
    textCanvas->transform->localScale = {1 / Credits::TEXT_UNITS, 1 / Credits::TEXT_UNITS, 1};
    textCanvas->GetComponent<RectTransform>()->sizeDelta = {960, 100};
    TextStyle style;
    style.fontSize = 56;
    style.color = kInk;
    style.alignment = TextAnchor::UpperCenter;
    UiBuilder::AddText(textCanvas, "", style);
    textTemplate->SetActive(false);

    GameObject* creditsObject = GameObject::Create("Credits");
    // The text hangs below the object: it starts just below the header.
    creditsObject->transform->localPosition = {0, cam->orthographicSize - 2.4f, 0};
    auto* credits = creditsObject->AddComponent<Credits>();
    credits->textTemplate = textTemplate;
    // On a change of shape the camera takes the new height, and the text keeps its place under the header.
    Ref<Camera> camRef(cam);
    Ref<GameObject> creditsRef(creditsObject);
    FollowShape(cameraObject, [camRef, creditsRef](Vector2 units) {
        if (!camRef) return;
        const float size = units.y / 200;
        if (creditsRef) creditsRef->transform->localPosition.y += size - camRef->orthographicSize;
        camRef->orthographicSize = size;
    });

    GameObject* area = GameObject::Create("CreditsTouchArea");
    area->AddComponent<BoxCollider2D>();
    area->AddComponent<CreditsScroller>()->credits = credits;
}
