#include "plugin/ui/parentalgate/ParentalGateTemplate.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"
#include "plugin/ui/PanelForms.h"
#include "plugin/ui/parentalgate/ParentalGate.h"

namespace BrelkPlugin::UI::Parentalgate {
namespace {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::UiBuilder;

const Color kDim{0, 0, 0, 0.55f};
const Color kInk = Color::FromHex(0x1E1E1E);
const Color kKey = Color::FromHex(0xFFD166);
const Color kBox = Color::FromHex(0xEEF2F6);
const Color kClose = Color::FromHex(0xDCE3EA);

// The gate's texts are shown as written (no markup), in the ink.
engine::TextStyle text(float size, bool bold) {
    return {.fontSize = size, .color = kInk, .bold = bold, .richText = false};
}

GameObject* button(const std::string& name, GameObject* parent, Color fill, float x, float y, float w,
                   float h, const std::string& label, float labelSize) {
    GameObject* b = UiBuilder::Create(name, parent, {0.5f, 1}, {x, y}, {w, h});
    UiBuilder::AddImage(b, "", fill, 36, true);
    b->AddComponent<engine::Button>();
    UiBuilder::AddText(UiBuilder::CreateStretched("Label", b), label, text(labelSize, true));
    return b;
}

}  // namespace

ParentalGate* ParentalGateTemplate::Build(GameObject* parent) {
    GameObject* root = GameObject::Create("ParentalGate", parent);
    root->SetActive(false);  // a template: only its copies run
    RectTransform::Ensure(root);
    root->AddComponent<engine::Canvas>()->sortingOrder = 20000;
    auto* gate = root->AddComponent<ParentalGate>();

    GameObject* blocker = UiBuilder::CreateStretched("Blocker", root);
    UiBuilder::AddImage(blocker, "", kDim, 0, true);

    const float panelH = 1640;
    GameObject* panel = UiBuilder::Create("Panel", root, {0.5f, 0.5f}, {0, 0}, {960, panelH});
    UiBuilder::AddImage(panel, "", Color::White(), 56, true);

    GameObject* title = UiBuilder::Create("Title", panel, {0.5f, 1}, {0, -60}, {840, 90});
    UiBuilder::AddText(title, "For grown-ups", text(56, true));

    GameObject* question = UiBuilder::Create("Question", panel, {0.5f, 1}, {0, -165}, {860, 170});
    engine::TextStyle questionStyle = text(62, true);
    questionStyle.bestFitMinSize = 40;
    UiBuilder::AddText(question, "", questionStyle);
    question->AddComponent<QuestionText>();

    GameObject* box = UiBuilder::Create("AnswerBox", panel, {0.5f, 1}, {0, -360}, {460, 150});
    UiBuilder::AddImage(box, "", kBox, 32, true);
    GameObject* answer = UiBuilder::CreateStretched("Answer", box);
    UiBuilder::AddText(answer, "", text(96, true));
    answer->AddComponent<AnswerText>();

    GameObject* message = UiBuilder::Create("Message", panel, {0.5f, 1}, {0, -530}, {860, 70});
    gate->message = UiBuilder::AddText(message, "Type the answer with the keys.", text(42, false));

    const float gapX = 40, gapY = 30;
    GameObject* keys = UiBuilder::Create("Keys", panel, {0.5f, 1}, {0, -620},
                                         {3 * kKeyWidth + 2 * gapX, 4 * kKeyHeight + 3 * gapY});
    keys->AddComponent<engine::CanvasGroup>();  // faded while the keypad rests
    for (int k = 0; k <= 9; ++k) {
        int row = k == 0 ? 3 : (k - 1) / 3;
        int col = k == 0 ? 1 : (k - 1) % 3;
        std::string digit = std::to_string(k);
        GameObject* key = button(digit, keys, kKey, (col - 1) * (kKeyWidth + gapX),
                                 -row * (kKeyHeight + gapY), kKeyWidth, kKeyHeight, digit, 84);
        key->AddComponent<PGButton>();
    }

    button("Close", panel, kClose, 0, -(panelH - 60 - 150), 420, 150, "Close", 52);

    // A landscape screen is not high enough for the column: the question, the answer and Close on the
    // left, the keypad on the right, in a wide card.
    auto* forms = root->AddComponent<PanelForms>();
    const float wideH = 60 + 4 * kKeyHeight + 3 * gapY + 60, wideW = 60 + 860 + 40 + 3 * kKeyWidth + 2 * gapX + 60;
    const float left = -wideW / 2 + 60 + 430, right = wideW / 2 - 60 - (3 * kKeyWidth + 2 * gapX) / 2;
    forms->Add("Panel").landscape = {{0.5f, 0.5f}, {0, 0}, {wideW, wideH}};
    forms->Add("Panel/Title").landscape = {{0.5f, 1}, {left, -60}, {840, 90}};
    forms->Add("Panel/Question").landscape = {{0.5f, 1}, {left, -165}, {860, 170}};
    forms->Add("Panel/AnswerBox").landscape = {{0.5f, 1}, {left, -360}, {460, 150}};
    forms->Add("Panel/Message").landscape = {{0.5f, 1}, {left, -530}, {860, 70}};
    forms->Add("Panel/Close").landscape = {{0.5f, 1}, {left, -(wideH - 60 - 150)}, {420, 150}};
    forms->Add("Panel/Keys").landscape = {
        {0.5f, 1}, {right, -60}, {3 * kKeyWidth + 2 * gapX, 4 * kKeyHeight + 3 * gapY}};
    return gate;
}

}  // namespace BrelkPlugin::UI::Parentalgate
