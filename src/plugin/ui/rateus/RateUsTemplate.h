#pragma once
// Builds the hidden template of the star-rating panel that the plugin resources hold: a dimmed
// background that closes the panel when pressed; a rounded panel with a title, a line of help, five star
// buttons (150 × 150), "Rate" and "Not now" (disabled, with dimmer labels, until a star is chosen) and a
// "Write to us" button.
namespace engine {
class GameObject;
}

namespace BrelkPlugin::UI::RateUs {

class RateUs;

class RateUsTemplate {
public:
    static constexpr float kStarSize = 150;
    static constexpr float kButtonWidth = 400;

    // The template's root, inactive, under parent.
    static RateUs* Build(engine::GameObject* parent);
};

}  // namespace BrelkPlugin::UI::RateUs
