#include <map>
#include <mutex>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace engine {
namespace {
struct Registered {
    int buildIndex;
    SceneBuilderFunction builder;
};
std::map<std::string, Registered>& registry() {
    static std::map<std::string, Registered> r;
    return r;
}
// The next build index; indices of forgotten scenes are not reused.
int& nextBuildIndex() {
    static int next = 0;
    return next;
}
}  // namespace

SceneBuilderFunction detail::FindSceneBuilder(const std::string& name) {
    auto it = registry().find(name);
    return it == registry().end() ? SceneBuilderFunction{} : it->second.builder;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    for (auto* g : roots_)
        if (!g->IsPendingDestroy()) out.push_back(g);
    return out;
}

int SceneManager::RegisterScene(const std::string& name, SceneBuilderFunction builder) {
    auto& r = registry();
    auto it = r.find(name);
    if (it != r.end()) {
        it->second.builder = std::move(builder);
        return it->second.buildIndex;
    }
    int index = nextBuildIndex()++;
    r[name] = {index, std::move(builder)};
    return index;
}

bool SceneManager::UnregisterScene(const std::string& name) { return registry().erase(name) > 0; }

bool SceneManager::IsRegistered(const std::string& name) { return registry().count(name) > 0; }

int SceneManager::BuildIndexOf(const std::string& name) {
    auto it = registry().find(name);
    return it == registry().end() ? -1 : it->second.buildIndex;
}

std::vector<std::string> SceneManager::RegisteredScenes() {
    std::vector<std::pair<int, std::string>> v;
    for (auto& [n, r] : registry()) v.push_back({r.buildIndex, n});
    std::sort(v.begin(), v.end());
    std::vector<std::string> out;
    for (auto& p : v) out.push_back(p.second);
    return out;
}

bool SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    return !Engine::Get().LoadScene(name, mode, false)->isDone() || Engine::Get().SceneByName(name) != nullptr;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    return Engine::Get().LoadScene(name, mode, true);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    return Engine::Get().UnloadScene(name);
}

Scene* SceneManager::GetActiveScene() { return Engine::Get().ActiveScene(); }
bool SceneManager::SetActiveScene(Scene* scene) { return Engine::Get().SetActiveScene(scene); }
Scene* SceneManager::GetSceneByName(const std::string& name) { return Engine::Get().SceneByName(name); }
int SceneManager::SceneCount() { return static_cast<int>(Engine::Get().LoadedScenes().size()); }
Scene* SceneManager::GetSceneAt(int index) {
    auto& s = Engine::Get().LoadedScenes();
    return index >= 0 && index < static_cast<int>(s.size()) ? s[index].get() : nullptr;
}

int SceneManager::AddSceneLoadedListener(std::function<void(Scene&, LoadSceneMode)> listener) {
    return Engine::Get().AddSceneLoadedListener(std::move(listener));
}
void SceneManager::RemoveSceneLoadedListener(int id) {
    if (Engine::Current()) Engine::Current()->RemoveSceneLoadedListener(id);
}

}  // namespace engine
