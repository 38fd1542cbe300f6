// When PlayerPrefs writes to its store: a store held by someone else or failing never makes a save
// wait, nothing pending is dropped, the tries are spaced out, and Close names what it could not write.
// The store here is a fake whose state the tests set and read; PlayerPrefsTest covers the SQLite file.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/PlatformTestSupport.h"
#include "engine/PlayerPrefs.h"
#include "engine/platform/KeyValueStoreFactory.h"

using engine::KeyValueBatch;
using engine::KeyValueStore;
using engine::KeyValueStoreFactory;
using engine::LogCapture;
using engine::LogType;
using engine::PlayerPrefs;
using engine::StoredValue;
using engine::StoreOutcome;
using Status = StoreOutcome::Status;

namespace {

// What the fake store holds and how it behaves; shared by the test and the store PlayerPrefs owns.
struct Backing {
    // Stands for the contents of the disk. Tests fill it directly before an Open and read it to
    // see what was really written.
    std::map<std::string, StoredValue> entries;
    Status refuseWith = Status::Ok;                // Ok: writes go through
    bool freedWithinAnyWait = false;               // a holder that lets go as soon as the writer waits at all
    std::vector<double> triedAt;                   // the clock at each write
    std::vector<std::chrono::milliseconds> waits;  // the maxWait of each write
    // The same clock is given to PlayerPrefs, so the times in triedAt can be compared with its
    // retry delays.
    std::shared_ptr<enginetest::ManualClock> clock;
};

// Holds only a shared pointer to the state, so the entries and the recorded tries stay readable
// after PlayerPrefs has closed its store.
class FakeStore : public KeyValueStore {
public:
    explicit FakeStore(std::shared_ptr<Backing> backing) : b_(std::move(backing)) {}
    std::string Location() const override { return "fake"; }
    // Ignores refuseWith: only writes are refused, loading works in any state.
    StoreOutcome LoadAll(std::map<std::string, StoredValue>& entries, int& skipped) override {
        entries = b_->entries;
        skipped = 0;
        return {};
    }
    StoreOutcome Write(const KeyValueBatch& batch, std::chrono::milliseconds maxWait) override {
        // Recorded before the outcome is decided, so refused tries are counted as well.
        b_->triedAt.push_back(b_->clock->Seconds());
        b_->waits.push_back(maxWait);
        // A holder that lets go helps only a writer that is ready to wait. With a maxWait of 0 the
        // write is still refused; with a positive one this write goes through, while refuseWith
        // stays Busy for the next.
        bool freed = b_->refuseWith == Status::Busy && b_->freedWithinAnyWait && maxWait.count() > 0;
        if (b_->refuseWith != Status::Ok && !freed)
            return {b_->refuseWith, b_->refuseWith == Status::Busy ? "held by another program" : "disk full"};
        // Clearing comes before the changes, so a key set after DeleteAll survives in the same
        // batch.
        if (batch.clearFirst) b_->entries.clear();
        // A change without a value means that the key is deleted.
        for (const auto& [key, value] : batch.changes) {
            if (value)
                b_->entries[key] = *value;
            else
                b_->entries.erase(key);
        }
        return {};
    }

private:
    std::shared_ptr<Backing> b_;
};

class FakeFactory : public KeyValueStoreFactory {
public:
    explicit FakeFactory(std::shared_ptr<Backing> backing) : b_(std::move(backing)) {}
    // Hands out a new store over the same backing at each call and ignores the path, so values
    // last from one Open to the next.
    Opened Open(const std::string&) override { return {std::make_unique<FakeStore>(b_), {}}; }
    StoreOutcome MoveAside(const std::string&, std::string&) override { return {Status::Failed, "not here"}; }

private:
    std::shared_ptr<Backing> b_;
};

engine::PlatformServices FakeServices(const std::shared_ptr<Backing>& backing) {
    engine::PlatformServices s;
    s.keyValueStores = std::make_shared<FakeFactory>(backing);
    s.clock = backing->clock;
    return s;
}

// PlayerPrefs is shared by the whole process, so the fixture closes it on both sides of a test and
// swaps the platform services for the fixture's lifetime.
class PlayerPrefsSaveTest : public ::testing::Test {
protected:
    PlayerPrefsSaveTest() : platform_(FakeServices(backing_)) {}
    void SetUp() override {
        PlayerPrefs::Close();
        ASSERT_TRUE(PlayerPrefs::Open("prefs"));
    }
    void TearDown() override {
        // Lets writes through first; otherwise Close would meet the refusal with changes still
        // pending.
        backing_->refuseWith = Status::Ok;
        PlayerPrefs::Close();
    }

    // One frame of the frame loop: a sixtieth of a second, then a save when changes are pending.
    void Frame() {
        clock().Advance(1.0 / 60);
        if (PlayerPrefs::HasUnsavedChanges()) PlayerPrefs::Save();
    }
    // Runs whole frames only: 4 seconds are 240 calls of Frame.
    void Frames(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) Frame();
    }
    enginetest::ManualClock& clock() { return *backing_->clock; }
    // Reads the backing and not PlayerPrefs, so it shows what reached the store. The value must be
    // an int, or std::get throws.
    std::optional<int> Stored(const std::string& key) const {
        auto found = backing_->entries.find(key);
        if (found == backing_->entries.end()) return std::nullopt;
        return std::get<int>(found->second);
    }

    // Must be declared before platform_, whose initialiser reads it; members are built in the
    // order of declaration.
    std::shared_ptr<Backing> backing_ = [] {
        auto b = std::make_shared<Backing>();
        b->clock = std::make_shared<enginetest::ManualClock>();
        return b;
    }();
    enginetest::ScopedPlatform platform_;
};

struct RefusalCase {
    const char* name;
    Status refusal;
    LogType logged;
    const char* text;
};

class PlayerPrefsRefusedTest : public PlayerPrefsSaveTest,
                               public ::testing::WithParamInterface<RefusalCase> {};

// Follows one refusal from the first failed save through the spaced retries to recovery, for a
// busy store and for a failing one.
TEST_P(PlayerPrefsRefusedTest, SaveKeepsEveryChangeAndTriesAgainSpacedOut) {
    const RefusalCase& c = GetParam();
    PlayerPrefs::SetInt("coins", 1);
    PlayerPrefs::SetInt("stars", 7);
    PlayerPrefs::Save();
    PlayerPrefs::DeleteKey("stars");
    PlayerPrefs::Save();
    // Two saves, two writes. The tries made under refusal therefore start at index 2 of triedAt.
    ASSERT_EQ(backing_->triedAt.size(), 2u);

    LogCapture log;
    backing_->refuseWith = c.refusal;
    PlayerPrefs::SetInt("coins", 2);
    PlayerPrefs::Save();
    EXPECT_EQ(backing_->triedAt.size(), 3u) << "tried at once";
    EXPECT_EQ(backing_->waits.back().count(), 0) << "a save never waits for the store";
    EXPECT_TRUE(PlayerPrefs::HasUnsavedChanges());
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 2);

    // Ten seconds of frames, changes made on the way.
    Frames(4);
    PlayerPrefs::SetInt("level", 3);
    PlayerPrefs::SetInt("coins", 4);
    Frames(6);
    const std::vector<double> tries(backing_->triedAt.begin() + 2, backing_->triedAt.end());
    EXPECT_GE(tries.size(), 5u) << "kept trying";
    EXPECT_LE(tries.size(), 20u) << "not every frame";
    // Starts at 2 because comparing two neighbouring gaps takes three tries.
    for (size_t i = 2; i < tries.size(); ++i) {
        SCOPED_TRACE("try " + std::to_string(i));
        double gap = tries[i] - tries[i - 1], before = tries[i - 1] - tries[i - 2];
        EXPECT_GE(gap, before - 1e-9) << "the tries thin out";
        // Saves are made once a frame, so a try that falls due between frames is up to a sixtieth
        // of a second late.
        EXPECT_LE(gap, PlayerPrefs::MaxRetryDelay + 1.0 / 60 + 1e-9) << "but never stop";
    }
    EXPECT_EQ(log.Count("PlayerPrefs"), 1) << "one line, not one a try";
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].type, c.logged);
    EXPECT_TRUE(log.Contains(c.text));
    EXPECT_EQ(Stored("coins"), 1);
    EXPECT_EQ(Stored("level"), std::nullopt);

    // The store comes back: the next try writes everything pending, the latest values.
    backing_->refuseWith = Status::Ok;
    // Longer than the longest delay, so a try is sure to fall due within these frames.
    Frames(PlayerPrefs::MaxRetryDelay + 0.1);
    EXPECT_FALSE(PlayerPrefs::HasUnsavedChanges());
    EXPECT_EQ(Stored("coins"), 4);
    EXPECT_EQ(Stored("level"), 3);
    EXPECT_EQ(Stored("stars"), std::nullopt);
    EXPECT_TRUE(log.Contains("saved to 'prefs' again"));

    // And a save after that goes through at once again.
    size_t before = backing_->triedAt.size();
    // The clock does not move here. The write is made at once only if the success has ended the
    // spacing.
    PlayerPrefs::SetInt("coins", 5);
    PlayerPrefs::Save();
    EXPECT_EQ(backing_->triedAt.size(), before + 1);
    EXPECT_EQ(Stored("coins"), 5);
}

INSTANTIATE_TEST_SUITE_P(Refusals, PlayerPrefsRefusedTest,
                         ::testing::Values(RefusalCase{"HeldByAnotherProgram", Status::Busy, LogType::Warning,
                                                       "in use by another program (held by another program)"},
                                           RefusalCase{"WriteFails", Status::Failed, LogType::Error,
                                                       "cannot save to 'prefs': disk full"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Close makes one last try that may wait, unlike Save, and its error lists what is lost.
TEST_F(PlayerPrefsSaveTest, CloseWaitsABoundedTimeThenNamesTheKeysItCouldNotWrite) {
    struct Case {
        const char* name;
        bool freedWithinTheWait;
        bool deleteAll;
        std::vector<std::string> inLog;  // empty: no error
    };
    const Case cases[] = {
        {"held through the wait",
         false,
         false,
         {"could not save to 'prefs' before closing", "'coins'", "'name'"}},
        {"held through the wait, after DeleteAll", false, true, {"the deletion of every key", "'coins'"}},
        {"let go during the wait", true, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backing_->entries = {{"old", 1}};
        // The round before left the store busy, so writes are allowed again before it is opened.
        backing_->refuseWith = Status::Ok;
        ASSERT_TRUE(PlayerPrefs::Open("prefs"));
        backing_->refuseWith = Status::Busy;
        backing_->freedWithinAnyWait = c.freedWithinTheWait;
        if (c.deleteAll) PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("coins", 9);
        if (!c.deleteAll) PlayerPrefs::SetString("name", "Ada");
        // Save does not wait, so even the case where the holder would let go keeps its changes
        // pending for Close.
        PlayerPrefs::Save();
        ASSERT_TRUE(PlayerPrefs::HasUnsavedChanges());

        // Starts after the refused Save, so the log holds only what Close has to say.
        LogCapture log;
        PlayerPrefs::Close();
        EXPECT_GT(backing_->waits.back().count(), 0) << "Close waits for the store";
        EXPECT_LE(backing_->waits.back(), std::chrono::seconds(10)) << "but not for ever";
        EXPECT_FALSE(PlayerPrefs::IsOpen());
        if (c.inLog.empty()) {
            EXPECT_FALSE(log.ContainsError("PlayerPrefs"));
            EXPECT_EQ(Stored("coins"), 9);
        } else {
            for (const std::string& text : c.inLog) EXPECT_TRUE(log.ContainsError(text)) << text;
            EXPECT_EQ(Stored("coins"), std::nullopt);
            // The deletion of every key and the new value travel in one batch. When it is refused
            // neither is applied, and the old entry stays.
            EXPECT_EQ(Stored("old"), 1);
        }
    }
}

// With no factory among the services Open fails, values live in memory, and later saves add no
// further log lines.
TEST(PlayerPrefsWithoutStore, LivesInMemoryAndSaysSoOnce) {
    enginetest::ScopedPlatform none{engine::PlatformServices{}};
    PlayerPrefs::Close();
    LogCapture log;
    EXPECT_FALSE(PlayerPrefs::Open("/tmp/lexmora-never-created/prefs.sqlite3"));
    EXPECT_EQ(log.Entries().size(), 1u);
    EXPECT_TRUE(log.Contains("no key-value store is installed"));
    EXPECT_FALSE(PlayerPrefs::IsOpen());
    PlayerPrefs::SetInt("coins", 3);
    PlayerPrefs::Save();
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 3);
    EXPECT_TRUE(PlayerPrefs::HasUnsavedChanges());
    EXPECT_EQ(log.Entries().size(), 1u);
    PlayerPrefs::Close();
    // The failed Open must not have made the folder of the path it was given.
    EXPECT_FALSE(std::filesystem::exists("/tmp/lexmora-never-created"));
}

}  // namespace
