#pragma once
// The callback interface of the native plugin's dialogs: the native side calls onButtonTapped with the
// text of the button tapped (or, for its gate and consent dialogs, a text naming the outcome), on a
// thread of its own choosing.
#include <string>

namespace BrelkPlugin::Native {

class AlertViewCallback {
public:
    virtual ~AlertViewCallback() = default;
    virtual void onButtonTapped(const std::string& btn) = 0;
};

}  // namespace BrelkPlugin::Native
