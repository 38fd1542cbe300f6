#pragma once
// The callback interface of the native plugin's web view: redirectURL for every address the page wants
// to open (the native side opens the address returned, nothing for none), closeBrowserView when the
// view has closed.
#include <optional>
#include <string>

namespace BrelkPlugin::Native {

class WebViewCallback {
public:
    virtual ~WebViewCallback() = default;
    virtual std::optional<std::string> redirectURL(const std::string& url) = 0;
    virtual void closeBrowserView(int result) = 0;
};

}  // namespace BrelkPlugin::Native
