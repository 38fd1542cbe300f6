#include "plugin/ui/parentalgate/ParentalGateTemplate.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "plugin/ui/parentalgate/ParentalGate.h"

namespace BrelkPlugin::UI::Parentalgate {
namespace {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;

const Color kDim{0, 0, 0, 0.55f};
const Color kInk = Color::FromHex(0x1E1E1E);
const Color kKey = Color::FromHex(0xFFD166);
const Color kBox = Color::FromHex(0xEEF2F6);
const Color kClose = Color::FromHex(0xDCE3EA);

GameObject* node(const std::string& name, GameObject* parent) {
    GameObject* g = GameObject::Create(name, parent);
    RectTransform::Ensure(g);
    return g;
}

engine::Text* text(GameObject* g, float size, bool bold, const std::string& value = "") {
    auto* t = g->AddComponent<engine::Text>();
    t->text = value;
    t->richText = false;
    t->fontSize = size;
    t->bold = bold;
    t->color = kInk;
    t->raycastTarget = false;
    t->alignment = engine::TextAnchor::MiddleCenter;
    return t;
}

GameObject* button(const std::string& name, GameObject* parent, Color fill, float x, float y, float w, float h,
                   const std::string& label, float labelSize) {
    GameObject* b = node(name, parent);
    b->GetComponent<RectTransform>()->Place({0.5f, 1}, {x, y}, {w, h});
    auto* image = b->AddComponent<engine::Image>();
    image->color = fill;
    image->cornerRadius = 36;
    b->AddComponent<engine::Button>();
    GameObject* l = node("Label", b);
    l->GetComponent<RectTransform>()->Stretch();
    text(l, labelSize, true, label);
    return b;
}

}  // namespace

ParentalGate* ParentalGateTemplate::Build(GameObject* parent) {
    GameObject* root = GameObject::Create("ParentalGate", parent);
    root->SetActive(false);  // a template: only its copies run
    RectTransform::Ensure(root);
    root->AddComponent<engine::Canvas>()->sortingOrder = 20000;
    auto* gate = root->AddComponent<ParentalGate>();

    GameObject* blocker = node("Blocker", root);
    blocker->GetComponent<RectTransform>()->Stretch();
    blocker->AddComponent<engine::Image>()->color = kDim;

    const float panelH = 1640;
    GameObject* panel = node("Panel", root);
    panel->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {960, panelH});
    auto* panelImage = panel->AddComponent<engine::Image>();
    panelImage->color = Color::White();
    panelImage->cornerRadius = 56;

    GameObject* title = node("Title", panel);
    title->GetComponent<RectTransform>()->Place({0.5f, 1}, {0, -60}, {840, 90});
    text(title, 56, true, "For grown-ups");

    GameObject* question = node("Question", panel);
    question->GetComponent<RectTransform>()->Place({0.5f, 1}, {0, -165}, {860, 170});
    auto* q = text(question, 62, true);
    q->resizeTextForBestFit = true;
    q->resizeTextMinSize = 40;
    question->AddComponent<QuestionText>();

    GameObject* box = node("AnswerBox", panel);
    box->GetComponent<RectTransform>()->Place({0.5f, 1}, {0, -360}, {460, 150});
    auto* boxImage = box->AddComponent<engine::Image>();
    boxImage->color = kBox;
    boxImage->cornerRadius = 32;
    GameObject* answer = node("Answer", box);
    answer->GetComponent<RectTransform>()->Stretch();
    text(answer, 96, true);
    answer->AddComponent<AnswerText>();

    GameObject* message = node("Message", panel);
    message->GetComponent<RectTransform>()->Place({0.5f, 1}, {0, -530}, {860, 70});
    gate->message = text(message, 42, false, "Type the answer with the keys.");

    GameObject* keys = node("Keys", panel);
    const float gapX = 40, gapY = 30;
    keys->GetComponent<RectTransform>()->Place({0.5f, 1}, {0, -620}, {3 * kKeyWidth + 2 * gapX, 4 * kKeyHeight + 3 * gapY});
    for (int k = 0; k <= 9; ++k) {
        int row = k == 0 ? 3 : (k - 1) / 3;
        int col = k == 0 ? 1 : (k - 1) % 3;
        std::string digit = std::to_string(k);
        GameObject* key = button(digit, keys, kKey, (col - 1) * (kKeyWidth + gapX), -row * (kKeyHeight + gapY), kKeyWidth,
                                 kKeyHeight, digit, 84);
        key->AddComponent<PGButton>();
    }

    button("Close", panel, kClose, 0, -(panelH - 60 - 150), 420, 150, "Close", 52);
    return gate;
}

}  // namespace BrelkPlugin::UI::Parentalgate
