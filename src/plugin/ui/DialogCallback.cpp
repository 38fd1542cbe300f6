#include "plugin/ui/DialogCallback.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/MainThreadDispatcher.h"

namespace BrelkPlugin::UI {

DialogCallback::DialogCallback(std::vector<std::string> strings, IndexHandler handler)
    : strings_(std::move(strings)), indexHandler_(std::move(handler)) {}

DialogCallback::DialogCallback(TextHandler handler) : textHandler_(std::move(handler)) {}

int DialogCallback::IndexOf(const std::vector<std::string>& strings, const std::string& btn) {
    auto it = std::find(strings.begin(), strings.end(), btn);
    int position = it == strings.end() ? -1 : static_cast<int>(it - strings.begin());
    return position - 2;
}

void DialogCallback::onButtonTapped(const std::string& btn) {
    engine::Debug::Log("Button tapped: " + btn);
    if (textHandler_) {
        engine::MainThreadDispatcher::Enqueue([h = textHandler_, btn] { h(btn); });
    } else if (indexHandler_ && !strings_.empty()) {
        int index = IndexOf(strings_, btn);
        engine::MainThreadDispatcher::Enqueue([h = indexHandler_, index] { h(index); });
    }
}

}  // namespace BrelkPlugin::UI
