#include "appflow/SceneBuilder.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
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
    return 6;
}

std::vector<engine::Color> SceneBuilder::DefaultColors() {
    using engine::Color;
    return {
        Color::FromHex(0xFFB74D),  // 0 small children: warm orange
        Color::FromHex(0x4FC3F7),  // 1 older children: sky blue
        Color::FromHex(0x81C784),  // 2 picture clues: leaf green
        Color::FromHex(0xBA68C8),  // 3 zigzag: lilac
        Color::FromHex(0x90A4AE),  // 4 (unused)
        Color::FromHex(0xF48FB1),  // 5 make-your-own: pink
        Color::FromHex(0xFFD54F),  // 6 everything else: sunflower
    };
}

void SceneBuilder::Awake() {
    if (instance && instance.Get() != this) {
        engine::Destroy(gameObject);
        return;
    }
    if (instance.Get() == this) return;
    instance = this;
    engine::DontDestroyOnLoad(gameObject);
    if (colors.size() < 7) colors = DefaultColors();
    if (Transition) Transition->SetActive(false);
    if (touchControl) touchControl->SetActive(false);
    previousTiming = engine::Time::LocalUnixSeconds();
}

void SceneBuilder::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}

void SceneBuilder::LoadScene(const std::string& sceneName) {
    const int64_t now = engine::Time::LocalUnixSeconds();
    if (previousTiming >= now) return;
    loading_ = StartRoutine(LoadSceneRoutine(sceneName));
    previousTiming = engine::Time::LocalUnixSeconds() + 2;
}

engine::Routine SceneBuilder::LoadSceneRoutine(std::string sceneName) {
    if (touchControl) touchControl->SetActive(true);
    const engine::Color tint = colors[static_cast<size_t>(ColorIndexOf(sceneName)) % colors.size()];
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
        engine::Debug::LogError("SceneBuilder: could not load the scene \"" + sceneName + "\"");
        if (Transition) Transition->SetActive(false);
        if (touchControl) touchControl->SetActive(false);
        co_return;
    }
    if (!previousName.empty() && previousName != sceneName) {
        auto unload = engine::SceneManager::UnloadSceneAsync(previousName);
        co_await unload;
    }
    if (auto* loaded = engine::SceneManager::GetSceneByName(sceneName)) engine::SceneManager::SetActiveScene(loaded);

    SoundManager::PlaySound("transitionSecondPart");
    co_await engine::WaitForSeconds{1.1};
    if (Transition) Transition->SetActive(false);
    if (touchControl) touchControl->SetActive(false);
}
