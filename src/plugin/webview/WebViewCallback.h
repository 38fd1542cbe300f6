#pragma once
// The web view's callback as the native plugin calls it ("com.brelk.zorvik.WebViewCallback"): every
// address the page wants to open goes through redirect, whose answer the view opens (nothing for none);
// the close of a browser view goes to closeBrowserHandler. One constructor sets the close handler, the
// other the address handler, which is kept but never called.
#include <functional>
#include <optional>
#include <string>

#include "plugin/ui/native/WebViewCallback.h"

namespace BrelkPlugin::WebView {

class WebViewCallback : public BrelkPlugin::Native::WebViewCallback {
public:
    static constexpr const char* interfaceName = "com.brelk.zorvik.WebViewCallback";

    using CloseBrowserHandler = std::function<void(int)>;
    using UrlHandler = std::function<void(const std::string&)>;
    using Redirect = std::function<std::optional<std::string>(const std::string&)>;

    explicit WebViewCallback(CloseBrowserHandler closeBrowserHandler);
    explicit WebViewCallback(UrlHandler urlHandler);

    // Writes "Redirecting to " and the address (without user, query or fragment) to the log and returns
    // what redirect returns; none without a redirect.
    std::optional<std::string> redirectURL(const std::string& url) override;
    void closeBrowserView(int result) override;

    Redirect redirect;
    const UrlHandler& UrlHandlerOf() const { return urlHandler; }

private:
    CloseBrowserHandler closeBrowserHandler;
    UrlHandler urlHandler;
};

}  // namespace BrelkPlugin::WebView
