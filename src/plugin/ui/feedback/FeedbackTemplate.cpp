#include "plugin/ui/feedback/FeedbackTemplate.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "plugin/ui/PanelKit.h"
#include "plugin/ui/PanelForms.h"
#include "plugin/ui/feedback/Feedback.h"

namespace BrelkPlugin::UI::Feedback {

using engine::GameObject;
using engine::RectTransform;
using engine::TextAnchor;

Feedback* FeedbackTemplate::Build(GameObject* parent) {
    GameObject* root = PanelKit::Root("Feedback", parent, PanelKit::kFeedbackOrder);
    auto* form = root->AddComponent<Feedback>();
    const float panelH = 1580;
    GameObject* panel = PanelKit::Card(root, {PanelKit::kPanelWidth, panelH});

    GameObject* title = engine::UiBuilder::Create("Title", panel, {0.5f, 1}, {0, -60}, {840, 100});
    PanelKit::Label(title, 64, true, "Write to us");

    GameObject* to = engine::UiBuilder::Create("Recipient", panel, {0.5f, 1}, {0, -165}, {840, 60});
    form->recipient = PanelKit::Label(to, 40, false);
    form->recipient->color = PanelKit::kSoftInk;

    GameObject* box = engine::UiBuilder::Create("Message", panel, {0.5f, 1}, {0, -245}, {860, 520});
    auto* boxImage = box->AddComponent<engine::Image>();
    boxImage->color = PanelKit::kField;
    boxImage->cornerRadius = 32;
    auto* field = box->AddComponent<engine::InputField>();
    field->characterLimit = Feedback::kMaxMessageLength;
    GameObject* text = engine::UiBuilder::Create("Text", box, {0.5f, 0.5f}, {0, 0}, {800, 470});
    field->textComponent = PanelKit::Label(text, 46, false, "", TextAnchor::UpperLeft);
    field->textComponent->resizeTextForBestFit = false;
    GameObject* hint = engine::UiBuilder::Create("Placeholder", box, {0.5f, 0.5f}, {0, 0}, {800, 470});
    auto* hintText = PanelKit::Label(hint, 46, false, "Type your message here.", TextAnchor::UpperLeft);
    hintText->color = PanelKit::kSoftInk;
    field->placeholder = hintText;
    form->feedback = field;

    GameObject* count = engine::UiBuilder::Create("Counter", panel, {0.5f, 1}, {0, -775}, {860, 50});
    form->counter = PanelKit::Label(count, 36, false, "", TextAnchor::MiddleRight);
    form->counter->color = PanelKit::kSoftInk;

    GameObject* device = engine::UiBuilder::Create("Device", panel, {0.5f, 1}, {0, -840}, {860, 380});
    form->deviceLines = PanelKit::Label(device, 32, false, "", TextAnchor::UpperLeft);
    form->deviceLines->color = PanelKit::kSoftInk;
    form->deviceLines->resizeTextMinSize = 24;

    GameObject* notice = engine::UiBuilder::Create("Notice", panel, {0.5f, 1}, {0, -1235}, {860, 100});
    form->notice = PanelKit::Label(notice, 40, true);

    const float w = 400, y = -(panelH - 70 - PanelKit::kButtonHeight);
    GameObject* send = PanelKit::MakeButton("Send", panel, PanelKit::kMain, {-(w + 40) / 2, y},
                                            {w, PanelKit::kButtonHeight}, "Send", 58);
    GameObject* close = PanelKit::MakeButton("Close", panel, PanelKit::kQuiet, {(w + 40) / 2, y},
                                             {w, PanelKit::kButtonHeight}, "Close", 58);
    form->send = send->GetComponent<engine::Button>();
    form->closeButton = close->GetComponent<engine::Button>();

    // A landscape screen is not high enough for the column: the message on the left, the device lines,
    // the notice and the buttons on the right, in a wide card.
    auto* forms = root->AddComponent<PanelForms>();
    const float wideW = 60 + 860 + 40 + 800 + 60, wideH = 960;
    const float left = -wideW / 2 + 60 + 430, right = wideW / 2 - 60 - 400;
    const float buttonsY = -(wideH - 70 - PanelKit::kButtonHeight), bw = 380;
    forms->Add("Panel").landscape = {{0.5f, 0.5f}, {0, 0}, {wideW, wideH}};
    forms->Add("Panel/Title").landscape = {{0.5f, 1}, {left, -60}, {840, 100}};
    forms->Add("Panel/Recipient").landscape = {{0.5f, 1}, {left, -165}, {840, 60}};
    forms->Add("Panel/Message").landscape = {{0.5f, 1}, {left, -245}, {860, 520}};
    forms->Add("Panel/Counter").landscape = {{0.5f, 1}, {left, -775}, {860, 50}};
    forms->Add("Panel/Device").landscape = {{0.5f, 1}, {right, -60}, {800, 460}};
    forms->Add("Panel/Notice").landscape = {{0.5f, 1}, {right, -540}, {800, 100}};
    forms->Add("Panel/Send").landscape = {{0.5f, 1}, {right - (bw + 40) / 2, buttonsY}, {bw, PanelKit::kButtonHeight}};
    forms->Add("Panel/Close").landscape = {{0.5f, 1}, {right + (bw + 40) / 2, buttonsY}, {bw, PanelKit::kButtonHeight}};

    PanelKit::AddEntrance(root, panel);
    return form;
}

}  // namespace BrelkPlugin::UI::Feedback
