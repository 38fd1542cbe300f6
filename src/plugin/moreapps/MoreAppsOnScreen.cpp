#include "plugin/moreapps/MoreAppsOnScreen.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "plugin/PluginManager.h"
#include "plugin/moreapps/MoreAppsThumb.h"

namespace BrelkPlugin::MoreApps {

void MoreAppsOnScreen::Start() {
    PluginManager* pm = PluginManager::Instance();
    if (!pm || !pm->MoreAppsThumb()) {
        engine::Debug::LogWarning("No cross-promotion on this screen: there is no plugin manager",
                                  gameObject);
        return;
    }
    engine::Scene* scene = gameObject->GetScene();
    pm->MoreAppsThumb()->DisplayMoreAppsThumb(gameObject, scene ? scene->BuildIndex() : -1);
    if (strip) pm->MoreAppsThumb()->DisplayMoreAppsThumbBottom(gameObject);
}

}  // namespace BrelkPlugin::MoreApps
