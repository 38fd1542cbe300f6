#include "scenes/SceneCatalog.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"

void RegisterGameScenes() {
    engine::SceneManager::RegisterScene("Start", [](engine::Scene&) { engine::GameObject::Create("Main Camera"); });
}

std::string StartSceneName() { return "Start"; }
