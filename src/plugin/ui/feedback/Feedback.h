#pragma once
// The feedback form: a grown-up types a message (at most kMaxMessageLength characters, counted on the
// form) and sends it. The form shows, before anything is sent, where the message goes and the lines about
// the device that travel with it. Send posts the form fields "message" (the typed text, three line
// breaks, then the device lines) and "mail" (the support address) to the feedback endpoint.
//
// While the request runs the send button is disabled. When it succeeds the form thanks the grown-up and
// closes; when it fails the form stays open with the text as typed and a notice, and Send works again.
// The form survives scene loads, so a change of screen underneath does not lose the text.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/SystemInfo.h"
#include "plugin/ui/PanelCopy.h"

namespace engine {
class Button;
class InputField;
class Text;
class WebRequest;
}  // namespace engine

namespace BrelkPlugin::UI::Feedback {

class Feedback : public engine::Component {
public:
    static constexpr int kMaxMessageLength = 500;
    // How long the thanks stay before the form closes, seconds.
    static constexpr double kThanksSeconds = 1.5;

    Feedback() = default;
    std::unique_ptr<engine::Component> Clone() const override;

    // The text field and the send button.
    engine::Ref<engine::InputField> feedback;
    engine::Ref<engine::Button> send;
    // The close control, the character count, the recipient line, the device lines and the notice line.
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Text> counter, recipient, deviceLines, notice;

    void Send();
    void Close();

    bool IsSending() const { return sending_; }

    // The device lines: "App Name - ...", "Device Model - ...", ... "Graphics Memory Size - N MB", one LF
    // between them and none after the last.
    static std::string DeviceReport(const std::string& appName, const engine::SystemInfo::Facts& facts);
    // The form as it is posted.
    static std::vector<std::pair<std::string, std::string>> Form(const std::string& typed,
                                                                 const std::string& appName,
                                                                 const engine::SystemInfo::Facts& facts,
                                                                 const std::string& mail);

    template <class F>
    void EachRef(F&& f) {
        f(feedback);
        f(send);
        f(closeButton);
        f(counter);
        f(recipient);
        f(deviceLines);
        f(notice);
    }

protected:
    Feedback(const Feedback& other);
    void Awake() override;
    void Start() override;

private:
    engine::Routine Await(std::shared_ptr<engine::WebRequest> request);
    engine::Routine Thank();
    void ShowCount();
    void ShowNotice(const std::string& text, bool failure);

    bool sending_ = false;
    bool done_ = false;
    PanelCopy copy_;
};

}  // namespace BrelkPlugin::UI::Feedback
