#include "plugin/PluginManager.h"

#include "common/WordBook.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "plugin/AssetManager.h"
#include "plugin/PlayerInfo.h"
#include "plugin/PluginResources.h"
#include "plugin/ads/AdManager.h"
#include "plugin/ads/AdService.h"
#include "plugin/localization/LocalizationManager.h"
#include "plugin/localization/SystemLanguage.h"
#include "plugin/moreapps/MoreAppsThumb.h"
#include "plugin/ui/UIManager.h"
#include "plugin/ui/consent/ConsentDialog.h"
#include "plugin/webview/WebViewManager.h"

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
    Ads::AdService::Instance().Initialize();

    ui_ = std::make_unique<BrelkPlugin::UI::UIManager>();
    adManager_ = std::make_unique<BrelkPlugin::Ads::AdManager>();
    webView_ = std::make_unique<BrelkPlugin::WebView::WebViewManager>();
    moreAppsThumb_ = std::make_unique<BrelkPlugin::MoreApps::MoreAppsThumb>();
    // The game's language is the system's until one is chosen, for the words as for the texts.
    WordBook::systemLanguage = [] { return Localization::SystemLanguage::EnglishName(); };
    // The localization manager reads its table from Resources, so it comes after them.
    localization_ = std::make_unique<BrelkPlugin::Localization::CSV::LocalizationManager>();
    // The launch record is brought up to date at every start; nothing sends it.
    PlayerInfo::RecordLaunch();
}

engine::Signal<>& PluginManager::LanguageChanged() {
    static engine::Signal<> changed;
    return changed;
}

void PluginManager::ChooseLanguage(WordLanguage language) {
    WordBook::Choose(language);
    if (PluginManager* pm = Instance())
        pm->localization_ = std::make_unique<BrelkPlugin::Localization::CSV::LocalizationManager>();
    engine::Debug::Log("PluginManager: the game is in " + std::string(WordLetters::EnglishName(language)));
    LanguageChanged().Invoke();
}

void PluginManager::Start() {
    if (g_instance.Raw() == this && askConsentAtStart) StartRoutine(AskConsent());
}

engine::Routine PluginManager::AskConsent() {
    engine::Scene* first = engine::SceneManager::GetActiveScene();
    const std::string firstName = first ? first->Name() : std::string();
    // A named wait (see Routine.h): the intro runs first, then the screen after it.
    engine::WaitUntil introOver{[this, firstName] {
        engine::Scene* s = engine::SceneManager::GetActiveScene();
        return !askConsentAtStart || (s && s->Name() != firstName);
    }};
    co_await introOver;
    co_await engine::WaitForSeconds{0.3};
    if (!askConsentAtStart || UI::ConsentDemo::ConsentDialog::IsConsentAgreed()) co_return;
    if (ui_) ui_->showConsentDialog(nullptr);
}

void PluginManager::OnDestroy() {
    if (g_instance.Raw() == this) g_instance.Reset();
    // The advertising manager leaves the service before the plugin's other parts go.
    adManager_.reset();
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

namespace BrelkPlugin {

std::shared_ptr<AssetManager> PluginManager::GetAssetManager(std::string uri) const {
    return std::make_shared<AssetManager>(std::move(uri));
}

}  // namespace BrelkPlugin
