#include "plugin/ui/UIManager.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/ui/Text.h"
#include "plugin/PluginManager.h"
#include "plugin/PluginResources.h"
#include "plugin/localization/LocalizationManager.h"
#include "plugin/ui/parentalgate/ParentalGate.h"

namespace BrelkPlugin::UI {

namespace {
const char* kEnglishNumbers[] = {"zero",  "one",   "two",     "three",    "four",     "five",    "six",
                                 "seven", "eight", "nine",    "ten",      "eleven",   "twelve",  "thirteen",
                                 "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen", "twenty"};

std::string numberWord(int n) {
    if (n < 0 || n > 20) return std::to_string(n);
    return UIManager::Localized("num_" + std::to_string(n), kEnglishNumbers[n]);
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

void UIManager::showDialog(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
                           std::function<void(int)> handler) {
    if (buttons.empty()) {
        engine::Debug::LogError("Alert requires at least 1 button");
        return;
    }
    std::vector<std::string> strings;
    strings.reserve(buttons.size() + 2);
    strings.push_back(title);
    strings.push_back(message);
    strings.insert(strings.end(), buttons.begin(), buttons.end());
    androidUI_.showDialog(strings, std::move(handler));
}

std::string UIManager::ParentalQuestion(int num1, int num2) {
    std::string q = Localized("gate_question", "What is {0} plus {1}?");
    return replace(replace(q, "{0}", numberWord(num1)), "{1}", numberWord(num2));
}

std::string UIManager::ParentalAnswer(int num1, int num2) { return std::to_string(num1 + num2); }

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
    gate->handler = std::move(handler);
    copy->SetActive(true);
    gate->SetMessageText(Localized("gate_message", "Type the answer with the keys."));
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
