#pragma once
// The web-view half of the native bridge: each call is the native plugin's method of the same name,
// with a new callback where the method takes one.
#include <string>

#include "plugin/webview/WebViewCallback.h"

namespace BrelkPlugin::WebView {

class AndroidWV {
public:
    // "showBrowserView": a view with the page, shown at once.
    void openWebView(const std::string& webURL, int pixelScale, WebViewCallback::Redirect redir,
                     WebViewCallback::UrlHandler handler);
    // "loadWebView": the page starts loading in a view that is not yet shown.
    void loadWebView(const std::string& url, int pixelShift, WebViewCallback::Redirect redir,
                     WebViewCallback::UrlHandler handler);
    void displayWebView();
    void closeWebView();
    // "closeBrowserView": closes, and reports to the handler.
    void closeWebView(WebViewCallback::CloseBrowserHandler closeBrowserHandler);
};

}  // namespace BrelkPlugin::WebView
