// The fetch from cache, network and built-in assets, GET and the internet check, against a real HTTP
// server on 127.0.0.1.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include "PluginTestSupport.h"
#include "engine/Application.h"
#include "plugin/BrelkPluginConfig.h"
#include "plugin/NetworkReachability.h"
#include "plugin/Utilities.h"
#include "support/FileServer.h"

namespace {

using BrelkPlugin::BrelkPluginConfig;
using BrelkPlugin::DeviceNetwork;
using BrelkPlugin::NetworkReachability;
using BrelkPlugin::Utilities;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

void writeFile(const fs::path& p, const std::string& content) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
}

std::optional<std::string> readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class UtilitiesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.bound());
        assets = scene.harness.DataDir() / "builtin-assets";
        fs::create_directories(assets);
        Utilities::SetBuiltInAssetsPath(assets);
    }

    // Runs one fetch to its end; returns what the action received (nullopt: none) and how often.
    struct Outcome {
        int calls = 0;
        std::optional<std::string> text;
    };
    Outcome Fetch(const std::string& path) {
        Outcome out;
        Utilities::GetDataFromCacheOrInternetOrAssets(server.Url("/files"), path,
                                                      [&](std::shared_ptr<engine::WebRequest> r) {
                                                          ++out.calls;
                                                          if (r) out.text = r->text();
                                                      });
        EXPECT_TRUE(scene.StepUntil([&] { return out.calls > 0; }));
        scene.harness.Step(5);  // a second call would come within these frames
        return out;
    }

    fs::path Cache(const std::string& path) const { return engine::Application::PersistentDataPath() / path; }

    plugintest::PluginScene scene;
    testsupport::FileServer server;
    fs::path assets;
};

TEST_F(UtilitiesTest, FetchPrefersCacheThenNetworkThenBuiltInAssets) {
    struct Case {
        const char* name;
        bool cached, online, onServer, inAssets;
        std::optional<std::string> expected;
        int serverHits;
        bool cachedAfterwards;
    };
    const Case cases[] = {
        {"cache hit makes no request, however new the server's copy", true, true, true, true, "cached", 0,
         true},
        {"offline goes straight to the assets", false, false, true, true, "builtin", 0, false},
        {"a download is handed over and cached", false, true, true, true, "fresh", 1, true},
        {"a failed download falls back to the assets", false, true, false, true, "builtin", 1, false},
        {"all fail: called once, with none", false, true, false, false, std::nullopt, 1, false},
        {"offline without assets: called once, with none", false, false, true, false, std::nullopt, 0, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = "thumbs" + std::to_string(++n) + ".xml";
        if (c.cached) writeFile(Cache(path), "cached");
        if (c.onServer) server.Serve("/files/" + path, "fresh");
        if (c.inAssets) writeFile(assets / path, "builtin");
        DeviceNetwork::SetOverride(c.online ? NetworkReachability::ReachableViaLocalAreaNetwork
                                            : NetworkReachability::NotReachable);

        Outcome out = Fetch(path);
        EXPECT_EQ(out.calls, 1);
        EXPECT_EQ(out.text, c.expected);
        EXPECT_EQ(server.Hits("/files/" + path), c.serverHits);
        EXPECT_EQ(readFile(Cache(path)).has_value(), c.cachedAfterwards);
    }
}

TEST_F(UtilitiesTest, DownloadedFileServesTheNextFetchFromTheCache) {
    DeviceNetwork::SetOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
    fs::create_directories(Cache("xmlForThumbs"));
    server.Serve("/files/xmlForThumbs/list.xml", "v1");
    EXPECT_EQ(Fetch("xmlForThumbs/list.xml").text, "v1");
    server.Serve("/files/xmlForThumbs/list.xml", "v2");
    EXPECT_EQ(Fetch("xmlForThumbs/list.xml").text, "v1");
    EXPECT_EQ(server.Hits("/files/xmlForThumbs/list.xml"), 1);
}

TEST_F(UtilitiesTest, FileNamesThatLeaveTheFoldersAreRefused) {
    DeviceNetwork::SetOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
    writeFile(scene.harness.DataDir() / "secret.txt", "secret");
    for (const char* path :
         {"../secret.txt", "a/../../secret.txt", "/etc/hostname", "", "dir\\..\\x", "./x"}) {
        SCOPED_TRACE(path);
        scene.harness.Log().Clear();
        Outcome out = Fetch(path);
        EXPECT_EQ(out.calls, 1);
        EXPECT_EQ(out.text, std::nullopt);
        EXPECT_TRUE(scene.harness.Log().ContainsError("Refused to fetch"));
        EXPECT_FALSE(Utilities::SaveTextInPersistantStorage(path, "x"));
    }
    EXPECT_EQ(server.TotalHits(), 0);
}

TEST_F(UtilitiesTest, OversizedBodyIsRefusedAndNotCached) {
    ASSERT_EQ(BrelkPluginConfig::Set("max_download_bytes", "1000"), "");
    DeviceNetwork::SetOverride(NetworkReachability::ReachableViaLocalAreaNetwork);

    server.Serve("/big", std::string(64 * 1024, 'x'));
    std::shared_ptr<engine::WebRequest> got;
    Utilities::SendGetRequest(server.Url("/big"), [&](std::shared_ptr<engine::WebRequest> r) { got = r; });
    ASSERT_TRUE(scene.StepUntil([&] { return got != nullptr; }));
    EXPECT_EQ(got->result(), engine::WebRequestResult::DataProcessingError);
    EXPECT_LE(got->bytes().size(), 1000u);

    // Through the fetch: the download fails, so the assets answer and nothing is cached.
    server.Serve("/files/big.txt", std::string(5000, 'y'));
    writeFile(assets / "big.txt", "builtin");
    EXPECT_EQ(Fetch("big.txt").text, "builtin");
    EXPECT_FALSE(readFile(Cache("big.txt")).has_value());
}

TEST_F(UtilitiesTest, SilentServerHitsTheTimeOut) {
    ASSERT_EQ(BrelkPluginConfig::Set("request_timeout", "1"), "");
    server.Silence("/silent");
    std::shared_ptr<engine::WebRequest> got;
    auto start = std::chrono::steady_clock::now();
    Utilities::SendGetRequest(server.Url("/silent"), [&](std::shared_ptr<engine::WebRequest> r) { got = r; });
    ASSERT_TRUE(scene.StepUntil([&] { return got != nullptr; }, 8s));
    EXPECT_EQ(got->result(), engine::WebRequestResult::ConnectionError);
    EXPECT_FALSE(got->error().empty());
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);  // the 1 s time-out, not the server's 10 s
}

TEST_F(UtilitiesTest, InternetCheckStopsAtTheFirstSiteThatAnswers) {
    server.Serve("/up2", "ok");
    server.Serve("/up3", "ok");
    struct Case {
        const char *site1, *site2, *site3;
        bool expected;
        int hits1, hits2, hits3;
    };
    const Case cases[] = {
        {"/up2", "/down", "/up3", true, 1, 0, 0},
        {"/down", "/up2", "/up3", true, 1, 1, 0},
        {"/down", "/gone", "/up3", true, 1, 1, 1},
        {"/down", "/gone", "/missing", false, 1, 1, 1},
    };
    std::map<std::string, int> before;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.site1) + " " + c.site2 + " " + c.site3);
        ASSERT_EQ(BrelkPluginConfig::Set("internet_check_site_1", server.Url(c.site1)), "");
        ASSERT_EQ(BrelkPluginConfig::Set("internet_check_site_2", server.Url(c.site2)), "");
        ASSERT_EQ(BrelkPluginConfig::Set("internet_check_site_3", server.Url(c.site3)), "");
        int h1 = server.Hits(c.site1), h2 = server.Hits(c.site2), h3 = server.Hits(c.site3);
        int calls = 0;
        bool online = !c.expected;
        Utilities::CheckInternetConnection([&](bool on) {
            ++calls;
            online = on;
        });
        ASSERT_TRUE(scene.StepUntil([&] { return calls > 0; }));
        scene.harness.Step(5);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(online, c.expected);
        EXPECT_EQ(server.Hits(c.site1) - h1, c.hits1);
        EXPECT_EQ(server.Hits(c.site2) - h2, c.hits2);
        EXPECT_EQ(server.Hits(c.site3) - h3, c.hits3);
    }
}

}  // namespace
