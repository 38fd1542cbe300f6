#include "plugin/webview/NativePluginManager.h"

namespace BrelkPlugin::WebView {

BrelkPlugin::Native::BrelkNativePlugin* NativePluginManager::PluginInstance() {
    return BrelkPlugin::Native::BrelkNativePlugin::getInstance();
}

}  // namespace BrelkPlugin::WebView
