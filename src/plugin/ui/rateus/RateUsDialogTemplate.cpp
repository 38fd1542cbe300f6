#include "plugin/ui/rateus/RateUsDialogTemplate.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "plugin/ui/PanelKit.h"
#include "plugin/ui/rateus/RateUsDialog.h"

namespace BrelkPlugin::UI::RateUs {

using engine::GameObject;
using engine::RectTransform;

RateUsDialog* RateUsDialogTemplate::Build(GameObject* parent) {
    GameObject* root = PanelKit::Root("RateUsDialog", parent, PanelKit::kRateUsOrder);
    auto* dialog = root->AddComponent<RateUsDialog>();
    const float panelH = 640;
    GameObject* panel = PanelKit::Card(root, {PanelKit::kPanelWidth, panelH});
    dialog->rateUsDialog = panel->GetComponent<RectTransform>();

    // The buttons come first: SetButtonText fills the first two labels of the dialog.
    const float w = 400, y = -(panelH - 70 - PanelKit::kButtonHeight);
    GameObject* ok = PanelKit::MakeButton("RateNow", panel, PanelKit::kMain, {-(w + 40) / 2, y},
                                          {w, PanelKit::kButtonHeight}, "Ok", 58);
    GameObject* later = PanelKit::MakeButton("Later", panel, PanelKit::kQuiet, {(w + 40) / 2, y},
                                             {w, PanelKit::kButtonHeight}, "Later", 58);
    dialog->rateNowButton = ok->GetComponent<engine::Button>();
    dialog->laterButton = later->GetComponent<engine::Button>();

    GameObject* title = engine::UiBuilder::Create("Title", panel, {0.5f, 1}, {0, -60}, {840, 100});
    PanelKit::Label(title, 64, true, "Do you like this game?");
    GameObject* message = engine::UiBuilder::Create("Message", panel, {0.5f, 1}, {0, -180}, {840, 180});
    PanelKit::Label(message, 48, false, "Would you rate it in the store?")->color = PanelKit::kSoftInk;

    if (auto* blocker = root->transform->Find("Blocker"))
        blocker->gameObject->AddComponent<engine::Animator>()->AddTween("open", engine::TweenKind::FadeIn,
                                                                        0.2f, 0);
    return dialog;
}

}  // namespace BrelkPlugin::UI::RateUs
