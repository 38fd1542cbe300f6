#pragma once
// Builds the hidden template of the two-button rate-us question that the plugin resources hold: a dimmed
// blocker and a rounded panel (the part that enters with the elastic scale) with "Ok" and "Later" (the
// first two labels of the dialog, in that order), a title and a message.
namespace engine {
class GameObject;
}

namespace BrelkPlugin::UI::RateUs {

class RateUsDialog;

class RateUsDialogTemplate {
public:
    // The template's root, inactive, under parent.
    static RateUsDialog* Build(engine::GameObject* parent);
};

}  // namespace BrelkPlugin::UI::RateUs
