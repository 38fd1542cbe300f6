#include "appflow/SceneStack.h"

#include "engine/Log.h"

void SceneStack::Push(const std::string& sceneName) { sceneNames.push_back(sceneName); }

std::string SceneStack::Pop() {
    if (sceneNames.empty()) {
        engine::Debug::LogError("SceneStack: Pop on an empty scene history");
        return {};
    }
    std::string top = std::move(sceneNames.back());
    sceneNames.pop_back();
    return top;
}

std::string SceneStack::Peek() const {
    if (sceneNames.empty()) {
        engine::Debug::LogError("SceneStack: Peek on an empty scene history");
        return {};
    }
    return sceneNames.back();
}
