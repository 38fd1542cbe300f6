#include "plugin/ui/NativePluginManager.h"

namespace BrelkPlugin::UI {

Native::BrelkNativePlugin* NativePluginManager::PluginInstance() {
    static Native::BrelkNativePlugin* instance = Native::BrelkNativePlugin::getInstance();
    return instance;
}

}  // namespace BrelkPlugin::UI
