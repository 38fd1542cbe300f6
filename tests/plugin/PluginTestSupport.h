#pragma once
// Shared by the plugin tests: a headless harness whose scene carries the plugin object, with the
// settings and the device facts the plugin reads fixed for the test.
#include <chrono>
#include <functional>
#include <thread>

#include "engine/Scene.h"
#include "plugin/BrelkPluginConfig.h"
#include "plugin/NetworkReachability.h"
#include "plugin/PluginManager.h"
#include "plugin/PluginPrefab.h"
#include "plugin/Utilities.h"
#include "plugin/localization/SystemLanguage.h"
#include "support/Harness.h"

namespace plugintest {

class PluginScene {
public:
    explicit PluginScene(engine::HarnessOptions options = {}, const std::string& language = "English") : harness(options) {
        BrelkPlugin::BrelkPluginConfig::ResetToBuiltIn();
        BrelkPlugin::Localization::SystemLanguage::SetOverride(language);
        harness.BuildScene([](engine::Scene&) { BrelkPlugin::PluginPrefab::Create(); });
        harness.Step();
    }
    ~PluginScene() {
        BrelkPlugin::BrelkPluginConfig::ResetToBuiltIn();
        BrelkPlugin::Localization::SystemLanguage::SetOverride(std::nullopt);
        BrelkPlugin::DeviceNetwork::SetOverride(std::nullopt);
        BrelkPlugin::Utilities::SetBuiltInAssetsPath({});
    }

    // Steps frames (with a little real time for the network worker) until pred() holds or the
    // deadline passes.
    bool StepUntil(const std::function<bool()>& pred, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (!pred()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            harness.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    engine::Harness harness;
};

}  // namespace plugintest
