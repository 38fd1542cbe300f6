#pragma once
// The façade through which the game and the plugin show native alerts, the parental gate and e-mail.
// Reached as PluginManager::Instance()->UI().
#include <functional>
#include <string>
#include <vector>

#include "plugin/ui/AndroidUI.h"

namespace engine {
class GameObject;
}

namespace BrelkPlugin::UI {

namespace Parentalgate {
class ParentalGate;
}

class UIManager {
public:
    UIManager();

    // A native alert. The handler receives the 0-based index of the tapped button, on the main thread.
    // With no buttons, logs "Alert requires at least 1 button" and shows nothing.
    void showDialog(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
                    std::function<void(int)> handler);
    // The parental gate, asking for num1 + num2 with the numbers written as words in the device's
    // language: handler(true) after the right answer, handler(false) when closed without it (or when
    // the gate can't be shown). Returns the gate shown, or nullptr.
    Parentalgate::ParentalGate* showParentalDialog(int num1, int num2, std::function<void(bool)> handler);
    void SendEmail(const std::string& body, const std::string& subject, const std::string& sendTo);

    // The gate's question and expected answer for two numbers.
    static std::string ParentalQuestion(int num1, int num2);
    static std::string ParentalAnswer(int num1, int num2);
    // A localized text of the plugin manager's table, or defValue.
    static std::string Localized(const std::string& id, const std::string& defValue);

private:
    AndroidUI androidUI_;
};

}  // namespace BrelkPlugin::UI
