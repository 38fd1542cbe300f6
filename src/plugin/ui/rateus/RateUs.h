#pragma once
// The star-rating panel: five stars, "Rate" and "Not now" (enabled once a star is chosen), a "Write to
// us" control and the dimmed background around the panel.
//
//   a star      shows that many given stars and enables the two buttons
//   Rate        the parental gate, then: the handler hears true, the store page opens, the panel goes
//   Not now     the rate-us counter starts again; the panel goes (the handler is not told)
//   Write to us the parental gate, then the feedback form; the handler hears false and the panel goes
//   background  the panel goes; nothing else changes
//
// A failed or closed gate leaves the panel as it was. The panel tells `closed` once when it goes, however
// it goes, so that its opener knows the screen is free again.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "plugin/ui/PanelCopy.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace BrelkPlugin::UI::RateUs {

class RateUs : public engine::Component {
public:
    RateUs() = default;
    std::unique_ptr<engine::Component> Clone() const override;

    // The star images, in order (each on a Button that the panel binds to Star(i)).
    std::vector<engine::Ref<engine::Image>> stars;
    // The pictures of an empty and of a given star, and the tint each is drawn with.
    std::string hollowStar = "Icons/star", ratedStar = "Icons/star";
    engine::Color hollowTint{0.35f, 0.38f, 0.42f, 0.35f}, ratedTint = engine::Color::White();
    engine::Ref<engine::Button> submit, later;
    engine::Ref<engine::Text> submitText, laterText;
    // The labels' colour once the buttons are enabled (29, 132, 83): 4.7 : 1 on the buttons' white face.
    engine::Color enabledColor{0.1137255f, 0.5176471f, 0.3254902f, 1};
    // The feedback control and the full-screen background.
    engine::Ref<engine::Button> feedbackButton, background;

    bool alreadyEnabled = false;
    int starsGiven = 0;
    std::function<void(bool)> handler;
    // Told once when the panel goes.
    std::function<void()> closed;

    void Star(int index);
    void Submit();
    void NotNow();
    void Feedback();
    void Background();
    // Sets the handler (nothing else).
    void SetButtonText(std::function<void(bool)> h) { handler = std::move(h); }

    // Whether a parental gate opened by this panel is waiting for its answer.
    bool IsWaitingForGate() const { return waitingForGate_; }

    template <class F>
    void EachRef(F&& f) {
        for (auto& s : stars) f(s);
        f(submit);
        f(later);
        f(submitText);
        f(laterText);
        f(feedbackButton);
        f(background);
    }

protected:
    RateUs(const RateUs& other);
    void Awake() override;
    void OnDestroy() override;

private:
    void EnableButtons();
    void Close();

    bool waitingForGate_ = false;
    bool closing_ = false;
    PanelCopy copy_;
};

}  // namespace BrelkPlugin::UI::RateUs
