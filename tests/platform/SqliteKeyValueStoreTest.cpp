// The preferences' SQLite store where it cannot be written: a read-only data folder, a full disk.
// What was saved before is still read (also what a killed run left in the write-ahead log), changes
// are refused with a clear entry in the log, and the file is left as it was.
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "platform/desktop/DesktopPlatform.h"

namespace fs = std::filesystem;
using engine::PlayerPrefs;

namespace {

enum class Condition { ReadOnlyFolder, FullDisk };
enum class LeftBy { CleanClose, KilledRun, KilledRunWithoutSharedMemory };

struct Case {
    const char* name;
    Condition condition;
    LeftBy leftBy;
    // The files beside the store that a write needs are there and writable: saving still works.
    bool saves = false;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// Runs body in a child process and returns what it wrote to the pipe, with its exit status.
std::string InChild(const std::function<std::string()>& body, int& status) {
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        std::string said = body();
        ssize_t ignored = write(fds[1], said.data(), said.size());
        (void)ignored;
        _exit(0);
    }
    close(fds[1]);
    std::string out;
    char buf[512];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    waitpid(pid, &status, 0);
    return out;
}

class UnwritableStore : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        engine::desktop::InstallDesktopPlatform();
        PlayerPrefs::Close();
        std::string pattern = (fs::temp_directory_path() / "lexmora-unwritable-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        top_ = pattern;
        folder_ = top_ / "data";
        fs::create_directories(folder_);
        file_ = folder_ / "prefs.sqlite3";
    }
    void TearDown() override {
        PlayerPrefs::Close();
        std::error_code ec;
        fs::permissions(folder_, fs::perms::owner_all, ec);
        fs::remove_all(top_, ec);
    }

    // The store holds coins 42 and name "Ada"; coins 43 was saved by a run that was then killed.
    void Prepare(LeftBy leftBy) {
        ASSERT_TRUE(PlayerPrefs::Open(file_));
        PlayerPrefs::SetInt("coins", 42);
        PlayerPrefs::SetString("name", "Ada");
        PlayerPrefs::Save();
        PlayerPrefs::Close();
        if (leftBy == LeftBy::CleanClose) return;
        int status = 0;
        pid_t pid = fork();
        if (pid == 0) {
            if (!PlayerPrefs::Open(file_)) _exit(1);
            PlayerPrefs::SetInt("coins", 43);
            PlayerPrefs::Save();
            if (PlayerPrefs::HasUnsavedChanges()) _exit(2);
            raise(SIGKILL);
        }
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        ASSERT_TRUE(fs::exists(file_.string() + "-wal"));
        if (leftBy == LeftBy::KilledRunWithoutSharedMemory) fs::remove(file_.string() + "-shm");
    }

    // In the child: makes the folder read-only for this process (dropping root's rights first, which
    // ignore permissions), or lets no file grow.
    static bool Impose(Condition condition, const fs::path& top, const fs::path& folder) {
        if (condition == Condition::FullDisk) {
            signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
            rlimit none{0, 0};
            return setrlimit(RLIMIT_FSIZE, &none) == 0;
        }
        if (geteuid() == 0) {
            const uid_t nobody = 65534;
            for (const auto& e : fs::recursive_directory_iterator(top))
                if (lchown(e.path().c_str(), nobody, nobody) != 0) return false;
            if (lchown(top.c_str(), nobody, nobody) != 0) return false;
            if (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0) return false;
        }
        std::error_code ec;
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec, ec);
        return !ec && access(folder.c_str(), W_OK) != 0;
    }

    fs::path top_, folder_, file_;
};

TEST_P(UnwritableStore, KeepsWhatWasSavedAndRefusesChanges) {
    const Case& c = GetParam();
    Prepare(c.leftBy);
    ASSERT_FALSE(HasFatalFailure());
    int expectedCoins = c.leftBy == LeftBy::CleanClose ? 42 : 43;

    int status = 0;
    const std::string said = InChild(
        [&]() -> std::string {
            if (!Impose(c.condition, top_, folder_)) return "could not impose the condition";
            engine::Debug::SetEcho(false);
            engine::LogCapture log;
            if (!PlayerPrefs::Open(file_)) return "not opened";
            std::string out = "coins=" + std::to_string(PlayerPrefs::GetInt("coins")) +
                              " name=" + PlayerPrefs::GetString("name") + ";";
            if (log.Contains("is read-only")) out += " read-only;";
            PlayerPrefs::SetInt("coins", 7);
            PlayerPrefs::Save();
            if (log.ContainsError("cannot save")) out += " save refused;";
            if (!PlayerPrefs::HasUnsavedChanges()) out += " saved;";
            PlayerPrefs::Close();
            return out;
        },
        status);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child crashed: " << said;
    EXPECT_EQ(said, "coins=" + std::to_string(expectedCoins) + " name=Ada;" +
                        (c.saves ? " saved;" : " read-only; save refused;"));
    if (c.saves) expectedCoins = 7;

    // Writable again, the store holds what it held: nothing was lost, nothing half-written.
    std::error_code ec;
    fs::permissions(folder_, fs::perms::owner_all, ec);
    engine::LogCapture log;
    ASSERT_TRUE(PlayerPrefs::Open(file_));
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), expectedCoins);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Ada");
    EXPECT_FALSE(log.Contains("damaged"));
}

const Case kCases[] = {
    {"ReadOnlyFolder", Condition::ReadOnlyFolder, LeftBy::CleanClose},
    {"ReadOnlyFolderAfterAKill", Condition::ReadOnlyFolder, LeftBy::KilledRun, true},
    {"ReadOnlyFolderAfterAKillWithoutSharedMemory", Condition::ReadOnlyFolder,
     LeftBy::KilledRunWithoutSharedMemory},
    {"FullDisk", Condition::FullDisk, LeftBy::CleanClose},
    {"FullDiskAfterAKill", Condition::FullDisk, LeftBy::KilledRun},
    {"FullDiskAfterAKillWithoutSharedMemory", Condition::FullDisk, LeftBy::KilledRunWithoutSharedMemory},
};

INSTANTIATE_TEST_SUITE_P(Conditions, UnwritableStore, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
