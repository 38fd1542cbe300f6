// The real program, played by its monkey and saving its preferences, killed with SIGKILL at random
// moments (many of them in the middle of a write) and started again on the same data folder, over and
// over. With --log-saves it says before every write what it writes and after it that it was written.
// After each kill the store must be a sound database holding exactly what was saved, plus, for a kill
// during a write, either all of that write or none of it; the next start must open it without a word
// of damage; a last clean run must end well on it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/PlayerPrefs.h"
#include "engine/platform/ReportingKeyValueStoreFactory.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
using Values = std::map<std::string, std::string>;  // key -> "i42", "f3F800000", "sAda" (escaped)
using engine::ReportingKeyValueStoreFactory;

namespace {

// Kills of one run of the test; LEXMORA_KILLS asks for more (the figures of a longer run).
int KillCount() {
    const char* asked = std::getenv("LEXMORA_KILLS");
    const int n = asked ? std::atoi(asked) : 0;
    return n > 0 ? n : 60;
}

// One write as the program announced it.
struct Batch {
    bool clear = false;
    std::map<std::string, std::optional<std::string>> changes;  // none: the key is removed
};

Batch ParseBatch(const std::string& text) {
    Batch b;
    std::istringstream in(text);
    std::string token;
    while (in >> token) {
        if (token == "clear") {
            b.clear = true;
            continue;
        }
        const size_t eq = token.find('=');
        if (eq == std::string::npos) continue;
        const std::string value = token.substr(eq + 1);
        b.changes[token.substr(0, eq)] = value == "-" ? std::nullopt : std::optional<std::string>(value);
    }
    return b;
}

Values Apply(Values v, const Batch& b) {
    if (b.clear) v.clear();
    for (const auto& [key, value] : b.changes)
        if (value)
            v[key] = *value;
        else
            v.erase(key);
    return v;
}

// What the store holds, read by a connection of the test's own; nullopt when it is not sound.
std::optional<Values> ReadStore(const fs::path& file, std::string& why) {
    Values out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        why = "cannot open: " + std::string(sqlite3_errmsg(db));
        sqlite3_close(db);
        return std::nullopt;
    }
    sqlite3_stmt* st = nullptr;
    bool sound = false;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW) {
        const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sound = verdict && std::string(verdict) == "ok";
        if (!sound) why = "integrity check: " + std::string(verdict ? verdict : "?");
    } else {
        why = "integrity check failed: " + std::string(sqlite3_errmsg(db));
    }
    sqlite3_finalize(st);
    if (sound && sqlite3_prepare_v2(db, "SELECT key, type, ivalue, svalue FROM prefs", -1, &st, nullptr) ==
                     SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            const auto text = [&](int column) {
                const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
                return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(st, column)))
                         : std::string();
            };
            const std::string key = ReportingKeyValueStoreFactory::Escape(text(0));
            switch (sqlite3_column_int(st, 1)) {
                case 1:
                    out[key] = "i" + std::to_string(sqlite3_column_int64(st, 2));
                    break;
                case 2: {
                    char bits[16];
                    std::snprintf(bits, sizeof bits, "%08X",
                                  static_cast<uint32_t>(sqlite3_column_int64(st, 2)));
                    out[key] = std::string("f") + bits;
                    break;
                }
                default:
                    out[key] = "s" + ReportingKeyValueStoreFactory::Escape(text(3));
            }
        }
        sqlite3_finalize(st);
    } else if (sound) {
        why = "no prefs table: " + std::string(sqlite3_errmsg(db));
        sound = false;
    }
    sqlite3_close(db);
    if (!sound) return std::nullopt;
    return out;
}

std::string Show(const Values& v) {
    std::string out;
    for (const auto& [k, value] : v) out += k + "=" + value + " ";
    return out;
}

// The program running, its stdout read line by line.
class Program {
public:
    Program(const std::vector<std::string>& args, const fs::path& errors) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(fds[1], STDOUT_FILENO);
            int err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (err >= 0) dup2(err, STDERR_FILENO);
            close(fds[0]);
            close(fds[1]);
            std::vector<char*> argv;
            std::string exe = LEXMORA_EXE;
            argv.push_back(exe.data());
            std::vector<std::string> copy = args;
            for (auto& a : copy) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(exe.c_str(), argv.data());
            _exit(127);
        }
        close(fds[1]);
        out_ = fds[0];
    }
    ~Program() {
        if (pid_ > 0) Kill();
        if (out_ >= 0) close(out_);
    }
    bool started() const { return pid_ > 0 && out_ >= 0; }

    // The next whole line, waiting until the deadline; nullopt at the deadline or at the end.
    std::optional<std::string> NextLine(Clock::time_point deadline) {
        for (;;) {
            const size_t nl = buffer_.find('\n');
            if (nl != std::string::npos) {
                std::string line = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                return line;
            }
            if (ended_) return std::nullopt;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left <= 0ms) return std::nullopt;
            pollfd p{out_, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
            char chunk[4096];
            const ssize_t n = read(out_, chunk, sizeof chunk);
            if (n <= 0)
                ended_ = true;
            else
                buffer_.append(chunk, static_cast<size_t>(n));
        }
    }
    // SIGKILL, then what it had written before it died.
    std::vector<std::string> Kill() {
        ::kill(pid_, SIGKILL);
        return Reap();
    }
    // Waits for the end; the lines not read yet.
    std::vector<std::string> Reap() {
        std::vector<std::string> rest;
        while (auto line = NextLine(Clock::now() + 60s)) rest.push_back(*line);
        int status = 0;
        waitpid(pid_, &status, 0);
        status_ = status;
        pid_ = -1;
        return rest;
    }
    int status() const { return status_; }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::string buffer_;
    bool ended_ = false;
    int status_ = 0;
};

// Follows the saving/saved lines of one run.
struct SaveLog {
    Values committed;
    std::optional<Batch> writing;  // announced and not yet reported written
    int saves = 0;

    void Feed(const std::string& line) {
        static const std::regex saving("^saving [0-9]+: ?(.*)$");
        static const std::regex saved("^saved [0-9]+$");
        static const std::regex failed("^not saved [0-9]+:");
        std::smatch m;
        if (std::regex_match(line, m, saving)) {
            writing = ParseBatch(m[1].str());
        } else if (std::regex_match(line, saved)) {
            if (writing) committed = Apply(committed, *writing);
            writing.reset();
            ++saves;
        } else if (std::regex_search(line, failed)) {
            writing.reset();
        }
    }
};

std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class KillDuringSaves : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "lexmora-kills-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        data_ = dir_ / "data";
        store_ = data_ / engine::PlayerPrefs::FileName;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path dir_, data_, store_;
};

TEST_F(KillDuringSaves, NoSavedValueIsLostAndTheStoreStaysSound) {
    const int kills = KillCount();
    std::mt19937 rng(20240611);
    Values expected;  // what the store holds after the last check
    int duringAWrite = 0, lost = 0, saves = 0;

    for (int run = 0; run < kills; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const fs::path errors = dir_ / ("stderr-" + std::to_string(run));
        Program p({"--headless", "--monkey", "100000000", "--seed", std::to_string(run + 1), "--log-saves",
                   "--data-dir", data_.string()},
                  errors);
        ASSERT_TRUE(p.started());
        SaveLog log;
        log.committed = expected;

        // A third of the kills at a random moment; the others right after the program has announced
        // its n-th write, a little later or not at all: in the middle of the write, or just after it.
        const bool atAWrite = std::uniform_int_distribution<int>(0, 2)(rng) != 0;
        const auto start = Clock::now();
        const auto killAt =
            start + std::chrono::milliseconds(std::uniform_int_distribution<int>(5, 400)(rng));
        const int nth = std::uniform_int_distribution<int>(1, 4)(rng);
        const auto jitter = std::chrono::microseconds(std::uniform_int_distribution<int>(0, 2000)(rng));
        int announced = 0;
        const auto giveUp = start + 10s;
        for (;;) {
            const auto deadline = atAWrite ? giveUp : killAt;
            std::optional<std::string> line = p.NextLine(deadline);
            if (!line) break;
            log.Feed(*line);
            if (atAWrite && line->rfind("saving ", 0) == 0 && ++announced == nth) {
                std::this_thread::sleep_for(jitter);
                break;
            }
        }
        for (const std::string& line : p.Kill()) log.Feed(line);
        ASSERT_TRUE(WIFSIGNALED(p.status())) << "the program ended by itself: " << ReadText(errors);
        if (log.writing) ++duringAWrite;
        saves += log.saves;

        // The start of this run opened what the last one left without a word of damage.
        const std::string said = ReadText(errors);
        EXPECT_EQ(said.find("damaged"), std::string::npos) << said.substr(0, 4000);
        EXPECT_EQ(said.find("cannot open"), std::string::npos) << said.substr(0, 4000);

        std::string why;
        std::optional<Values> held =
            fs::exists(store_) ? ReadStore(store_, why) : std::optional<Values>(Values{});
        if (!held) {
            ++lost;
            ADD_FAILURE() << "the store is not sound after the kill: " << why;
            break;
        }
        const bool asSaved = *held == log.committed;
        const bool withTheWriteUnderWay = log.writing && *held == Apply(log.committed, *log.writing);
        if (!asSaved && !withTheWriteUnderWay) {
            ++lost;
            ADD_FAILURE() << "the store holds\n  " << Show(*held) << "\nbut what was saved is\n  "
                          << Show(log.committed) << (log.writing ? "\n(a write was under way)" : "");
        }
        expected = *held;
    }

    // A last, clean run on what the kills left.
    const fs::path errors = dir_ / "stderr-last";
    Program last({"--headless", "--frames", "120", "--log-saves", "--data-dir", data_.string()}, errors);
    ASSERT_TRUE(last.started());
    SaveLog log;
    log.committed = expected;
    for (const std::string& line : last.Reap()) log.Feed(line);
    EXPECT_TRUE(WIFEXITED(last.status()) && WEXITSTATUS(last.status()) == 0)
        << ReadText(errors).substr(0, 4000);
    EXPECT_EQ(ReadText(errors).find("damaged"), std::string::npos);
    std::string why;
    const std::optional<Values> held = ReadStore(store_, why);
    ASSERT_TRUE(held.has_value()) << why;
    EXPECT_EQ(*held, log.committed);

    EXPECT_GT(saves, kills) << "too few saves for the kills to land in";
    EXPECT_GT(duringAWrite, 0) << "no kill landed during a write";
    std::printf("kills: %d (%d during a write), saves: %d, stores lost: %d\n", kills, duringAWrite, saves,
                lost);
}

}  // namespace
