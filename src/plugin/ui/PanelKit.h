#pragma once
// The look of the panels the plugin draws over the game (the star rating, the rate-us question, the
// feedback form, the privacy panel), and the pieces their templates are built from: a dimmed full-screen
// blocker, a rounded white panel, labels in the reading font with dark ink, and large rounded buttons
// (nothing a finger presses is smaller than kMinTarget on either side). Colours keep a contrast of at
// least 4.5 : 1 between text and what it is drawn on.
#include <string>

#include "engine/Math.h"
#include "engine/backend/DrawList.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace BrelkPlugin::UI {

class PanelKit {
public:
    static constexpr float kMinTarget = 140;
    static constexpr float kPanelWidth = 960;
    static constexpr float kButtonHeight = 160;
    static constexpr float kCorner = 56;

    // Drawing order of the plugin's panels: above the game, its banner and its transition overlay, below
    // the parental gate (which a panel opens over itself) and the native dialogs.
    static constexpr int kRateUsOrder = 17000;
    static constexpr int kFeedbackOrder = 17500;
    static constexpr int kConsentOrder = 18000;

    static constexpr engine::Color kDim{0, 0, 0, 0.55f};
    static constexpr engine::Color kPanel = engine::Color::FromHex(0xFFFFFF);
    static constexpr engine::Color kInk = engine::Color::FromHex(0x1E1E1E);      // 16 : 1 on white
    static constexpr engine::Color kSoftInk = engine::Color::FromHex(0x4A4F57);  // 8 : 1 on white
    static constexpr engine::Color kMain =
        engine::Color::FromHex(0xFFD166);  // the main button, 12 : 1 with kInk
    static constexpr engine::Color kQuiet =
        engine::Color::FromHex(0xDCE3EA);  // other buttons, 13 : 1 with kInk
    static constexpr engine::Color kField = engine::Color::FromHex(0xEEF2F6);  // text fields and boxes
    static constexpr engine::Color kNotice =
        engine::Color::FromHex(0xA3261B);  // a failure line, 7 : 1 on white
    static constexpr engine::Color kGood =
        engine::Color::FromHex(0x1D6B45);  // a success line, 6.6 : 1 on white

    // A label on g: reading font, dark ink, no markup (texts come from tables and users), not a target.
    static engine::Text* Label(engine::GameObject* g, float size, bool bold, const std::string& value = "",
                               engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
    // A rounded button placed at the top centre of parent ({0.5, 1} anchor) with its label in a child
    // named "Label".
    static engine::GameObject* MakeButton(const std::string& name, engine::GameObject* parent,
                                          engine::Color fill, engine::Vector2 position, engine::Vector2 size,
                                          const std::string& label, float labelSize);
    // A button drawn as a ring (an outer fill with a white inner face, "Face") whose label can take a
    // colour that reads on white. Ring and label colours are set by the caller.
    static engine::GameObject* MakeRingButton(const std::string& name, engine::GameObject* parent,
                                              engine::Vector2 position, engine::Vector2 size,
                                              const std::string& label, float labelSize);
    // The label of a button made by MakeButton or MakeRingButton.
    static engine::Text* ButtonLabel(engine::GameObject* button);
    // The root of a panel template, inactive (only its copies run): a canvas of its own at sortingOrder and
    // a full-screen dimmed "Blocker" child, which swallows presses.
    static engine::GameObject* Root(const std::string& name, engine::GameObject* parent, int sortingOrder);
    // The white, rounded panel in the middle of the root.
    static engine::GameObject* Card(engine::GameObject* root, engine::Vector2 size);
    // The panel's soft entrance: the blocker fades in and the card pops (200 ms, a small overshoot).
    static void AddEntrance(engine::GameObject* root, engine::GameObject* card);
    // Plays the entrance of a shown copy.
    static void PlayEntrance(engine::GameObject* root);
    // Fills {0} in a text.
    static std::string Fill(std::string text, const std::string& value);
};

}  // namespace BrelkPlugin::UI
