#include "plugin/PluginManager.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "plugin/PluginResources.h"
#include "plugin/localization/LocalizationManager.h"
#include "plugin/moreapps/MoreAppsThumb.h"
#include "plugin/ui/UIManager.h"
#include "plugin/webview/WebViewManager.h"
#include "puzzle/XmlReader.h"

namespace BrelkPlugin {
namespace {
engine::Ref<PluginManager> g_instance;
bool g_isDebugBuild = false;

engine::Routine runAction(std::function<void()> action) {
    if (action) action();
    co_await engine::NextFrame{};
}
}  // namespace

PluginManager::PluginManager() = default;
PluginManager::~PluginManager() = default;

bool PluginManager::IsDebugBuild() { return g_isDebugBuild; }
PluginManager* PluginManager::Instance() { return g_instance.Get(); }
bool PluginManager::IsReady() { return g_instance.Get() != nullptr; }

void PluginManager::Log(std::string_view) {}

void PluginManager::Awake() {
#ifdef NDEBUG
    g_isDebugBuild = false;
#else
    g_isDebugBuild = true;
#endif
    if (PluginManager* first = g_instance.Get(); first && first != this && !first->gameObject->IsPendingDestroy()) {
        engine::Destroy(gameObject);
        return;
    }
    g_instance = this;
    engine::DontDestroyOnLoad(gameObject);
    Resources = GetComponent<PluginResources>();

    ui_ = std::make_unique<BrelkPlugin::UI::UIManager>();
    webView_ = std::make_unique<BrelkPlugin::WebView::WebViewManager>();
    moreAppsThumb_ = std::make_unique<BrelkPlugin::MoreApps::MoreAppsThumb>();
    xmlReader_ = std::make_unique<::XmlReader>();
    // The localization manager reads its table from Resources, so it comes after them.
    localization_ = std::make_unique<BrelkPlugin::Localization::CSV::LocalizationManager>();
}

void PluginManager::OnDestroy() {
    if (g_instance.Raw() == this) g_instance.Reset();
}

engine::RoutineHandle PluginManager::RunAsRoutine(std::function<void()> action) {
    return StartRoutine(runAction(std::move(action)));
}

engine::GameObject* PluginManager::FetchCanvas() {
    engine::Engine* e = engine::Engine::Current();
    if (!e) return nullptr;
    auto canvases = e->FindObjectsOfType<engine::Canvas>();
    return canvases.empty() ? nullptr : canvases.front()->gameObject;
}

}  // namespace BrelkPlugin
