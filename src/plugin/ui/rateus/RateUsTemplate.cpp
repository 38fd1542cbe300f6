#include "plugin/ui/rateus/RateUsTemplate.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "plugin/ui/PanelKit.h"
#include "plugin/ui/rateus/RateUs.h"

namespace BrelkPlugin::UI::RateUs {

using engine::GameObject;
using engine::RectTransform;

namespace {
// The labels of the two buttons before a star is chosen: dimmer than the enabled green.
const engine::Color kDisabledInk = engine::Color::FromHex(0x8A9099);
}  // namespace

RateUs* RateUsTemplate::Build(GameObject* parent) {
    GameObject* root = PanelKit::Root("RateUsStar", parent, PanelKit::kRateUsOrder);
    auto* rate = root->AddComponent<RateUs>();
    GameObject* blocker = root->transform->Find("Blocker")->gameObject;
    rate->background = blocker->AddComponent<engine::Button>();
    rate->background->pressedScale = 1;

    const float panelH = 930;
    GameObject* panel = PanelKit::Card(root, {PanelKit::kPanelWidth, panelH});

    GameObject* title = engine::UiBuilder::Create("Title", panel, {0.5f, 1}, {0, -60}, {840, 100});
    PanelKit::Label(title, 64, true, "Do you like this game?");

    GameObject* message = engine::UiBuilder::Create("Message", panel, {0.5f, 1}, {0, -170}, {840, 90});
    PanelKit::Label(message, 46, false, "Tap a star to rate it.")->color = PanelKit::kSoftInk;

    GameObject* row = engine::UiBuilder::Create("Stars", panel);
    const float gap = 22;
    row->GetComponent<RectTransform>()->Place({0.5f, 1}, {0, -290}, {5 * kStarSize + 4 * gap, kStarSize});
    for (int i = 0; i < 5; ++i) {
        GameObject* star = engine::UiBuilder::Create("Star" + std::to_string(i + 1), row);
        star->GetComponent<RectTransform>()->Place({0.5f, 1}, {(i - 2) * (kStarSize + gap), 0},
                                                   {kStarSize, kStarSize});
        auto* image = star->AddComponent<engine::Image>();
        image->sprite = rate->hollowStar;
        image->color = rate->hollowTint;
        image->preserveAspect = true;
        star->AddComponent<engine::Button>();
        rate->stars.emplace_back(image);
    }

    const float buttonsY = -490;
    GameObject* submit = PanelKit::MakeRingButton("Submit", panel, {-(kButtonWidth + 40) / 2, buttonsY},
                                                  {kButtonWidth, PanelKit::kButtonHeight}, "Rate", 56);
    GameObject* later = PanelKit::MakeRingButton("Later", panel, {(kButtonWidth + 40) / 2, buttonsY},
                                                 {kButtonWidth, PanelKit::kButtonHeight}, "Not now", 56);
    for (GameObject* b : {submit, later}) {
        b->GetComponent<engine::Button>()->interactable = false;
        PanelKit::ButtonLabel(b)->color = kDisabledInk;
    }
    rate->submit = submit->GetComponent<engine::Button>();
    rate->later = later->GetComponent<engine::Button>();
    rate->submitText = PanelKit::ButtonLabel(submit);
    rate->laterText = PanelKit::ButtonLabel(later);

    GameObject* feedback =
        PanelKit::MakeButton("Feedback", panel, PanelKit::kQuiet, {0, -700},
                             {2 * kButtonWidth + 40, PanelKit::kButtonHeight}, "Write to us", 52);
    rate->feedbackButton = feedback->GetComponent<engine::Button>();

    PanelKit::AddEntrance(root, panel);
    return rate;
}

}  // namespace BrelkPlugin::UI::RateUs
