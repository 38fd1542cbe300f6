#pragma once
// The plugin's side of a native dialog's callback. It holds either a button-index handler with the texts
// of the dialog, or a text handler. The native side may call onButtonTapped on any thread: the handler
// always runs on the main thread, at the start of the next frame (through the main-thread dispatcher).
#include <functional>
#include <string>
#include <vector>

#include "plugin/ui/native/AlertViewCallback.h"

namespace BrelkPlugin::UI {

class DialogCallback : public Native::AlertViewCallback {
public:
    using IndexHandler = std::function<void(int)>;
    using TextHandler = std::function<void(const std::string&)>;

    DialogCallback(std::vector<std::string> strings, IndexHandler handler);
    explicit DialogCallback(TextHandler handler);

    void onButtonTapped(const std::string& btn) override;

    // The index a tapped text maps to: its first position in strings (title and message included)
    // minus 2, so 0 for the first button, −2 for the title, −1 for the message, −3 when absent.
    static int IndexOf(const std::vector<std::string>& strings, const std::string& btn);

private:
    std::vector<std::string> strings_;
    IndexHandler indexHandler_;
    TextHandler textHandler_;
};

}  // namespace BrelkPlugin::UI
