#include "plugin/ui/PanelKit.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"

namespace BrelkPlugin::UI {

using engine::GameObject;
using engine::RectTransform;

engine::Text* PanelKit::Label(GameObject* g, float size, bool bold, const std::string& value,
                              engine::TextAnchor alignment) {
    auto* t = g->AddComponent<engine::Text>();
    t->text = value;
    t->richText = false;
    t->fontSize = size;
    t->bold = bold;
    t->color = kInk;
    t->raycastTarget = false;
    t->alignment = alignment;
    t->resizeTextForBestFit = true;
    t->resizeTextMinSize = size * 0.6f;
    return t;
}

GameObject* PanelKit::MakeButton(const std::string& name, GameObject* parent, engine::Color fill,
                                 engine::Vector2 position, engine::Vector2 size, const std::string& label,
                                 float labelSize) {
    GameObject* b = engine::UiBuilder::Create(name, parent, {0.5f, 1}, position, size);
    auto* image = b->AddComponent<engine::Image>();
    image->color = fill;
    image->cornerRadius = 40;
    b->AddComponent<engine::Button>();
    GameObject* l = engine::UiBuilder::CreateStretched("Label", b);
    Label(l, labelSize, true, label);
    return b;
}

GameObject* PanelKit::MakeRingButton(const std::string& name, GameObject* parent, engine::Vector2 position,
                                     engine::Vector2 size, const std::string& label, float labelSize) {
    GameObject* b = engine::UiBuilder::Create(name, parent, {0.5f, 1}, position, size);
    auto* ring = b->AddComponent<engine::Image>();
    ring->color = kQuiet;
    ring->cornerRadius = 44;
    b->AddComponent<engine::Button>();
    const float width = 7;
    GameObject* face = engine::UiBuilder::Create("Face", b);
    face->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0},
                                               {size.x - 2 * width, size.y - 2 * width});
    auto* faceImage = face->AddComponent<engine::Image>();
    faceImage->color = kPanel;
    faceImage->cornerRadius = 44 - width;
    faceImage->raycastTarget = false;
    GameObject* l = engine::UiBuilder::CreateStretched("Label", b);
    Label(l, labelSize, true, label);
    return b;
}

engine::Text* PanelKit::ButtonLabel(GameObject* button) {
    if (!button) return nullptr;
    engine::Transform* t = button->transform->Find("Label");
    return t ? t->gameObject->GetComponent<engine::Text>() : nullptr;
}

GameObject* PanelKit::Root(const std::string& name, GameObject* parent, int sortingOrder) {
    GameObject* root = GameObject::Create(name, parent);
    root->SetActive(false);  // a template: only its copies run
    RectTransform::Ensure(root);
    root->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
    GameObject* blocker = engine::UiBuilder::CreateStretched("Blocker", root);
    blocker->AddComponent<engine::Image>()->color = kDim;
    return root;
}

GameObject* PanelKit::Card(GameObject* root, engine::Vector2 size) {
    GameObject* card = engine::UiBuilder::Create("Panel", root, {0.5f, 0.5f}, {0, 0}, size);
    auto* image = card->AddComponent<engine::Image>();
    image->color = kPanel;
    image->cornerRadius = kCorner;
    return card;
}

void PanelKit::AddEntrance(GameObject* root, GameObject* card) {
    if (engine::Transform* blocker = root->transform->Find("Blocker"))
        blocker->gameObject->AddComponent<engine::Animator>()->AddTween("open", engine::TweenKind::FadeIn,
                                                                        0.2f, 0);
    if (card) card->AddComponent<engine::Animator>()->AddTween("open", engine::TweenKind::Pop, 0.2f, 0.05f);
}

void PanelKit::PlayEntrance(GameObject* root) {
    if (!root) return;
    for (auto* animator : root->GetComponentsInChildren<engine::Animator>())
        if (animator->HasTrigger("open")) animator->SetTrigger("open");
}

std::string PanelKit::Fill(std::string text, const std::string& value) {
    if (size_t p = text.find("{0}"); p != std::string::npos) text.replace(p, 3, value);
    return text;
}

}  // namespace BrelkPlugin::UI
