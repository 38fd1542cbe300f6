#pragma once
// A full-screen panel a scene can carry as a backdrop for the web view: "WebPanel", an opaque image in
// (0, 243, 255) covering the scene's "Canvas", hidden until OpenWebView. CloseWebView hides it in the
// next frame and raises webViewClosed(true) once, however often it was called in that frame.
#include "engine/Component.h"
#include "engine/Object.h"
#include "plugin/PluginEvent.h"

namespace engine {
class Canvas;
class GameObject;
}  // namespace engine

namespace BrelkPlugin::WebView {

class WebViewUI : public engine::Component {
public:
    int stripHeight = 0;
    engine::Ref<engine::GameObject> webPanel;

    void OpenWebView();
    void CloseWebView();

    PluginEvent<bool> webViewClosed;

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Ref<engine::Canvas> canvas;
    bool webViewClose = false;
};

}  // namespace BrelkPlugin::WebView
