#pragma once
// The root of the service plugin: one component on a scene object that lives for the whole run,
// reached through PluginManager::Instance(). At start-up it creates the plugin's managers and it is
// the object on which the plugin runs its routines that span frames.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "common/WordLetters.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Signal.h"
#include "plugin/PluginEvent.h"

namespace engine {
class GameObject;
}

namespace BrelkPlugin {

class AssetManager;
class PluginResources;
namespace UI {
class UIManager;
}
namespace Ads {
class AdManager;
}
namespace Localization::CSV {
class LocalizationManager;
}
namespace WebView {
class WebViewManager;
}
namespace MoreApps {
class MoreAppsThumb;
}

// Listeners told that the in-app web view has closed.
using WebViewClosed = PluginEvent<bool>;

class PluginManager : public engine::Component {
public:
    static constexpr float version = 1.1f;

    PluginManager();
    ~PluginManager() override;

    // True when the app runs as a debug build. Set at start-up.
    static bool IsDebugBuild();
    // The one live plugin manager; nullptr until the first manager has started, and once it is gone.
    static PluginManager* Instance();
    static bool IsReady();

    // The resources component on the same scene object.
    PluginResources* Resources = nullptr;

    // Set by the app's first scene: on a run without a grown-up's privacy agreement, the privacy panel
    // opens once the first screen after the intro is up, before any ad can show.
    bool askConsentAtStart = false;

    BrelkPlugin::UI::UIManager* UI() const { return ui_.get(); }
    BrelkPlugin::Ads::AdManager* adManager() const { return adManager_.get(); }
    BrelkPlugin::Localization::CSV::LocalizationManager* Localization() const { return localization_.get(); }
    BrelkPlugin::WebView::WebViewManager* WebView() const { return webView_.get(); }
    BrelkPlugin::MoreApps::MoreAppsThumb* MoreAppsThumb() const { return moreAppsThumb_.get(); }

    WebViewClosed webViewClosed;

    // The game's language, chosen in the settings: kept for the next start (WordBook::Choose: the boards
    // from now on), the texts read again in it, then LanguageChanged told so that open screens relabel.
    static void ChooseLanguage(WordLanguage language);
    // Told after every ChooseLanguage (LocalizedLabel listens while its object is active).
    static engine::Signal<>& LanguageChanged();

    // The plugin's trace channel: it discards the message.
    static void Log(std::string_view logMessage);

    // Starts, on the manager's scene object, a routine that calls the action in its first step (so the
    // action has run when this returns), then waits one frame and ends.
    engine::RoutineHandle RunAsRoutine(std::function<void()> action);

    // The first canvas among the loaded scene objects, or nullptr.
    static engine::GameObject* FetchCanvas();

    // A new asset manager for the base address uri; each call makes a new one, which the manager keeps
    // no reference to.
    std::shared_ptr<AssetManager> GetAssetManager(std::string uri) const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine AskConsent();

    std::unique_ptr<BrelkPlugin::UI::UIManager> ui_;
    std::unique_ptr<BrelkPlugin::Ads::AdManager> adManager_;
    std::unique_ptr<BrelkPlugin::WebView::WebViewManager> webView_;
    std::unique_ptr<BrelkPlugin::MoreApps::MoreAppsThumb> moreAppsThumb_;
    std::unique_ptr<BrelkPlugin::Localization::CSV::LocalizationManager> localization_;
};

}  // namespace BrelkPlugin
