#include "appflow/GameManager.h"

#include "appflow/SceneBuilder.h"
#include "appflow/ZigZagGenerator.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "puzzle/SoundManager.h"

int GameManager::levelNumber = 1;
int GameManager::difficulty = 0;
int GameManager::rateUsCounter = 0;
engine::Ref<GameManager> GameManager::instance;

GameManager* GameManager::Existing() { return instance.Get(); }

GameManager* GameManager::Instance() {
    if (!instance) {
        auto* g = engine::GameObject::Create("GameManager");
        g->AddComponent<GameManager>();
        // Inside a scene build the creation step runs after the builder; take the role at once.
        if (!instance) instance = g->GetComponent<GameManager>();
    }
    return instance.Get();
}

void GameManager::Awake() {
    if (instance && instance.Get() != this) {
        engine::Destroy(gameObject);
        return;
    }
    instance = this;
    engine::Application::SetTargetFrameRate(60);
    historyS.clear();
    // The scene this manager came with (the one being opened when it is made during a scene build).
    engine::Scene* home = gameObject->GetScene();
    if (!home) home = engine::SceneManager::GetActiveScene();
    if (home) historyS.push_back(home->Name());
    if (!imagesDatabase) imagesDatabase = ImageScriptable::FromWordList();
    engine::DontDestroyOnLoad(gameObject);
}

void GameManager::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}

void GameManager::Update() {
    if (engine::Input::BackPressed()) OnBack();
}

std::string GameManager::PreviousSceneName() const { return historyS.empty() ? std::string() : historyS.back(); }

void GameManager::LoadScene(const std::string& scenename) {
    GameManager* gm = Instance();
    if (gm->historyS.empty() || gm->historyS.back() != scenename) gm->historyS.push_back(scenename);
    LoadRecentScene(scenename);
}

void GameManager::LoadRecentScene(const std::string& recentScene) {
    if (SceneBuilder* builder = SceneBuilder::Instance())
        builder->LoadScene(recentScene);
    else
        engine::SceneManager::LoadScene(recentScene);  // no loader yet: straight there, without a transition
}

void GameManager::OnBack() {
    auto* active = engine::SceneManager::GetActiveScene();
    const std::string name = active ? active->Name() : std::string();
    const bool wordSearchScreen = name == "Kids" || name == "BigKids" || name == "ImageClueEasy" ||
                                  name == "ImageClueMedium" || name == "ImageClueHard" || name == "ZigZag";
    const size_t steps = wordSearchScreen ? 2 : 1;
    if (historyS.size() <= steps) {
        engine::Debug::Log("GameManager: no earlier screen to go back to from \"" + name + "\"");
        return;
    }
    for (size_t k = 0; k < steps; ++k) historyS.pop_back();
    SoundManager::PlaySound("back");
    if (wordSearchScreen) ZigZagGenerator::wordIndex = 0;
    LoadScene(historyS.back());
}
