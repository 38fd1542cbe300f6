#include "app/WebTestHooks.h"

#include <emscripten.h>

#include <cstdio>

#include "appflow/SceneBuilder.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "puzzle/GamePlay.h"
#include "puzzle/WordSearchGenerator.h"
#include "puzzle/drawLine.h"
#include "scenes/PuzzleScenes.h"

// clang-format off
EM_JS(void, lex_board_hint, (const char* word, float x0, float y0, float x1, float y1), {
    LexmoraWeb.setBoardHint(word ? UTF8ToString(word) : null, x0, y0, x1, y1);
});
// clang-format on

namespace {
void Print(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}
}  // namespace

WebTestHooks* WebTestHooks::Launch() {
    auto* g = engine::GameObject::Create("WebTestHooks");
    engine::DontDestroyOnLoad(g);
    return g->AddComponent<WebTestHooks>();
}

void WebTestHooks::Awake() {
    sceneListener_ = engine::SceneManager::AddSceneLoadedListener(
        [](engine::Scene& scene, engine::LoadSceneMode) { Print("scene " + scene.Name()); });
}

void WebTestHooks::OnDestroy() {
    if (sceneListener_) engine::SceneManager::RemoveSceneLoadedListener(sceneListener_);
}

void WebTestHooks::Watch(drawLine* selection) {
    if (!selection || selection->GetInstanceID() == watchedId_) return;
    watchedId_ = selection->GetInstanceID();
    selection->onWordFound.AddListener([](const std::string& word) { Print("found " + word); });
    selection->onWrongAnswer.AddListener([](const std::string& letters) { Print("wrong " + letters); });
    selection->onVictory.AddListener([](const std::string& scene) { Print("victory " + scene); });
}

void WebTestHooks::Update() {
    engine::Scene* active = engine::SceneManager::GetActiveScene();
    GamePlay* gp = GamePlay::Instance();
    WordSearchGenerator* generator = WordSearchGenerator::Instance();
    SceneBuilder* builder = SceneBuilder::Instance();
    engine::Camera* cam = engine::Camera::Main();
    const bool ready = active && IsPuzzleScene(active->Name()) && gp && generator && generator->Built() &&
                       !generator->questionArray.empty() && cam &&
                       !(builder && builder->Transition && builder->Transition->ActiveSelf()) &&
                       !(gp->PopupCanvas && gp->PopupCanvas->ActiveSelf());
    if (gp) Watch(gp->GetComponent<drawLine>());
    if (!ready) {
        lex_board_hint(nullptr, 0, 0, 0, 0);
        return;
    }
    const auto& tiles = WordSearchGenerator::blockArr;
    const std::string& word = generator->questionArray.front();
    for (const auto& placed : generator->Layout().placedWords) {
        if (placed.word != word) continue;
        const size_t a = static_cast<size_t>(placed.startCell), b = static_cast<size_t>(placed.endCell());
        if (std::max(a, b) >= tiles.size() || !tiles[a] || !tiles[b]) break;
        const auto from = cam->WorldToScreenPoint(tiles[a]->transform->Position());
        const auto to = cam->WorldToScreenPoint(tiles[b]->transform->Position());
        lex_board_hint(word.c_str(), from.x, from.y, to.x, to.y);
        return;
    }
    lex_board_hint(nullptr, 0, 0, 0, 0);
}
