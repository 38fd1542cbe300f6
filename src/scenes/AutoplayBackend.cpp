#include "scenes/AutoplayBackend.h"

#include <string>

#include "backends/headless/HeadlessBackend.h"
#include "engine/Engine.h"
#include "engine/Log.h"

void AutoplayBackend::InjectIntoEngine(const engine::InputEvent& e, const char* driver) {
    engine::Backend& backend = engine::Engine::Get().GetBackend();
    if (auto* wrapped = dynamic_cast<AutoplayBackend*>(&backend))
        wrapped->Inject(e);
    else if (auto* headless = dynamic_cast<engine::HeadlessBackend*>(&backend))
        headless->Queue(e);
    else
        engine::Debug::LogError(std::string(driver) + ": this backend takes no injected input events");
}
