#include "plugin/ui/UIManager.h"

#include <algorithm>
#include <utility>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "plugin/NetworkReachability.h"
#include "plugin/PluginManager.h"
#include "plugin/PluginResources.h"
#include "plugin/ads/AdManager.h"
#include "plugin/ads/AdService.h"
#include "plugin/localization/LocalizationManager.h"
#include "plugin/ui/PanelKit.h"
#include "plugin/ui/consent/ConsentDialog.h"
#include "plugin/ui/feedback/Feedback.h"
#include "plugin/ui/native/NativeAlertView.h"
#include "plugin/ui/parentalgate/ParentalGate.h"
#include "plugin/ui/rateus/RateUs.h"
#include "plugin/ui/rateus/RateUsDialog.h"

namespace BrelkPlugin::UI {

namespace {
const char* kEnglishNumbers[] = {"zero",  "one",   "two",     "three",    "four",     "five",    "six",
                                 "seven", "eight", "nine",    "ten",      "eleven",   "twelve",  "thirteen",
                                 "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen", "twenty"};

std::string numberWord(int n) {
    if (n < 0 || n > 20) return std::to_string(n);
    return UIManager::Localized("num_" + std::to_string(n), kEnglishNumbers[n]);
}

PluginResources* resources() {
    PluginManager* pm = PluginManager::Instance();
    return pm ? pm->Resources : nullptr;
}

// A copy of a template, shown; nullptr (logged) without the template.
template <class T>
T* copyOf(T* templ, const char* what) {
    if (!templ) {
        engine::Debug::LogError(std::string("The ") + what +
                                " can't be shown: the plugin resources hold no template");
        return nullptr;
    }
    engine::GameObject* copy = engine::Instantiate(templ->gameObject);
    T* panel = copy->GetComponent<T>();
    if (!panel) {
        engine::Debug::LogError(std::string("The copy of the ") + what + " template has no panel");
        engine::Destroy(copy);
    }
    return panel;
}

void setLabel(engine::GameObject* root, const char* path, const std::string& id,
              const std::string& defValue) {
    if (engine::Transform* t = root->transform->Find(path))
        if (auto* text = t->gameObject->GetComponent<engine::Text>())
            text->text = UIManager::Localized(id, defValue);
}

void show(engine::GameObject* root) {
    root->SetActive(true);
    PanelKit::PlayEntrance(root);
}

template <class T>
bool anyOpen() {
    engine::Engine* e = engine::Engine::Current();
    if (!e) return false;
    for (T* c : e->FindObjectsOfType<T>())
        if (!c->gameObject->IsPendingDestroy()) return true;
    return false;
}

struct GateOutcome {
    std::function<void(bool)> handler;
    bool reported = false;
    void Report(bool passed) {
        if (reported) return;
        reported = true;
        if (auto h = std::move(handler)) h(passed);
    }
};

engine::Routine watchGate(engine::Ref<Parentalgate::ParentalGate> gate, std::shared_ptr<GateOutcome> outcome) {
    engine::WaitUntil goneOrAnswered{[gate, outcome] { return !gate || outcome->reported; }};
    co_await goneOrAnswered;
    outcome->Report(false);
}

std::string replace(std::string text, const std::string& what, const std::string& with) {
    size_t p = text.find(what);
    if (p != std::string::npos) text.replace(p, what.size(), with);
    return text;
}
}  // namespace

UIManager::UIManager() = default;

std::string UIManager::Localized(const std::string& id, const std::string& defValue) {
    PluginManager* pm = PluginManager::Instance();
    auto* loc = pm ? pm->Localization() : nullptr;
    return loc ? loc->GetText(id, defValue) : defValue;
}

std::string UIManager::Localized(const std::string& id, const std::string& defValue,
                                 const std::vector<std::string>& values) {
    std::string text = Localized(id, defValue);
    for (size_t k = 0; k < values.size(); ++k) {
        const std::string mark = "{" + std::to_string(k) + "}";
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + values[k].size()))
            text.replace(at, mark.size(), values[k]);
    }
    return text;
}

void UIManager::showDialog(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
                           std::function<void(int)> handler, const std::vector<Native::DialogButtonKind>& kinds) {
    if (buttons.empty()) {
        engine::Debug::LogError("Alert requires at least 1 button");
        return;
    }
    std::vector<std::string> strings;
    strings.reserve(buttons.size() + 2);
    strings.push_back(title);
    strings.push_back(message);
    strings.insert(strings.end(), buttons.begin(), buttons.end());
    androidUI_.showDialog(strings, std::move(handler), kinds);
}

namespace {
// Whether a number reads as keys pressed one after another along the keypad, up or down (9 and 0
// neighbours), or as one key pressed again and again: what a child types without knowing the answer.
bool looksLikeKeysInARow(int n) {
    const std::string d = std::to_string(n);
    bool up = true, down = true, same = true;
    for (size_t i = 1; i < d.size(); ++i) {
        const int step = (d[i] - d[i - 1] + 10) % 10;
        up = up && step == 1;
        down = down && step == 9;
        same = same && step == 0;
    }
    return up || down || same;
}

// The gate's two factors: num1 + 3 and num2 + 4, the second made larger while their product would read
// as keys in a row. Every pair the callers draw (0 to 8 each) so asks for a product of two or three
// digits, 15 to 132, with factors from three to twelve. Numbers outside 0 to 8 are brought in, logged.
std::pair<int, int> gateFactors(int num1, int num2) {
    auto within = [](int n) {
        if (n >= 0 && n <= 8) return n;
        engine::Debug::LogError("The parental gate takes numbers from 0 to 8, not " + std::to_string(n));
        return std::clamp(n, 0, 8);
    };
    const int a = within(num1) + 3;
    int b = within(num2) + 4;
    while (looksLikeKeysInARow(a * b)) ++b;
    return {a, b};
}
}  // namespace

std::string UIManager::ParentalQuestion(int num1, int num2) {
    auto [a, b] = gateFactors(num1, num2);
    std::string q = Localized("gate_question", "What is {0} times {1}?");
    return replace(replace(q, "{0}", numberWord(a)), "{1}", numberWord(b));
}

std::string UIManager::ParentalAnswer(int num1, int num2) {
    auto [a, b] = gateFactors(num1, num2);
    return std::to_string(a * b);
}

Parentalgate::ParentalGate* UIManager::showParentalDialog(int num1, int num2, std::function<void(bool)> handler) {
    PluginManager* pm = PluginManager::Instance();
    Parentalgate::ParentalGate* templ = (pm && pm->Resources) ? pm->Resources->ParentalGate.Get() : nullptr;
    if (!templ) {
        engine::Debug::LogError("The parental gate can't be shown: the plugin resources hold no gate template");
        if (handler) handler(false);
        return nullptr;
    }
    engine::GameObject* copy = engine::Instantiate(templ->gameObject);
    copy->name = "ParentalGate";
    auto* gate = copy->GetComponent<Parentalgate::ParentalGate>();
    if (!gate) {
        engine::Debug::LogError("The parental gate's copy has no ParentalGate");
        engine::Destroy(copy);
        if (handler) handler(false);
        return nullptr;
    }
    // All set before the panel's first frame: its question label reads the question when it starts.
    gate->question = ParentalQuestion(num1, num2);
    gate->answer = ParentalAnswer(num1, num2);
    // The caller hears once: the gate's answer, or false when the gate goes without one (its screen
    // unloaded under it). The watch is a routine of the plugin manager, so it ends with the app and
    // never calls into a game that is shutting down.
    auto outcome = std::make_shared<GateOutcome>();
    outcome->handler = std::move(handler);
    gate->handler = [outcome](bool passed) { outcome->Report(passed); };
    gate->rest = gateRest_;
    gate->promptMessage = Localized("gate_message", "Type the answer with the keys.");
    gate->restMessage = Localized("gate_rest", "Ask a grown-up to help.");
    pm->StartRoutine(watchGate(engine::Ref<Parentalgate::ParentalGate>(gate), outcome));
    copy->SetActive(true);
    auto setLabel = [&](const char* path, const std::string& value) {
        if (engine::Transform* t = copy->transform->Find(path))
            if (auto* text = t->gameObject->GetComponent<engine::Text>()) text->text = value;
    };
    setLabel("Panel/Title", Localized("gate_title", "For grown-ups"));
    setLabel("Panel/Close/Label", Localized("gate_close", "Close"));
    return gate;
}

void UIManager::SendEmail(const std::string& body, const std::string& subject, const std::string& sendTo) {
    androidUI_.sendEmail(body, subject, sendTo);
}

}  // namespace BrelkPlugin::UI

namespace BrelkPlugin::UI {

bool UIManager::IsPanelOpen() {
    return anyOpen<RateUs::RateUs>() || anyOpen<RateUs::RateUsDialog>() || anyOpen<Feedback::Feedback>() ||
           anyOpen<ConsentDemo::ConsentDialog>() || anyOpen<Parentalgate::ParentalGate>() ||
           !Native::NativeAlertView::OpenDialogs().empty();
}

bool UIManager::CloseTopPanel() {
    const std::vector<engine::Canvas*> canvases = engine::Canvas::SortedCanvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        engine::GameObject* g = (*it)->gameObject;
        if (g->IsPendingDestroy() || !g->ActiveInHierarchy()) continue;
        if (auto* dialog = g->GetComponent<Native::NativeAlertView>()) {
            dialog->Cancel();
            return true;
        }
        if (auto* gate = g->GetComponent<Parentalgate::ParentalGate>()) {
            gate->Exit();
            return true;
        }
        if (auto* form = g->GetComponent<Feedback::Feedback>()) {
            form->Close();
            return true;
        }
        if (auto* privacy = g->GetComponent<ConsentDemo::ConsentDialog>()) {
            privacy->Close();
            return true;
        }
        if (auto* rate = g->GetComponent<RateUs::RateUs>()) {
            rate->NotNow();
            return true;
        }
        if (auto* question = g->GetComponent<RateUs::RateUsDialog>()) {
            question->Later();
            return true;
        }
        if (Ads::AdService::Instance().CloseAd(g)) return true;
    }
    return false;
}

engine::GameObject* UIManager::DismissControl() {
    engine::Engine* e = engine::Engine::Current();
    if (!e || anyOpen<Parentalgate::ParentalGate>() || anyOpen<ConsentDemo::ConsentDialog>()) return nullptr;
    for (auto* form : e->FindObjectsOfType<Feedback::Feedback>())
        if (!form->gameObject->IsPendingDestroy() && form->closeButton) return form->closeButton->gameObject;
    for (auto* rate : e->FindObjectsOfType<RateUs::RateUs>())
        if (!rate->gameObject->IsPendingDestroy()) {
            if (rate->later && rate->later->IsInteractable()) return rate->later->gameObject;
            // "Not now" comes alive with a star.
            if (!rate->stars.empty() && rate->stars.front()) return rate->stars.front()->gameObject;
        }
    for (auto* dialog : e->FindObjectsOfType<RateUs::RateUsDialog>())
        if (!dialog->gameObject->IsPendingDestroy() && dialog->laterButton)
            return dialog->laterButton->gameObject;
    return nullptr;
}

RateUs::RateUsDialog* UIManager::ShowRateUsDialog(std::function<void(bool)> handler, bool /*requestNative*/) {
    if (IsPanelOpen()) {
        engine::Debug::LogWarning("The rate-us question waits: another panel is open");
        return nullptr;
    }
    PluginResources* res = resources();
    auto* dialog = copyOf(res ? res->RateUsDialog.Get() : nullptr, "rate-us question");
    if (!dialog) return nullptr;
    dialog->gameObject->name = "RateUsDialog";
    dialog->handler = std::move(handler);
    show(dialog->gameObject);
    dialog->SetButtonText(Localized("ok", "Ok"), Localized("later", "Later"));
    setLabel(dialog->gameObject, "Panel/Title", "rate_title", "Do you like this game?");
    setLabel(dialog->gameObject, "Panel/Message", "rate_dialog_message", "Would you rate it in the store?");
    return dialog;
}

RateUs::RateUs* UIManager::ShowRateUsWithFeedback(std::function<void(bool)> handler) {
    if (IsPanelOpen()) {
        engine::Debug::LogWarning("The star panel waits: another panel is open");
        return nullptr;
    }
    PluginResources* res = resources();
    auto* rate = copyOf(res ? res->RateUsStar.Get() : nullptr, "star panel");
    if (!rate) return nullptr;
    rate->gameObject->name = "RateUsStar";
    rate->SetButtonText(std::move(handler));
    show(rate->gameObject);
    engine::GameObject* root = rate->gameObject;
    setLabel(root, "Panel/Title", "rate_title", "Do you like this game?");
    setLabel(root, "Panel/Message", "rate_message", "Tap a star to rate it.");
    setLabel(root, "Panel/Submit/Label", "rate_submit", "Rate");
    setLabel(root, "Panel/Later/Label", "rate_later", "Not now");
    setLabel(root, "Panel/Feedback/Label", "rate_feedback", "Write to us");
    return rate;
}

ConsentDemo::ConsentDialog* UIManager::showConsentDialog(std::function<void()> handler, bool closable) {
    // Opened twice (the first run and the settings panel at once), the first stays.
    if (anyOpen<ConsentDemo::ConsentDialog>()) return nullptr;
    PluginResources* res = resources();
    auto* dialog = copyOf(res ? res->ConsentPrivacyPolicy.Get() : nullptr, "privacy panel");
    if (!dialog) return nullptr;
    dialog->gameObject->name = "Consent PrivacyPolicy";
    dialog->action = std::move(handler);
    dialog->closable = closable;
    // The banner stays away while the grown-up reads.
    if (PluginManager* pm = PluginManager::Instance(); pm && pm->adManager()) pm->adManager()->HideBanner();
    show(dialog->gameObject);
    engine::GameObject* root = dialog->gameObject;
    setLabel(root, "Panel/Title", "consent_title", "Privacy");
    setLabel(root, "Panel/TextView/Text", "consent_text",
             "Everything this game keeps stays on this device. Its only ads are for our own games: they use "
             "nothing about you or your child. Nothing leaves the device unless you send us a message.");
    setLabel(root, "Panel/PrivacyLink/Label", "consent_privacy_link", "Privacy policy");
    setLabel(root, "Panel/TermsLink/Label", "consent_terms_link", "Terms of service");
    setLabel(root, "Panel/AdsTitle", "consent_ads", "Ads");
    setLabel(root, "Panel/Personalized/Label", "consent_personalized", "Personalised ads allowed");
    setLabel(root, "Panel/NonPersonalized/Label", "consent_non_personalized", "No personalised ads");
    setLabel(root, "Panel/Agreement/Label", "consent_agree",
             "I have read and agree to the privacy policy and the terms of service.");
    setLabel(root, "Panel/Accept/Label", "consent_accept", "Accept");
    setLabel(root, "Panel/Close/Label", "gate_close", "Close");
    return dialog;
}

void UIManager::ShowPageNotOpened() {
    showDialog(Localized("page_failed_title", "This page could not be opened"),
               Localized("page_failed_message", "Please try again later."), {Localized("ok", "Ok")}, [](int) {});
}

Feedback::Feedback* UIManager::OpenFeedbackForm() {
    PluginResources* res = resources();
    auto* form = copyOf(res ? res->Feedback.Get() : nullptr, "feedback form");
    if (!form) return nullptr;
    form->gameObject->name = "Feedback";
    show(form->gameObject);
    engine::GameObject* root = form->gameObject;
    setLabel(root, "Panel/Title", "feedback_title", "Write to us");
    setLabel(root, "Panel/Message/Placeholder", "feedback_hint", "Type your message here.");
    setLabel(root, "Panel/Send/Label", "feedback_send", "Send");
    setLabel(root, "Panel/Close/Label", "gate_close", "Close");
    return form;
}

void UIManager::ShowFeedbackDialog(std::function<void(bool)> shown) {
    auto tell = [shown](bool opened) {
        if (shown) shown(opened);
    };
    if (DeviceNetwork::InternetReachability() == NetworkReachability::NotReachable) {
        showDialog(Localized("no_internet_title", "No internet"),
                   Localized("no_internet_message", "Please check your internet connection."),
                   {Localized("ok", "Ok")}, [](int) {});
        tell(false);
        return;
    }
    // Writing to the makers is a grown-up's business.
    showParentalDialog(engine::Random::Range(0, 9), engine::Random::Range(0, 9),
                       [this, tell](bool passed) { tell(passed && OpenFeedbackForm() != nullptr); });
}

}  // namespace BrelkPlugin::UI
