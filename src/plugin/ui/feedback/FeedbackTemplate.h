#pragma once
// Builds the hidden template of the feedback form that the plugin resources hold: a dimmed blocker; a
// rounded panel with a title, the recipient line, a large text field with its placeholder, the character
// count, the device lines that will be sent, a notice line, and "Send" and "Close" buttons.
namespace engine {
class GameObject;
}

namespace BrelkPlugin::UI::Feedback {

class Feedback;

class FeedbackTemplate {
public:
    // The template's root, inactive, under parent.
    static Feedback* Build(engine::GameObject* parent);
};

}  // namespace BrelkPlugin::UI::Feedback
