#include "plugin/ui/feedback/Feedback.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/WebRequest.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "plugin/BrelkPluginConfig.h"
#include "plugin/ui/PanelKit.h"
#include "plugin/ui/UIManager.h"

namespace BrelkPlugin::UI::Feedback {

namespace {
// The endpoint answers with a short page at most.
constexpr size_t kMaxAnswerBytes = 64 * 1024;

bool blank(const std::string& s) {
    return s.find_first_not_of(" \t\r\n") == std::string::npos;
}
}  // namespace

Feedback::Feedback(const Feedback& o)
    : engine::Component(o),
      feedback(o.feedback),
      send(o.send),
      closeButton(o.closeButton),
      counter(o.counter),
      recipient(o.recipient),
      deviceLines(o.deviceLines),
      notice(o.notice) {
    copy_.Take(o);
}

std::unique_ptr<engine::Component> Feedback::Clone() const {
    return std::unique_ptr<Feedback>(new Feedback(*this));
}

std::string Feedback::DeviceReport(const std::string& appName, const engine::SystemInfo::Facts& f) {
    return "App Name - " + appName + "\nDevice Model - " + f.deviceModel + "\nDevice Type - " + f.deviceType +
           "\nOperating System - " + f.operatingSystem + "\nSystem Memory Size - " +
           std::to_string(f.systemMemorySize) + " MB\nProcessor Type - " + f.processorType +
           "\nGraphics Device Name - " + f.graphicsDeviceName + "\nGraphics Memory Size - " +
           std::to_string(f.graphicsMemorySize) + " MB";
}

std::vector<std::pair<std::string, std::string>> Feedback::Form(const std::string& typed,
                                                                const std::string& appName,
                                                                const engine::SystemInfo::Facts& facts,
                                                                const std::string& mail) {
    return {{"message", typed + "\n\n\n" + DeviceReport(appName, facts)}, {"mail", mail}};
}

void Feedback::Awake() {
    copy_.Resolve(*this);
    engine::DontDestroyOnLoad(gameObject);
    if (engine::InputField* field = feedback.Get()) {
        field->characterLimit = kMaxMessageLength;
        field->onValueChanged.AddListener([this](const std::string&) { ShowCount(); });
    }
    if (send) send->onClick.AddListener([this] { Send(); });
    if (closeButton) closeButton->onClick.AddListener([this] { Close(); });
}

void Feedback::Start() {
    ShowCount();
    if (engine::Text* r = recipient.Get())
        r->text = PanelKit::Fill(UIManager::Localized("feedback_to", "To: {0}"),
                                 BrelkPluginConfig::FEEDBACK_MAIL());
    if (engine::Text* d = deviceLines.Get())
        d->text = UIManager::Localized("feedback_device", "Sent with your message:") + "\n" +
                  DeviceReport(BrelkPluginConfig::PRODUCT_NAME(), engine::SystemInfo::Get());
}

void Feedback::ShowCount() {
    if (engine::Text* c = counter.Get()) {
        const int n = feedback ? engine::Utf8Length(feedback->text) : 0;
        c->text = std::to_string(n) + " / " + std::to_string(kMaxMessageLength);
    }
}

void Feedback::ShowNotice(const std::string& text, bool failure) {
    if (engine::Text* n = notice.Get()) {
        n->text = text;
        n->color = failure ? PanelKit::kNotice : PanelKit::kGood;
    }
}

void Feedback::Send() {
    if (sending_ || done_) return;
    const std::string typed = feedback ? feedback->text : std::string();
    if (blank(typed)) {
        ShowNotice(UIManager::Localized("feedback_empty", "Please type a message first."), true);
        return;
    }
    const std::string url = BrelkPluginConfig::FEEDBACK_URL();
    const std::string mail = BrelkPluginConfig::FEEDBACK_MAIL();
    if (url.empty() || mail.empty()) {
        engine::Debug::LogError("Feedback: no endpoint or support address is set; nothing was sent");
        return;
    }
    sending_ = true;
    if (send) send->interactable = false;
    ShowNotice(UIManager::Localized("feedback_sending", "Sending..."), false);
    auto request = engine::WebRequest::Post(
        url, Form(typed, BrelkPluginConfig::PRODUCT_NAME(), engine::SystemInfo::Get(), mail));
    request->SetTimeout(BrelkPluginConfig::REQUEST_TIMEOUT());
    request->SetMaxBytes(kMaxAnswerBytes);
    StartRoutine(Await(request));
}

engine::Routine Feedback::Await(std::shared_ptr<engine::WebRequest> request) {
    co_await request->SendWebRequest();
    sending_ = false;
    if (request->result() == engine::WebRequest::Result::Success) {
        done_ = true;
        ShowNotice(UIManager::Localized("feedback_sent", "Thank you! Your message was sent."), false);
        StartRoutine(Thank());
        co_return;
    }
    // The message itself stays out of the log.
    engine::Debug::LogWarning("Feedback: the message could not be sent (" + request->error() +
                              "); the form keeps it");
    ShowNotice(
        UIManager::Localized("feedback_failed",
                             "The message could not be sent. Check the internet connection and try again."),
        true);
    if (send) send->interactable = true;
}

engine::Routine Feedback::Thank() {
    co_await engine::WaitForSeconds{kThanksSeconds};
    engine::Destroy(gameObject);
}

void Feedback::Close() {
    if (engine::InputField* field = feedback.Get()) field->DeactivateInputField();
    engine::Destroy(gameObject);
}

}  // namespace BrelkPlugin::UI::Feedback
