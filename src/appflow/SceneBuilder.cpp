#include "appflow/SceneBuilder.h"

#include "appflow/GameManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "plugin/DateTimeExtension.h"
#include "plugin/PluginManager.h"
#include "plugin/ads/AdManager.h"
#include "puzzle/SoundManager.h"

engine::Ref<SceneBuilder> SceneBuilder::instance;

SceneBuilder* SceneBuilder::Instance() { return instance.Get(); }

int SceneBuilder::ColorIndexOf(const std::string& n) {
    if (n == "Kids" || n == "KidsCategory" || n == "KidsDifficultyLevel") return 0;
    if (n == "BigKids" || n == "BigKidsCategory" || n == "BigKidsDifficultyLevel") return 1;
    if (n == "ImageClueEasy" || n == "ImageClueMedium" || n == "ImageClueHard" || n == "ImageClueCategory" ||
        n == "ImageClueDifficultyLevel")
        return 2;
    if (n == "ZigZag" || n == "ZigZagCategorySelect" || n == "ZigZagDifficulty") return 3;
    if (n == "GeneratorDifficulty" || n == "GeneratorEasy" || n == "GeneratorMedium" || n == "GeneratorHard" ||
        n == "GeneratorGamePlay")
        return 5;
    if (n == "StickerRoom") return 4;
    return 6;
}

std::vector<engine::Color> SceneBuilder::DefaultColors() {
    using engine::Color;
    return {
        Color::FromHex(0xFFB74D),  // 0 small children: warm orange
        Color::FromHex(0x4FC3F7),  // 1 older children: sky blue
        Color::FromHex(0x81C784),  // 2 picture clues: leaf green
        Color::FromHex(0xBA68C8),  // 3 zigzag: lilac
        Color::FromHex(0x4DB6AC),  // 4 sticker room: teal
        Color::FromHex(0xF48FB1),  // 5 make-your-own: pink
        Color::FromHex(0xFFD54F),  // 6 everything else: sunflower
    };
}

int64_t SceneBuilder::NowSeconds() {
    using Library::Extensions::DateTimeExtension;
    return DateTimeExtension::ToUnixTime(DateTimeExtension::Now());
}

void SceneBuilder::Awake() {
    if (instance && instance.Get() != this) {
        engine::Destroy(gameObject);
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(gameObject);
    if (colors.size() < 7) colors = DefaultColors();
    if (Transition) Transition->SetActive(false);
    if (touchControl) touchControl->SetActive(false);
    previousTiming = NowSeconds();
}

void SceneBuilder::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}

void SceneBuilder::LoadScene(const std::string& sceneName) {
    const int64_t now = NowSeconds();
    if (previousTiming >= now) return;
    engine::RoutineHandle earlier = IsLoadRunning() ? loading_ : engine::RoutineHandle{};
    ++changesUnderWay_;
    ++switchesUnderWay_;
    loading_ = StartRoutine(LoadSceneRoutine(sceneName, earlier));
    previousTiming = NowSeconds() + 2;
}

engine::Routine SceneBuilder::LoadSceneRoutine(std::string sceneName, engine::RoutineHandle earlier) {
    // Two loads side by side would unload each other's scenes: this one waits its turn.
    if (earlier.IsValid()) co_await earlier;

    // The banner goes through the plugin's advertising manager, looked up again after the waits.
    auto ads = [] {
        BrelkPlugin::PluginManager* plugin = BrelkPlugin::PluginManager::Instance();
        return plugin ? plugin->adManager() : nullptr;
    };
    if (touchControl) touchControl->SetActive(true);
    if (auto* a = ads()) a->HideBanner();
    const size_t index = static_cast<size_t>(ColorIndexOf(sceneName));
    const engine::Color tint = index < colors.size() ? colors[index] : engine::Color::White();
    for (auto& image : images)
        if (image) image->color = tint;
    if (Transition) Transition->SetActive(true);
    SoundManager::PlaySound("transitionFirstPart");
    co_await engine::WaitForSeconds{1.0};

    engine::Debug::Log("Loading scene Asynchronysily index is : " + sceneName);
    engine::Scene* previous = engine::SceneManager::GetActiveScene();
    const std::string previousName = previous ? previous->Name() : std::string();
    auto load = engine::SceneManager::LoadSceneAsync(sceneName, engine::LoadSceneMode::Additive);
    co_await load;
    if (!load->succeeded()) {
        // Nothing new to show: uncover the screen that is still there.
        engine::Debug::LogError("SceneBuilder: could not load the scene \"" + sceneName + "\"; staying on \"" +
                                previousName + "\"");
        if (GameManager* gm = GameManager::Existing()) gm->OnSceneLoadFailed(sceneName);
        if (Transition) Transition->SetActive(false);
        if (touchControl) touchControl->SetActive(false);
        --changesUnderWay_;
        --switchesUnderWay_;
        co_return;
    }
    if (!previousName.empty()) {
        // By name: the engine unloads the first scene of that name, the old one even when the screen is
        // opened again over itself.
        auto unload = engine::SceneManager::UnloadSceneAsync(previousName);
        co_await unload;
    }
    // The newest scene of the name is the one just loaded.
    for (int i = engine::SceneManager::SceneCount() - 1; i >= 0; --i)
        if (engine::Scene* s = engine::SceneManager::GetSceneAt(i); s && s->Name() == sceneName) {
            engine::SceneManager::SetActiveScene(s);
            break;
        }
    --switchesUnderWay_;

    SoundManager::PlaySound("transitionSecondPart");
    co_await engine::WaitForSeconds{1.1};
    if (Transition) Transition->SetActive(false);
    if (sceneName != "HomeScene" && sceneName != "SplashScreen" && sceneName != "SplashScene")
        if (auto* a = ads()) a->ShowBanner();
    if (touchControl) touchControl->SetActive(false);
    --changesUnderWay_;

    // Memory tidy-up: the engine shares clips and pictures by path and keeps nothing per scene, so the
    // clean-up is one frame's wait for the destroyed objects of the old screen to go.
    co_await engine::NextFrame{};
}
