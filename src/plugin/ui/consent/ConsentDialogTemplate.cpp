#include "plugin/ui/consent/ConsentDialogTemplate.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiBuilder.h"
#include "plugin/ui/PanelKit.h"
#include "plugin/ui/PanelForms.h"
#include "plugin/ui/consent/ConsentDialog.h"

namespace BrelkPlugin::UI::ConsentDemo {

using engine::GameObject;
using engine::RectTransform;
using engine::TextAnchor;

namespace {

// A row of the panel that is one toggle: a light rounded face, a round box with a tick on the left and
// the row's line beside it.
engine::Toggle* toggleRow(const std::string& name, GameObject* panel, float y, const std::string& line,
                          engine::Text*& label, bool round) {
    GameObject* row =
        engine::UiBuilder::Create(name, panel, {0.5f, 1}, {0, y}, {860, ConsentDialogTemplate::kRowHeight});
    auto* face = row->AddComponent<engine::Image>();
    face->color = PanelKit::kField;
    face->cornerRadius = 36;
    auto* toggle = row->AddComponent<engine::Toggle>();

    GameObject* box = engine::UiBuilder::Create("Box", row, {0, 0.5f}, {25, 0}, {100, 100});
    auto* boxImage = box->AddComponent<engine::Image>();
    boxImage->color = engine::Color::White();
    boxImage->cornerRadius = round ? 50 : 22;
    boxImage->raycastTarget = false;
    GameObject* tick = engine::UiBuilder::Create("Tick", box, {0.5f, 0.5f}, {0, 0}, {76, 76});
    auto* tickImage = tick->AddComponent<engine::Image>();
    tickImage->sprite = "Icons/check";
    tickImage->preserveAspect = true;
    tickImage->raycastTarget = false;
    toggle->graphic = tickImage;

    GameObject* text = engine::UiBuilder::Create("Label", row);
    text->GetComponent<RectTransform>()->Place({0, 0.5f}, {150, 0},
                                               {690, ConsentDialogTemplate::kRowHeight - 20});
    label = PanelKit::Label(text, 42, false, line, TextAnchor::MiddleLeft);
    label->resizeTextMinSize = 30;
    return toggle;
}

}  // namespace

ConsentDialog* ConsentDialogTemplate::Build(GameObject* parent) {
    GameObject* root = PanelKit::Root(kName, parent, PanelKit::kConsentOrder);
    auto* dialog = root->AddComponent<ConsentDialog>();
    const float panelH = ConsentDialog::kPanelHeight;
    GameObject* panel = PanelKit::Card(root, {PanelKit::kPanelWidth, panelH});

    GameObject* title = engine::UiBuilder::Create("Title", panel, {0.5f, 1}, {0, -60}, {840, 100});
    PanelKit::Label(title, 64, true, "Privacy");

    // The words about privacy, in a window of their own that scrolls with a finger when they are longer
    // than it (a longer language, a larger type): every line can be read, none runs under the buttons.
    GameObject* view = engine::UiBuilder::Create("TextView", panel, {0.5f, 1}, {0, -175}, {840, 240});
    view->AddComponent<engine::Image>()->color = engine::Color{1, 1, 1, 0};  // takes the finger
    view->AddComponent<engine::RectMask2D>();
    auto* scroll = view->AddComponent<engine::ScrollArea>();
    GameObject* about = engine::UiBuilder::Create("Text", view, {0.5f, 1}, {0, 0}, {840, 240});
    dialog->privacyPolicyText = PanelKit::Label(about, 42, false, "", TextAnchor::UpperLeft);
    dialog->privacyPolicyText->color = PanelKit::kSoftInk;
    dialog->privacyPolicyText->resizeTextForBestFit = false;
    scroll->content = about->GetComponent<RectTransform>();
    scroll->fitText = dialog->privacyPolicyText.Get();

    const float linkW = 410;
    GameObject* privacy = PanelKit::MakeButton("PrivacyLink", panel, PanelKit::kQuiet,
                                               {-(linkW + 40) / 2, -435}, {linkW, 150}, "Privacy policy", 46);
    GameObject* terms = PanelKit::MakeButton("TermsLink", panel, PanelKit::kQuiet, {(linkW + 40) / 2, -435},
                                             {linkW, 150}, "Terms of service", 46);
    dialog->privacyLink = privacy->GetComponent<engine::Button>();
    dialog->termsLink = terms->GetComponent<engine::Button>();
    dialog->termsConditions = PanelKit::ButtonLabel(terms);

    GameObject* ads = engine::UiBuilder::Create("AdsTitle", panel, {0.5f, 1}, {0, -615}, {840, 60});
    PanelKit::Label(ads, 44, true, "Ads", TextAnchor::MiddleLeft);
    engine::Text* line = nullptr;
    dialog->personalized = toggleRow("Personalized", panel, -685, "Personalised ads allowed", line, true);
    dialog->nonPersonalized = toggleRow("NonPersonalized", panel, -850, "No personalised ads", line, true);
    dialog->nonPersonalized->isOn = true;
    dialog->currentOn = dialog->nonPersonalized;
    dialog->currentOff = dialog->personalized;

    engine::Text* agree = nullptr;
    dialog->privacyPolicy = toggleRow("Agreement", panel, -1035, "", agree, false);
    dialog->readAndAgree = agree;

    const float w = 400, y = -1235;
    GameObject* accept = PanelKit::MakeButton("Accept", panel, PanelKit::kMain, {-(w + 40) / 2, y},
                                              {w, PanelKit::kButtonHeight}, "Accept", 58);
    GameObject* close = PanelKit::MakeButton("Close", panel, PanelKit::kQuiet, {(w + 40) / 2, y},
                                             {w, PanelKit::kButtonHeight}, "Close", 58);
    dialog->acceptButton = accept->GetComponent<engine::Button>();
    dialog->acceptButton->disabledTint = engine::Color::White();  // the dialog greys it itself
    dialog->confirm = PanelKit::ButtonLabel(accept);
    dialog->closeButton = close->GetComponent<engine::Button>();

    // A landscape screen is not high enough for the column: the words about privacy and the two links on
    // the left, in a taller window; the ads toggles, the agreement and the buttons on the right, in a wide card.
    auto* forms = root->AddComponent<PanelForms>();
    const float textW = 800, rowW = 860, wideW = 60 + textW + 40 + rowW + 60, wideH = 960;
    const float left = -wideW / 2 + 60 + textW / 2, right = wideW / 2 - 60 - rowW / 2;
    const float rowH = kRowHeight, buttonsY = -(wideH - 70 - PanelKit::kButtonHeight), bw = 410;
    // The links level with the buttons, the words' window down to them.
    const float linksY = buttonsY - (PanelKit::kButtonHeight - 150) / 2, viewH = -linksY - 175 - 30;
    const float lw = (textW - 40) / 2;
    forms->Add("Panel").landscape = {{0.5f, 0.5f}, {0, 0}, {wideW, wideH}};
    forms->Add("Panel/Title").landscape = {{0.5f, 1}, {left, -60}, {textW, 100}};
    forms->Add("Panel/TextView").landscape = {{0.5f, 1}, {left, -175}, {textW, viewH}};
    forms->Add("Panel/TextView/Text").landscape = {{0.5f, 1}, {0, 0}, {textW, viewH}};
    forms->Add("Panel/PrivacyLink").landscape = {{0.5f, 1}, {left - (lw + 40) / 2, linksY}, {lw, 150}};
    forms->Add("Panel/TermsLink").landscape = {{0.5f, 1}, {left + (lw + 40) / 2, linksY}, {lw, 150}};
    forms->Add("Panel/AdsTitle").landscape = {{0.5f, 1}, {right, -80}, {rowW - 20, 60}};
    forms->Add("Panel/Personalized").landscape = {{0.5f, 1}, {right, -160}, {rowW, rowH}};
    forms->Add("Panel/NonPersonalized").landscape = {{0.5f, 1}, {right, -160 - rowH - 20}, {rowW, rowH}};
    forms->Add("Panel/Agreement").landscape = {{0.5f, 1}, {right, -160 - 2 * (rowH + 20) - 10}, {rowW, rowH}};
    forms->Add("Panel/Accept").landscape = {{0.5f, 1}, {right - (bw + 40) / 2, buttonsY}, {bw, PanelKit::kButtonHeight}};
    forms->Add("Panel/Close").landscape = {{0.5f, 1}, {right + (bw + 40) / 2, buttonsY}, {bw, PanelKit::kButtonHeight}};

    PanelKit::AddEntrance(root, panel);
    return dialog;
}

}  // namespace BrelkPlugin::UI::ConsentDemo
