#include "plugin/ui/LovingTheGame.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"

namespace BrelkPlugin::UI::RateUs {

engine::Ref<LovingTheGame> LovingTheGame::instance;

LovingTheGame* LovingTheGame::Instance() {
    if (!instance) {
        auto* g = engine::GameObject::Create("LovingTheGame");
        auto* c = g->AddComponent<LovingTheGame>();
        if (!instance) instance = c;
    }
    return instance.Get();
}

void LovingTheGame::Awake() {
    if (instance && instance.Get() != this) {
        engine::Destroy(gameObject);
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(gameObject);
}

void LovingTheGame::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}

void LovingTheGame::tryShowDialog() {
    ++requests_;
    engine::Debug::Log("LovingTheGame: rate-us prompt requested (" + std::to_string(requests_) + ")");
}

}  // namespace BrelkPlugin::UI::RateUs
