#pragma once
// The simpler rate-us question: two buttons ("Ok" and "Later") on a panel that enters with an elastic
// scale. Either button removes the dialog and then tells the handler: true for Ok, false for Later.
#include <functional>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "plugin/ui/PanelCopy.h"

namespace engine {
class Button;
class RectTransform;
}  // namespace engine

namespace BrelkPlugin::UI::RateUs {

class RateUsDialog : public engine::Component {
public:
    RateUsDialog() = default;
    std::unique_ptr<engine::Component> Clone() const override;

    std::function<void(bool)> handler;
    // The part of the dialog the entry animation scales.
    engine::Ref<engine::RectTransform> rateUsDialog;
    // The two buttons (the template binds them to RateNow and Later).
    engine::Ref<engine::Button> rateNowButton, laterButton;

    void Later();
    void RateNow();
    // The first label among the dialog's children (in hierarchy order) shows ok, the second later.
    void SetButtonText(const std::string& ok, const std::string& later);

    // Robert Penner's elastic ease-out from start to end, in 32-bit floats.
    static float EaseOutElastic(float start, float end, float value);

    // How often the entry animation has set the scale.
    int EntrySteps() const { return entrySteps_; }

    template <class F>
    void EachRef(F&& f) {
        f(rateUsDialog);
        f(rateNowButton);
        f(laterButton);
    }

protected:
    RateUsDialog(const RateUsDialog& other);
    void Awake() override;
    void Start() override;

private:
    engine::Routine Entry();
    void Close(bool outcome);

    bool closed_ = false;
    int entrySteps_ = 0;
    PanelCopy copy_;
};

}  // namespace BrelkPlugin::UI::RateUs
