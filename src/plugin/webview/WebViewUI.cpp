#include "plugin/webview/WebViewUI.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace BrelkPlugin::WebView {

void WebViewUI::Awake() {
    engine::GameObject* canvasObject = engine::GameObject::Find("Canvas");
    canvas = canvasObject ? canvasObject->GetComponent<engine::Canvas>() : nullptr;
    if (!canvas) {
        engine::Debug::LogError("WebViewUI: there is no canvas named \"Canvas\" for the web panel",
                                gameObject);
        return;
    }
    engine::GameObject* panel = engine::GameObject::Create("WebPanel", canvasObject);
    auto* rect = engine::RectTransform::Ensure(panel);
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->anchoredPosition = {0, 0};
    rect->sizeDelta = {0, 0};
    auto* image = panel->AddComponent<engine::Image>();
    image->color = engine::Color::FromBytes(0, 243, 255);
    panel->SetActive(false);
    webPanel = panel;
}

void WebViewUI::OpenWebView() {
    if (webPanel) webPanel->SetActive(true);
}

void WebViewUI::CloseWebView() {
    webViewClose = true;
}

void WebViewUI::Update() {
    if (!webViewClose) return;
    if (webPanel) webPanel->SetActive(false);
    webViewClose = false;
    if (webViewClosed.HasListeners()) webViewClosed.Raise(true);
}

}  // namespace BrelkPlugin::WebView
