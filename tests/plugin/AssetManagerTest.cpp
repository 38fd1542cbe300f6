// The asset manager against a real HTTP server on 127.0.0.1: a bundle fetched once and loaded from the
// persistent folder afterwards, the progress it reports, and everything that must never reach the
// cache or stay in it: unsafe names, failed, cut or refused downloads, half-written files, stray files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "PluginTestSupport.h"
#include "engine/Application.h"
#include "engine/BackgroundWork.h"
#include "engine/platform/Platform.h"
#include "engine/BundleSceneBuilders.h"
#include "engine/BundleTestSupport.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "plugin/AssetManager.h"
#include "plugin/BrelkPluginConfig.h"
#include "plugin/PluginManager.h"
#include "support/FileServer.h"

namespace {

namespace fs = std::filesystem;
using BrelkPlugin::AssetManager;
using BrelkPlugin::BrelkPluginConfig;
using namespace bundletest;

// Scene and server are made anew for each test, so hit counts start at zero. The server is
// declared last and therefore destroyed first, and TearDown runs before either goes.
class AssetManagerTest : public ::testing::Test {
protected:
    // The sample bundle's scene names the builder TestBoard, so that builder has to be registered
    // before a bundle scene can be loaded. It puts one object called Board into the scene, which
    // is how a test can tell that the scene was really built.
    void SetUp() override {
        ASSERT_TRUE(server.bound());
        engine::BundleSceneBuilders::Register("TestBoard", [](engine::Scene&, const engine::BundleScene&) {
            engine::GameObject::Create("Board");
        });
        server.Serve("/bundles/sample", Sample().Bytes());
    }
    // Loaded bundles are held in static state that outlives the fixture. Without this, a bundle
    // left by one test would be found already loaded by the next, and no request or cache read
    // would happen there.
    void TearDown() override { engine::AssetBundle::UnloadAllAssetBundles(true); }

    // Returns a fresh copy, so a test may change it freely. The order of the assets matters: the
    // refusal cases reach the level document as assets[2], and the test of asset names expects
    // star, notes, levels in this order. The log text "3 assets, 1 scene" depends on the counts as
    // well.
    static Bundle Sample() {
        Bundle b;
        b.Add("Pictures/star", "picture", "Pictures/star.png", TinyPng())
            .Add("notes", "text", "notes.txt", "hello, bundle")
            .Add("levels", "levels", "levels.xml",
                 "<Lexmora><level gridSize=\"5\" wordsCount=\"2\" difficultyLevel=\"EASY\" category=\"c\" "
                 "subCategory=\"s\">STAR,MOON</level></Lexmora>")
            .Scene("Board", "TestBoard");
        return b;
    }

    // The base address ends in a slash and the bundle's name is appended to it, so fetching
    // "sample" asks the server for /bundles/sample, the path the hit counts are read from.
    std::shared_ptr<AssetManager> Manager() {
        return BrelkPlugin::PluginManager::Instance()->GetAssetManager(server.Url("/bundles/"));
    }
    // Runs the manager's routine to its end.
    void Fetch(AssetManager& manager, const std::string& name) {
        // Waits only for the routine to end, whether it succeeded or not; callers judge by
        // assetBundle and the log. A failed ASSERT here leaves Fetch alone, not the calling test,
        // which goes on with its own checks.
        engine::RoutineHandle handle =
            BrelkPlugin::Utilities::StartRoutine(manager.DownloadOrLoadAssetBundle(name));
        ASSERT_TRUE(handle.IsValid());
        ASSERT_TRUE(scene.StepUntil([&] { return handle.IsDone(); }));
    }
    fs::path Folder() const { return engine::Application::PersistentDataPath() / AssetManager::kFolder; }
    // Every file of the cache's folder, temporary ones too.
    std::vector<std::string> Cached() const {
        // The error code lets a folder that was never created count as an empty cache instead of
        // throwing. The names are sorted because a directory is listed in no fixed order.
        std::vector<std::string> names;
        std::error_code ec;
        if (fs::is_directory(Folder(), ec))
            for (auto& e : fs::directory_iterator(Folder())) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    void WriteCached(const std::string& name, const std::string& bytes) {
        fs::create_directories(Folder());
        // The stream is a temporary, closed at the end of this statement, so the bytes are in the
        // file before a manager looks for it. Binary mode keeps them unchanged.
        std::ofstream(Folder() / name, std::ios::binary) << bytes;
    }
    engine::LogCapture& Log() { return scene.harness.Log(); }

    plugintest::PluginScene scene;
    testsupport::FileServer server;
};

TEST_F(AssetManagerTest, ABundleIsFetchedOnceAndLoadedFromTheCacheAfterwards) {
    auto first = Manager();
    EXPECT_EQ(first->uri, server.Url("/bundles/"));
    EXPECT_EQ(first->localStoragePath,
              (engine::Application::PersistentDataPath() / "DownloadedAssetBundles").generic_string());
    Fetch(*first, "sample");
    ASSERT_NE(first->assetBundle, nullptr);
    EXPECT_EQ(server.Hits("/bundles/sample"), 1);
    EXPECT_EQ(Cached(), std::vector<std::string>{"sample"});
    EXPECT_TRUE(Log().Contains("bundle path " + first->localStoragePath + "/sample"));
    EXPECT_TRUE(Log().Contains("assetBundle AssetBundle sample (3 assets, 1 scene)"));
    EXPECT_EQ(*engine::Resources::LoadBundled("Bundles/sample/notes"), "hello, bundle");

    // Loaded by another manager while the first still has it: the same bundle, no request.
    auto second = Manager();
    // Bundles are shared between managers: the second gets the very pointer the first holds, so
    // what one manager unloads is gone for the other too.
    Fetch(*second, "sample");
    EXPECT_EQ(second->assetBundle, first->assetBundle);

    // Unloaded, then asked for again: from the cache, with the presence test in the log.
    first->UnloadAssets();
    EXPECT_EQ(engine::Resources::LoadBundled("Bundles/sample/notes"), nullptr);
    // From here on the server would deliver something that is no bundle. If the third manager
    // asked it, the load would fail, so a loaded bundle below can only have come from the cached
    // file.
    server.Serve("/bundles/sample", "a newer copy the cache never asks for");
    // Cleared so that the "file sample" entry checked below must come from the third manager's
    // look into the cache.
    Log().Clear();
    auto third = Manager();
    Fetch(*third, "sample");
    ASSERT_NE(third->assetBundle, nullptr);
    EXPECT_TRUE(third->assetBundle->IsLoaded());
    EXPECT_TRUE(Log().Contains("file sample"));
    EXPECT_EQ(server.Hits("/bundles/sample"), 1);
}

// A download is unpacked, checked and stored on the worker thread, checked once; so is a bundle read
// from the cache. The main thread only loads what was checked, frames after the request completed.
TEST_F(AssetManagerTest, ABundleIsReadAndCheckedOnceOffTheMainThread) {
    const std::thread::id mainThread = std::this_thread::get_id();
    // The check runs on a worker thread while the test thread reads the list, so both go through
    // this lock.
    std::mutex lock;
    std::vector<std::thread::id> checkedOn;
    // Stands in as the content check: it notes the thread it runs on and accepts the bundle by
    // returning an empty text. A text that isn't empty would be the reason for a refusal.
    auto count = [&](const engine::AssetBundle&) {
        std::lock_guard guard(lock);
        checkedOn.push_back(std::this_thread::get_id());
        return std::string();
    };
    auto checks = [&] {
        std::lock_guard guard(lock);
        return checkedOn;
    };
    // The first round finds no file and downloads. The second finds the file the first one stored,
    // and since the bundle is unloaded from memory at the top of each round, it has to be read and
    // checked again.
    for (const char* from : {"the server", "the cache"}) {
        SCOPED_TRACE(from);
        engine::AssetBundle::UnloadAllAssetBundles(true);
        auto manager = std::make_shared<AssetManager>(server.Url("/bundles/"));
        // Set before the routine starts, because the check is called from inside it.
        manager->contentCheck = count;
        const size_t before = checks().size();
        engine::RoutineHandle handle =
            BrelkPlugin::Utilities::StartRoutine(manager->DownloadOrLoadAssetBundle("sample"));
        ASSERT_TRUE(scene.StepUntil([&] { return handle.IsDone(); }));
        ASSERT_NE(manager->assetBundle, nullptr);
        EXPECT_TRUE(manager->assetBundle->IsLoaded());
        const auto after = checks();
        // The list grows over both rounds, so each is measured against its own start: 0 to 1 for
        // the server, 1 to 2 for the cache. A second check of the same bundle would make it 2 or
        // more in the first round.
        ASSERT_EQ(after.size(), before + 1) << "checked once";
        EXPECT_NE(after.back(), mainThread);
    }
    EXPECT_EQ(server.Hits("/bundles/sample"), 1);
    EXPECT_EQ(Cached(), std::vector<std::string>{"sample"});
}

// Without threads (a browser) the same work runs on the main thread in frame shares: a bundle, read from
// the server and then from the cache, comes out as it does from the worker, checked once, and a share
// of no time at all takes one step a frame.
TEST_F(AssetManagerTest, WithoutThreadsABundleIsReadInFrameSharesWithTheSameResult) {
    // Fetches the sample twice under the given settings and hands back the frames of the cache
    // read, every asset's name and bytes from both rounds, and the number of checks. Comparing the
    // asset lists of several runs shows whether the way of working changed the result.
    auto run = [&](bool threads, double budget, int& frames, std::vector<std::string>& assets, int& checks) {
        engine::AssetBundle::UnloadAllAssetBundles(true);
        // Memory and folder are both emptied, otherwise a run after the first would find the
        // earlier file and its first round would never reach the server.
        fs::remove_all(Folder());
        // Services and frame budget are global, so both are saved here and put back at the end.
        // The wait in the loop uses EXPECT for that reason: an ASSERT would leave the lambda at
        // once and the changed settings would stay for later tests.
        const engine::PlatformServices saved = engine::Platform::Services();
        engine::PlatformServices services = saved;
        // No task service is how a platform without threads looks to the manager; the other
        // services stay as they were.
        if (!threads) services.tasks.reset();
        engine::Platform::Install(services);
        const double savedBudget = engine::BackgroundWork::frameBudgetSeconds;
        engine::BackgroundWork::frameBudgetSeconds = budget;
        checks = 0;
        frames = 0;
        assets.clear();
        for (int round = 0; round < 2; ++round) {  // the server, then the cache
            // Only the memory is emptied here. The file stays, which makes the second round a
            // cache read.
            if (round == 1) engine::AssetBundle::UnloadAllAssetBundles(true);
            auto manager = std::make_shared<AssetManager>(server.Url("/bundles/"));
            manager->contentCheck = [&](const engine::AssetBundle&) {
                ++checks;
                return std::string();
            };
            engine::RoutineHandle handle =
                BrelkPlugin::Utilities::StartRoutine(manager->DownloadOrLoadAssetBundle("sample"));
            // Frames are counted on the cache's read only: the download's frames depend on the network.
            EXPECT_TRUE(scene.StepUntil([&] {
                if (round == 1) ++frames;
                return handle.IsDone();
            }));
            if (manager->assetBundle)
                for (const std::string& a : manager->assetBundle->GetAllAssetNames())
                    assets.push_back(a + "=" + std::string(manager->assetBundle->LoadAsset(a)->bytes()));
        }
        engine::BackgroundWork::frameBudgetSeconds = savedBudget;
        engine::Platform::Install(saved);
    };
    int threadedFrames = 0, wholeFrames = 0, sharedFrames = 0, threadedChecks = 0, wholeChecks = 0, sharedChecks = 0;
    std::vector<std::string> threaded, whole, shared;
    // Three runs of the same work: on the worker; on the main thread with ten seconds a frame,
    // enough for all steps in one; and with none, where a frame gets a single step.
    run(true, 0.003, threadedFrames, threaded, threadedChecks);
    run(false, 10, wholeFrames, whole, wholeChecks);
    run(false, 0, sharedFrames, shared, sharedChecks);
    ASSERT_EQ(threaded.size(), 6u) << "three assets, twice";
    EXPECT_EQ(whole, threaded);
    EXPECT_EQ(shared, threaded);
    EXPECT_EQ(threadedChecks, 2);
    EXPECT_EQ(wholeChecks, 2) << "checked once a read";
    EXPECT_EQ(sharedChecks, 2);
    EXPECT_EQ(Cached(), std::vector<std::string>{"sample"});
    // The cache's read is 7 steps (bytes, manifest, three assets, scenes, check): with no time for more,
    // each is a frame of its own.
    EXPECT_GE(sharedFrames - wholeFrames, 7 - 1) << sharedFrames << " frames against " << wholeFrames;
}

TEST_F(AssetManagerTest, ProgressRunsFromZeroToBelowAHundredWhileTheRequestRuns) {
    server.Hold("/bundles/sample");
    auto manager = Manager();
    std::vector<int> reports;
    // Added before the routine starts, or the first report of 0 would be missed.
    manager->downloadProgress.Add([&](int percent) { reports.push_back(percent); });
    engine::RoutineHandle handle =
        BrelkPlugin::Utilities::StartRoutine(manager->DownloadOrLoadAssetBundle("sample"));
    // Half of the body arrives, then the server waits.
    ASSERT_TRUE(scene.StepUntil([&] { return !reports.empty() && reports.back() > 0; }));
    // The routine can't end while the server holds back the rest of the body, so the release has
    // to come before the wait for its end.
    server.Release();
    ASSERT_TRUE(scene.StepUntil([&] { return handle.IsDone(); }));
    ASSERT_NE(manager->assetBundle, nullptr);

    ASSERT_GE(reports.size(), 2u);
    EXPECT_EQ(reports.front(), 0) << "the first frame, before anything has arrived";
    // Equal neighbours count as sorted, so frames in which nothing new arrived may repeat a
    // percentage; only a step back fails.
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
    EXPECT_LT(reports.back(), 100) << "the completed request is not reported";
    // The held half of the body is about 50 percent; 40 leaves room for the size of the pieces in
    // which it arrives.
    EXPECT_GE(*std::max_element(reports.begin(), reports.end()), 40);
    const size_t told = reports.size();
    scene.harness.Step(5);
    EXPECT_EQ(reports.size(), told);
}

// On a disk that ignores letter case, opening "Sample" would succeed and give the file "sample".
// The manager must compare the exact name. The log is cleared in between, so "file sample" shows
// that the second request did see the cached file and still didn't take it.
TEST_F(AssetManagerTest, ANameThatMatchesACachedFileOnlyInLetterCaseIsAbsent) {
    auto manager = Manager();
    Fetch(*manager, "sample");
    manager->UnloadAssets();
    Log().Clear();
    Fetch(*manager, "Sample");
    EXPECT_EQ(manager->assetBundle, nullptr);
    EXPECT_EQ(server.Hits("/bundles/Sample"), 1) << "absent, so it was asked of the server (which has none)";
    EXPECT_TRUE(Log().Contains("file sample"));
    EXPECT_EQ(Cached(), std::vector<std::string>{"sample"});
}

TEST_F(AssetManagerTest, AFailedOrCutDownloadLeavesNothingInTheCache) {
    struct Case {
        const char* name;
        std::function<void(testsupport::FileServer&)> serve;
    };
    const Case cases[] = {
        {"missing", [](testsupport::FileServer&) {}},
        {"cut",
         [](testsupport::FileServer& s) {
             // A bundle that would load whole: only the cut makes the download fail.
             Bundle whole = Sample();
             // The bundle's own name must match the name it is requested by; a bundle under
             // another name is refused for that alone, and the cut would not be tested.
             whole.name = "cut";
             s.Serve("/bundles/cut", whole.Bytes());
             s.Cut("/bundles/cut");
         }},
        {"empty", [](testsupport::FileServer& s) { s.Serve("/bundles/empty", ""); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.serve(server);
        auto manager = Manager();
        Log().Clear();
        Fetch(*manager, c.name);
        // Requests are counted even when the server has nothing to give, so this proves that the
        // failure came after asking, not before.
        EXPECT_EQ(server.Hits(std::string("/bundles/") + c.name), 1);
        EXPECT_EQ(manager->assetBundle, nullptr);
        // The text after << is evaluated only when the expectation fails, so front() is never
        // called on an empty list.
        EXPECT_TRUE(Cached().empty()) << Cached().front();
        EXPECT_TRUE(Log().Contains("nothing is stored"));
    }
}

TEST_F(AssetManagerTest, ANameThatIsNotOneSafeFileNameIsRefusedBeforeAnyRequest) {
    // The folder exists so that a name leading out of the cache would have a real place to land.
    // Without it, a stray write could fail for lack of the folder and the last check would prove
    // nothing.
    fs::create_directories(engine::Application::PersistentDataPath() / "elsewhere");
    for (const char* name : {"../elsewhere/sample", "sub/sample", "", ".sample", "..", "sample\\x", "sam ple",
                             "sample?x=1", "%2e%2e"}) {
        SCOPED_TRACE(name);
        auto manager = Manager();
        Log().Clear();
        Fetch(*manager, name);
        EXPECT_EQ(manager->assetBundle, nullptr);
        EXPECT_TRUE(Log().ContainsError("refused the bundle name"));
    }
    EXPECT_EQ(server.TotalHits(), 0);
    EXPECT_TRUE(Cached().empty());
    EXPECT_TRUE(fs::is_empty(engine::Application::PersistentDataPath() / "elsewhere"));
}

// A download that can't be written completely (the disk fills up) must not leave half a bundle
// under its name: that file would count as present and be loaded from then on.
TEST_F(AssetManagerTest, ADownloadIsStoredWholeOrNotAtAll) {
    Bundle big = Sample();
    big.Add("Pictures/noise", "picture", "Pictures/noise.png", NoisePicture(200000));
    const std::string bytes = big.Bytes();
    server.Serve("/bundles/sample", bytes);

    auto manager = Manager();
    // Files of this process may grow to half the bundle; the write runs into the limit.
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Exceeding the file size limit raises SIGXFSZ, which ends the process by default. Ignored,
    // the write just fails with an error, much as on a full disk.
    auto previous = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit is lowered; the hard one stays, so the process may raise the limit again
    // afterwards. At half the bundle's size, the write begins and breaks off partway.
    small.rlim_cur = bytes.size() / 2;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    engine::RoutineHandle handle =
        BrelkPlugin::Utilities::StartRoutine(manager->DownloadOrLoadAssetBundle("sample"));
    // The result is kept instead of asserted here, because an ASSERT would leave the test with the
    // limit and the signal setting still in force. Both are restored first.
    const bool done = scene.StepUntil([&] { return handle.IsDone(); });
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previous);
    ASSERT_TRUE(done);

    EXPECT_EQ(manager->assetBundle, nullptr);
    EXPECT_TRUE(Log().ContainsError("couldn't store the bundle"));
    EXPECT_TRUE(Cached().empty()) << "left behind: " << Cached().front();

    // With room again, the next request fetches it.
    Fetch(*manager, "sample");
    ASSERT_NE(manager->assetBundle, nullptr);
    // The first download arrived but was not stored, so the second request found no file and had
    // to go to the server again.
    EXPECT_EQ(server.Hits("/bundles/sample"), 2);
}

// A file at the bundle's path that does not open as the bundle (left by a crash, a damaged disk or
// anything else) is deleted, so that the next request fetches the bundle again.
TEST_F(AssetManagerTest, AStrayFileThatIsNoBundleIsDeletedAndFetchedAgainNextTime) {
    const std::string good = Sample().Bytes();
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"not a zip archive", "garbage"},
        {"half a bundle", good.substr(0, good.size() / 2)},
        {"another bundle's name",
         [] {
             // The archive itself is good; only the name inside differs from the file name it is
             // stored under.
             Bundle other = Sample();
             other.name = "other";
             return other.Bytes();
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::AssetBundle::UnloadAllAssetBundles(true);
        std::error_code ec;
        fs::remove_all(Folder(), ec);
        WriteCached("sample", c.bytes);
        // The server lives through all cases and its count goes on, so each case compares with the
        // count at its own start: 0 for the first, 1 for the second, 2 for the third.
        const int hits = server.Hits("/bundles/sample");
        auto manager = Manager();
        Log().Clear();
        Fetch(*manager, "sample");
        EXPECT_EQ(manager->assetBundle, nullptr);
        EXPECT_TRUE(Log().ContainsError("does not open"));
        EXPECT_TRUE(Cached().empty());
        // The request that finds the bad file only deletes it and ends without a bundle. The
        // download is left to the next request, made below through the same manager.
        EXPECT_EQ(server.Hits("/bundles/sample"), hits);

        Fetch(*manager, "sample");
        ASSERT_NE(manager->assetBundle, nullptr);
        EXPECT_EQ(server.Hits("/bundles/sample"), hits + 1);
        EXPECT_EQ(Cached(), std::vector<std::string>{"sample"});
    }
}

TEST_F(AssetManagerTest, LoadAssetAfterAFailedRequestGivesNone) {
    auto manager = Manager();
    EXPECT_EQ(manager->LoadAsset("notes"), nullptr) << "no bundle loaded";
    Fetch(*manager, "sample");
    ASSERT_NE(manager->assetBundle, nullptr);
    auto notes = manager->LoadAsset("notes");
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->text(), "hello, bundle");
    ASSERT_NE(manager->bundleRequest, nullptr);
    for (const char* name : {"moon", "", "Notes"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(manager->LoadAsset(name), nullptr);
        EXPECT_EQ(manager->bundleRequest, nullptr);
        // A good request after each failed one shows that the failure did no lasting harm. It also
        // sets bundleRequest again, so that the next name's check for null can't pass on a
        // leftover from the name before.
        ASSERT_NE(manager->LoadAsset("notes"), nullptr);
    }
    manager->UnloadAssets();
    EXPECT_EQ(manager->LoadAsset("notes"), nullptr);
    EXPECT_TRUE(notes->IsUnloaded()) << "unloaded with every asset handed out";
}

// Each download is refused with its reason and leaves nothing behind: no file, no bundle, no resource.
TEST_F(AssetManagerTest, RefusedDownloadsLeaveNothingInstalled) {
    // Each case changes a fresh sample and names a part of the log entry it expects. A maxBytes of
    // 0 leaves the built-in size limit in place.
    struct Case {
        const char* what;
        std::function<void(Bundle&)> change;
        const char* reason;
        size_t maxBytes = 0;
    };
    const Case cases[] = {
        {"larger than the limit",
         [](Bundle& b) { b.Add("Pictures/noise", "picture", "Pictures/noise.png", NoisePicture(30000)); },
         "larger than the limit", 20000},
        {"a manifest naming an asset the archive lacks",
         [](Bundle& b) {
             // The manifest text is written while moon is on the list, and moon is then taken off
             // again. The manifest so promises an asset that never gets into the archive.
             b.assets.push_back({"moon", "picture", "moon.png", ""});
             b.manifestText = b.Manifest().dump();
             b.assets.pop_back();
         },
         "the asset \"moon\" (moon.png) can't be read: it is not in the archive"},
        {"a member that leaves the bundle",
         [](Bundle& b) {
             b.extra.push_back({"../../evil.txt", "x"});
         },
         "would lead out of the bundle"},
        {"a level document that does not parse",
         [](Bundle& b) { b.assets[2].bytes = "<Lexmora><level gridSize=\"5\""; },
         "its level document levels does not parse"},
        {"a level document without levels", [](Bundle& b) { b.assets[2].bytes = "<Lexmora/>"; },
         "its level document levels holds no level"},
        {"a level that is no level",
         [](Bundle& b) {
             b.assets[2].bytes =
                 "<Lexmora><level gridSize=\"five\" wordsCount=\"2\" difficultyLevel=\"\" category=\"\" "
                 "subCategory=\"\">A,B</level></Lexmora>";
         },
         "level 1 of its level document levels is refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case from nothing, whatever an earlier one left.
        engine::AssetBundle::UnloadAllAssetBundles(true);
        std::error_code ec;
        fs::remove_all(Folder(), ec);
        // Without this, the limit of 20000 bytes set by the first case would still hold for the
        // later ones, and they could be refused for their size instead of their own reason.
        BrelkPluginConfig::ResetToBuiltIn();
        if (c.maxBytes) {
            ASSERT_EQ(BrelkPluginConfig::Set("max_bundle_bytes", std::to_string(c.maxBytes)), "");
        }
        Bundle b = Sample();
        c.change(b);
        server.Serve("/bundles/sample", b.Bytes());
        auto manager = Manager();
        Log().Clear();
        Fetch(*manager, "sample");
        EXPECT_EQ(manager->assetBundle, nullptr);
        bool said = false;
        // Reason and outcome must stand in one and the same entry, so that a reason logged in one
        // place and an unrelated "nothing is stored" in another don't add up to a pass.
        for (const auto& e : Log().Entries()) {
            if (e.message.find(c.reason) != std::string::npos &&
                e.message.find("nothing is stored") != std::string::npos)
                said = true;
        }
        EXPECT_TRUE(said) << "no log entry with \"" << c.reason << "\"";
        EXPECT_TRUE(Cached().empty());
        EXPECT_EQ(engine::Resources::LoadBundled("Bundles/sample/notes"), nullptr);
        // Scenes of a bundle are registered as bundle name, slash, scene name; a refused bundle
        // must not leave that name behind.
        EXPECT_FALSE(engine::SceneManager::IsRegistered("sample/Board"));
    }
}

TEST_F(AssetManagerTest, TheCallersCheckRefusesABundleBeforeItIsCached) {
    auto manager = Manager();
    // The sample has a star but no moon, so this check always returns its reason. The text must
    // turn up in the log, and the empty cache shows that the check runs before the bundle is
    // stored.
    manager->contentCheck = [](const engine::AssetBundle& b) {
        return b.Contains("Pictures/moon") ? std::string() : std::string("it has no moon");
    };
    Fetch(*manager, "sample");
    EXPECT_EQ(manager->assetBundle, nullptr);
    EXPECT_TRUE(Log().ContainsError("it has no moon"));
    EXPECT_TRUE(Cached().empty());
}

TEST_F(AssetManagerTest, NamesUnloadingAndTheFirstSceneWithAndWithoutABundle) {
    auto manager = Manager();
    // Without a bundle there is no list at all, which differs from a bundle with an empty list.
    // Unloading and asking for a scene must also be possible in this state.
    EXPECT_FALSE(manager->GetAssetNames().has_value());
    manager->UnloadAssets();
    EXPECT_EQ(manager->LoadSceneFromBundle(), nullptr);

    Fetch(*manager, "sample");
    ASSERT_TRUE(manager->GetAssetNames().has_value());
    EXPECT_EQ(*manager->GetAssetNames(), (std::vector<std::string>{"Pictures/star", "notes", "levels"}));
    auto load = manager->LoadSceneFromBundle();
    ASSERT_NE(load, nullptr);
    // Loading a scene takes several frames, so the active scene is looked at only after the load
    // reports its end.
    ASSERT_TRUE(scene.StepUntil([&] { return load->isDone(); }));
    EXPECT_TRUE(load->succeeded());
    ASSERT_NE(engine::SceneManager::GetActiveScene(), nullptr);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->Name(), "sample/Board");
    EXPECT_NE(scene.harness.Find("Board"), nullptr);

    // A bundle without scenes has no scene to load.
    manager->UnloadAssets();
    Bundle plain = Sample();
    plain.name = "plain";
    plain.scenes = nlohmann::json::array();
    server.Serve("/bundles/plain", plain.Bytes());
    Fetch(*manager, "plain");
    ASSERT_NE(manager->assetBundle, nullptr);
    EXPECT_FALSE(manager->assetBundle->isStreamedSceneAssetBundle());
    EXPECT_EQ(manager->LoadSceneFromBundle(), nullptr);

    // Every call makes a new manager.
    EXPECT_NE(Manager(), Manager());
}

}  // namespace
