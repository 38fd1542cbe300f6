#pragma once
// The accessor of the native plugin for the dialogs and e-mail.
#include "plugin/ui/native/BrelkNativePlugin.h"

namespace BrelkPlugin::UI {

class NativePluginManager {
public:
    static constexpr const char* packageName = "com.brelk.zorvik";
    static constexpr const char* pluginName = "com.brelk.zorvik.BrelkPlugin";

    // The native plugin object, made on first use and then kept.
    static Native::BrelkNativePlugin* PluginInstance();
};

}  // namespace BrelkPlugin::UI
