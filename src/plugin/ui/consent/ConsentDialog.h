#pragma once
// The privacy panel: what the game keeps and shows, links to the privacy policy and the terms of
// service (each behind the parental gate), the advertising choice as a pair of toggles of which exactly
// one is on, a tick that shows whether the grown-up has agreed, and Accept.
//
// Accept stores the agreement ("CONSENT_AGREEMENT", the date) and the advertising choice
// ("CONSENT_PERSONALIZED_ADS", 1 or 0), hands the choice to the advertising service, calls `action`,
// hides the panel at once and removes it a second later. Opened again from the settings panel
// (closable), it also offers Close and, once agreed, Withdraw, which removes the stored agreement and
// choice and tells the advertising service: the next start asks again.
#include <functional>
#include <memory>

#include "engine/Component.h"
#include "engine/Object.h"
#include "plugin/ui/PanelCopy.h"

namespace engine {
class Button;
class Text;
class Toggle;
}  // namespace engine

namespace BrelkPlugin::UI::ConsentDemo {

class ConsentDialog : public engine::Component {
public:
    static constexpr const char* CONSENT_AGREEMENT = "CONSENT_AGREEMENT";
    static constexpr const char* CONSENT_PERSONALIZED_ADS = "CONSENT_PERSONALIZED_ADS";
    // Seconds between hiding the accepted panel and removing it.
    static constexpr float kRemoveDelay = 1.0f;
    // The panel's height with Withdraw, and without (the row below Accept goes).
    static constexpr float kFullHeight = 1650;
    static constexpr float kShortHeight = 1460;

    ConsentDialog() = default;
    std::unique_ptr<engine::Component> Clone() const override;

    // Called when the grown-up accepts.
    std::function<void()> action;
    // Shown on the settings panel's copy: Close, and Withdraw once agreed.
    bool closable = false;

    engine::Ref<engine::Toggle> privacyPolicy;
    engine::Ref<engine::Toggle> personalized, nonPersonalized;
    engine::Ref<engine::Toggle> currentOn, currentOff;
    engine::Ref<engine::Text> privacyPolicyText, readAndAgree, confirm, termsConditions;
    engine::Ref<engine::Button> acceptButton, privacyLink, termsLink, withdrawButton, closeButton;

    // Whether a grown-up has agreed (the key is present).
    static bool IsConsentAgreed();
    // The stored advertising choice: personalised ads allowed (false when nothing is stored).
    static bool StoredPersonalizedChoice();

    void AcceptedTermsAndConditions();
    void OpenPrivacyPolicyLink();
    void OpenTermasOfServices();
    void OnToggleChanged(bool newValue);
    void Withdraw();
    void Close();

    template <class F>
    void EachRef(F&& f) {
        f(privacyPolicy);
        f(personalized);
        f(nonPersonalized);
        f(currentOn);
        f(currentOff);
        f(privacyPolicyText);
        f(readAndAgree);
        f(confirm);
        f(termsConditions);
        f(acceptButton);
        f(privacyLink);
        f(termsLink);
        f(withdrawButton);
        f(closeButton);
    }

protected:
    ConsentDialog(const ConsentDialog& other);
    void Awake() override;
    void Start() override;

private:
    void ShowState();
    void OpenThroughGate(const std::string& url);

    bool changing_ = false;
    bool accepted_ = false;
    PanelCopy copy_;
};

}  // namespace BrelkPlugin::UI::ConsentDemo
