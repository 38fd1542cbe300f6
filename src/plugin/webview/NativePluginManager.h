#pragma once
// The accessor of the native plugin for the web view: the same plugin object as the dialogs'.
#include "plugin/ui/native/BrelkNativePlugin.h"

namespace BrelkPlugin::WebView {

class NativePluginManager {
public:
    static constexpr const char* packageName = "com.brelk.zorvik";
    static constexpr const char* pluginName = "com.brelk.zorvik.BrelkPlugin";

    // The native plugin object, made on first use and then kept.
    static BrelkPlugin::Native::BrelkNativePlugin* PluginInstance();
};

}  // namespace BrelkPlugin::WebView
