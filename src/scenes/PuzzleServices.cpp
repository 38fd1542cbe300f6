#include "scenes/PuzzleServices.h"

#include "appflow/GameManager.h"
#include "appflow/SceneBuilder.h"
#include "engine/GameObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "plugin/PluginPrefab.h"
#include "puzzle/SoundManager.h"
#include "puzzle/XmlReader.h"

using namespace engine;

namespace {

void makeSceneBuilder(int familyColor) {
    GameObject* root = GameObject::Create("SceneBuilder");

    // The overlay: the mode colour over the whole screen, the mascot in the middle.
    GameObject* overlay = GameObject::Create("Transition", root);
    auto* canvas = overlay->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::ScreenSpaceOverlay;
    canvas->sortingOrder = 100;
    RectTransform::Ensure(overlay);
    GameObject* fill = GameObject::Create("TransitionFill", overlay);
    RectTransform::Ensure(fill)->Stretch();
    auto* fillImage = fill->AddComponent<Image>();
    const auto colors = SceneBuilder::DefaultColors();
    fillImage->color = colors[static_cast<size_t>(familyColor) % colors.size()];
    GameObject* mascot = GameObject::Create("TransitionMascot", overlay);
    RectTransform::Ensure(mascot)->Place({0.5f, 0.5f}, {0, 0}, {360, 360});
    auto* mascotImage = mascot->AddComponent<Image>();
    mascotImage->sprite = "Icons/mascot";
    mascotImage->preserveAspect = true;
    mascotImage->raycastTarget = false;
    overlay->SetActive(false);

    // The touch blocker: a clear full-screen target above the screens, below the overlay.
    GameObject* blocker = GameObject::Create("TouchControl", root);
    auto* blockerCanvas = blocker->AddComponent<Canvas>();
    blockerCanvas->sortingOrder = 99;
    RectTransform::Ensure(blocker);
    GameObject* blockerFill = GameObject::Create("TouchControlFill", blocker);
    RectTransform::Ensure(blockerFill)->Stretch();
    blockerFill->AddComponent<Image>()->color = Color::Clear();
    blocker->SetActive(false);

    auto* builder = root->AddComponent<SceneBuilder>();
    builder->Transition = overlay;
    builder->touchControl = blocker;
    builder->images = {Ref<Image>(fillImage)};
    builder->colors = colors;
}

}  // namespace

void EnsurePuzzleServices(int familyColor) {
    // The service plugin normally comes with the splash scene; the game's ads and panels go through it.
    BrelkPlugin::PluginPrefab::Ensure();
    if (!GameManager::Existing()) GameManager::Instance();
    if (!SceneBuilder::Instance()) makeSceneBuilder(familyColor);
    if (!SoundManager::Instance()) {
        GameObject* sounds = GameObject::Create("SoundManager");
        sounds->AddComponent<AudioSource>();
        sounds->AddComponent<SoundManager>();
    }
    XmlReader::Instance();
}
