#include "plugin/webview/WebViewCallback.h"

#include "engine/Log.h"
#include "engine/WebRequest.h"

namespace BrelkPlugin::WebView {

WebViewCallback::WebViewCallback(CloseBrowserHandler handler) : closeBrowserHandler(std::move(handler)) {}
WebViewCallback::WebViewCallback(UrlHandler handler) : urlHandler(std::move(handler)) {}

std::optional<std::string> WebViewCallback::redirectURL(const std::string& url) {
    engine::Debug::Log("Redirecting to " + engine::WebRequest::RedactUrl(url));
    if (!redirect) return std::nullopt;
    return redirect(url);
}

void WebViewCallback::closeBrowserView(int result) {
    if (closeBrowserHandler) closeBrowserHandler(result);
}

}  // namespace BrelkPlugin::WebView
