#include "plugin/webview/AndroidWV.h"

#include <memory>

#include "plugin/webview/NativePluginManager.h"

namespace BrelkPlugin::WebView {
namespace {

std::shared_ptr<WebViewCallback> WithRedirect(WebViewCallback::UrlHandler handler,
                                              WebViewCallback::Redirect redir) {
    auto callback = std::make_shared<WebViewCallback>(std::move(handler));
    callback->redirect = std::move(redir);
    return callback;
}

}  // namespace

void AndroidWV::openWebView(const std::string& webURL, int pixelScale, WebViewCallback::Redirect redir,
                            WebViewCallback::UrlHandler handler) {
    NativePluginManager::PluginInstance()->showBrowserView(
        webURL, pixelScale, WithRedirect(std::move(handler), std::move(redir)));
}

void AndroidWV::loadWebView(const std::string& url, int pixelShift, WebViewCallback::Redirect redir,
                            WebViewCallback::UrlHandler handler) {
    NativePluginManager::PluginInstance()->loadWebView(url, pixelShift,
                                                       WithRedirect(std::move(handler), std::move(redir)));
}

void AndroidWV::displayWebView() {
    NativePluginManager::PluginInstance()->displayWebView();
}

void AndroidWV::closeWebView() {
    NativePluginManager::PluginInstance()->closeWebView();
}

void AndroidWV::closeWebView(WebViewCallback::CloseBrowserHandler closeBrowserHandler) {
    NativePluginManager::PluginInstance()->closeBrowserView(
        std::make_shared<WebViewCallback>(std::move(closeBrowserHandler)));
}

}  // namespace BrelkPlugin::WebView
