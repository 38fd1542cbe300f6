#pragma once
// The façade through which the game and the plugin show native alerts, the parental gate, the rate-us
// panels, the feedback form, the privacy panel and e-mail. Reached as PluginManager::Instance()->UI().
//
// The panels are copies of the templates the plugin resources hold; each destroys itself when done. One
// panel at a time: a rate-us or privacy panel is not opened over another panel.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "plugin/ui/AndroidUI.h"
#include "plugin/ui/parentalgate/GateRest.h"

namespace engine {
class GameObject;
}

namespace BrelkPlugin::UI {

namespace Parentalgate {
class ParentalGate;
}
namespace RateUs {
class RateUs;
class RateUsDialog;
}  // namespace RateUs
namespace Feedback {
class Feedback;
}
namespace ConsentDemo {
class ConsentDialog;
}

class UIManager {
public:
    UIManager();

    // A native alert. The handler receives the 0-based index of the tapped button, on the main thread.
    // With no buttons, logs "Alert requires at least 1 button" and shows nothing. kinds: the look of each
    // button (a yes / no question's two answers each get a colour and a picture); plain when missing.
    void showDialog(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
                    std::function<void(int)> handler, const std::vector<Native::DialogButtonKind>& kinds = {});
    // The parental gate, asking for a product of two numbers from num1 and num2 (0 to 8; see
    // ParentalAnswer) with the numbers written as words in the device's language: handler(true) after the
    // right answer, handler(false) when closed without it, when it goes without an answer (its screen
    // unloaded under it) or when it can't be shown. The handler is called once. Returns the gate shown,
    // or nullptr.
    Parentalgate::ParentalGate* showParentalDialog(int num1, int num2, std::function<void(bool)> handler);
    void SendEmail(const std::string& body, const std::string& subject, const std::string& sendTo);

    // The two-button rate-us question, its buttons reading the localized "ok" and "later". The handler
    // hears true for Ok, false for Later. requestNative is not used. nullptr when it can't be shown (no
    // template, or another panel is open).
    RateUs::RateUsDialog* ShowRateUsDialog(std::function<void(bool)> handler, bool requestNative = false);
    // The star-rating panel with its handler; nullptr when it can't be shown.
    RateUs::RateUs* ShowRateUsWithFeedback(std::function<void(bool)> handler);
    // The privacy panel; handler is called when the grown-up accepts. closable: the copy opened from the
    // settings panel, with Close. nullptr when it can't be shown.
    ConsentDemo::ConsentDialog* showConsentDialog(std::function<void()> handler, bool closable = false);
    // The feedback form, behind the parental gate. Offline, it says so in a dialog and opens nothing.
    // shown (when given) hears once whether the form opened.
    void ShowFeedbackDialog(std::function<void(bool shown)> shown = {});

    // The dialog for a page a grown-up asked for that could not be opened: "This page could not be
    // opened", with Ok.
    void ShowPageNotOpened();

    // Whether one of the plugin's panels, a parental gate or a native dialog is on the screen.
    static bool IsPanelOpen();
    // The back key: closes the top-most of the plugin's panels, gates, native dialogs and house ads on the
    // screen as its own control would (a dialog's cancel, a gate's Close, the star panel's Not now, the
    // rate-us question's Later, the form's and the settings' privacy panel's Close, an ad's button). True
    // when one is open, closed or not: a panel that must be answered (the first privacy question, a
    // dialog without a cancel) stays and takes the key all the same, so that nothing changes under it.
    static bool CloseTopPanel();
    // The next control to press to close the top-most rate-us or feedback panel without a grown-up's
    // decision (a star, then Not now; Close), or nullptr when none is open. For the self-playing demo.
    static engine::GameObject* DismissControl();

    // The gate's question and expected answer for two numbers from 0 to 8: (num1 + 3) × (num2 + 4), the
    // second factor made larger while the product would read as keys pressed in a row (12, 45, 54, 66).
    static std::string ParentalQuestion(int num1, int num2);
    static std::string ParentalAnswer(int num1, int num2);
    // A localized text of the plugin manager's table, or defValue.
    static std::string Localized(const std::string& id, const std::string& defValue);
    // The same with its marks filled: "{0}" by values[0], "{1}" by values[1], ... (every place of each).
    static std::string Localized(const std::string& id, const std::string& defValue,
                                 const std::vector<std::string>& values);

private:
    Feedback::Feedback* OpenFeedbackForm();
    AndroidUI androidUI_;
    // The keypad's rests after wrong answers, kept for the run: every gate shares them.
    std::shared_ptr<Parentalgate::GateRest> gateRest_ = std::make_shared<Parentalgate::GateRest>();
};

}  // namespace BrelkPlugin::UI
