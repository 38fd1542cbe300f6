#pragma once
// Builds the hidden template of the parental gate panel that the plugin resources hold: a dimmed
// blocker; a rounded panel with a title, the question, the answer label in its box, a message line,
// ten digit keys (each named by its digit) and a close control. Every target is at least 150 design
// units on each side.
namespace engine {
class GameObject;
}

namespace BrelkPlugin::UI::Parentalgate {

class ParentalGate;

class ParentalGateTemplate {
public:
    static constexpr float kKeyWidth = 240;
    static constexpr float kKeyHeight = 170;

    // The template's root, inactive, under parent.
    static ParentalGate* Build(engine::GameObject* parent);
};

}  // namespace BrelkPlugin::UI::Parentalgate
