#pragma once
// Shared by the cross-promotion tests: a plugin scene (named as the home screen, with a canvas) whose
// cross-promotion server is a loopback server, lists written from a table of entries, and a real picture.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PluginTestSupport.h"
#include "engine/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "plugin/PluginManager.h"
#include "plugin/PluginPrefab.h"
#include "plugin/moreapps/MoreAppsThumb.h"
#include "support/FileServer.h"

namespace plugintest {

namespace fs = std::filesystem;

struct ImgEntry {
    std::string priority = "1";
    std::string scale = "0.1";
    std::string align = "topright";
    std::string image = "/img/button.png";  // a path of the test server, or a whole address
    std::string page = "/promo.html";
};

inline std::string ReadFileText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFileText(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// The bytes of a real PNG picture of the media build.
inline std::string PictureBytes() {
    auto f = engine::Resources::FindImage("Icons/star");
    return f ? ReadFileText(*f) : std::string();
}

class MoreAppsFixture {
public:
    static constexpr const char* kVersionPath = "/brelk/versionInfo/Palmvale_Android.txt";
    static constexpr const char* kListPath = "/brelk/xmlForThumbs/Palmvale_Android.xml";

    explicit MoreAppsFixture(std::string sceneName = "HomeScene") {
        BrelkPlugin::BrelkPluginConfig::ResetToBuiltIn();
        BrelkPlugin::Localization::SystemLanguage::SetOverride("English");
        scene.harness.BuildScene(
            [this](engine::Scene&) {
                engine::GameObject* c = engine::GameObject::Create("Canvas");
                c->AddComponent<engine::Canvas>();
                engine::RectTransform::Ensure(c);
                canvas = c;
            },
            sceneName);
        scene.harness.Step();
        BrelkPlugin::BrelkPluginConfig::Set("cross_promotion_server", server.Url("/brelk"));
        server.Serve("/img/button.png", PictureBytes(), "image/png");
    }

    BrelkPlugin::MoreApps::MoreAppsThumb& Thumb() {
        return *BrelkPlugin::PluginManager::Instance()->MoreAppsThumb();
    }

    // An address of the test server for a path; whole addresses stay as they are.
    std::string Link(const std::string& pathOrUrl) const {
        return pathOrUrl.empty() || pathOrUrl[0] != '/' ? pathOrUrl : server.Url(pathOrUrl);
    }
    std::string List(const std::vector<ImgEntry>& imgs,
                     const std::vector<std::pair<std::string, std::string>>& bottoms = {}) {
        std::string x = "<LOAD>";
        for (const auto& e : imgs)
            x += "<Img priority='" + e.priority + "' scale='" + e.scale + "' Align='" + e.align +
                 "' Imagelink='" + Link(e.image) + "' ImageClicklink='" + Link(e.page) + "'/>";
        x += "<Icon>";
        for (const auto& [image, click] : bottoms)
            x += "<Bottom Imagelink='" + Link(image) + "' ImageClicklink='" + Link(click) + "'/>";
        x += "</Icon></LOAD>";
        return x;
    }
    void ServeList(const std::string& version, const std::string& list) {
        server.Serve(kVersionPath, version);
        server.Serve(kListPath, list, "application/xml");
    }

    fs::path Cache(const std::string& relative) const { return scene.harness.DataDir() / relative; }

    // Runs the data routine (version check, cache clearing, list) to its end.
    bool RunData() {
        BrelkPlugin::Utilities::StartRoutine(Thumb().DataRoutine());
        return scene.StepUntil([&] { return Thumb().readyToDisplay; });
    }
    bool RunBottomList() {
        bool done = false;
        auto routine = [](BrelkPlugin::MoreApps::MoreAppsThumb& t, bool& d) -> engine::Routine {
            co_await t.BottomListRoutine();
            d = true;
        };
        BrelkPlugin::Utilities::StartRoutine(routine(Thumb(), done));
        return scene.StepUntil([&] { return done; });
    }

    int ActiveBuildIndex() { return engine::SceneManager::GetActiveScene()->BuildIndex(); }

    testsupport::FileServer server;
    PluginScene scene;
    engine::Ref<engine::GameObject> canvas;
};

}  // namespace plugintest
