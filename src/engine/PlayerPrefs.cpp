#include "engine/PlayerPrefs.h"

#include <sqlite3.h>
#include <pwd.h>
#include <unistd.h>

#include <bit>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <map>
#include <mutex>
#include <set>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Marks a database as a preference store of ours ("LxPf"), with the version of its layout.
constexpr int kApplicationId = 0x4C785066;
constexpr int kSchemaVersion = 1;
constexpr int kBusyTimeoutMs = 1000;

constexpr const char* kCreateSchema =
    "CREATE TABLE prefs("
    "key TEXT PRIMARY KEY, type INTEGER NOT NULL, ivalue INTEGER, fvalue REAL, svalue TEXT)";

// The stored type codes; the variant's index is the code minus one.
enum TypeCode : int { kInt = 1, kFloat = 2, kString = 3 };
using Value = std::variant<int, float, std::string>;

struct State {
    std::mutex mutex;
    std::map<std::string, Value> values;  // the whole store
    std::set<std::string> dirty;          // keys set or deleted since the last save
    bool clearPending = false;            // DeleteAll since the last save
    sqlite3* db = nullptr;
    fs::path file;
    bool saveFailing = false;  // the last save failed and was logged; don't log every frame
};

State& state() {
    static State s;
    return s;
}

// Holds the lock and collects log lines, written once the lock is released so that a log listener
// may use the store.
class Locked {
public:
    Locked() : lock_(state().mutex) {}
    ~Locked() {
        lock_.unlock();
        try {
            for (auto& [type, message] : logs_) Debug::Write(type, message, nullptr);
        } catch (...) {
        }
    }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

    State& operator*() { return state(); }
    State* operator->() { return &state(); }
    void Error(std::string message) { logs_.emplace_back(LogType::Error, std::move(message)); }
    void Warning(std::string message) { logs_.emplace_back(LogType::Warning, std::move(message)); }

private:
    std::unique_lock<std::mutex> lock_;
    std::vector<std::pair<LogType, std::string>> logs_;
};

template <class F>
auto Guard(const char* function, decltype(std::declval<F>()()) fallback, F&& f) noexcept {
    try {
        return f();
    } catch (const std::exception& e) {
        try {
            Debug::LogError(std::string("PlayerPrefs::") + function + ": " + e.what());
        } catch (...) {
        }
    } catch (...) {
    }
    return fallback;
}

template <class F>
void GuardVoid(const char* function, F&& f) noexcept {
    Guard(function, 0, [&] {
        f();
        return 0;
    });
}

std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// Finalizes on scope exit.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(stmt); }
};

bool IsDamage(int rc) {
    rc &= 0xff;
    return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
}

std::string ErrorText(sqlite3* db, int rc) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return text + " (code " + std::to_string(rc) + ")";
}

// Runs a statement that returns at most one integer; rc gets the result code.
int QueryInt(sqlite3* db, const char* sql, int& rc) {
    Statement s;
    rc = sqlite3_prepare_v2(db, sql, -1, &s.stmt, nullptr);
    if (rc != SQLITE_OK) return 0;
    rc = sqlite3_step(s.stmt);
    if (rc == SQLITE_ROW) {
        rc = SQLITE_OK;
        return sqlite3_column_int(s.stmt, 0);
    }
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    return 0;
}

std::string ColumnText(sqlite3_stmt* s, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    int size = sqlite3_column_bytes(s, column);
    return text ? std::string(text, static_cast<size_t>(size)) : std::string();
}

bool LowerEquals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

enum class OpenResult { Ok, Damaged, Failed };

struct Opened {
    OpenResult result = OpenResult::Failed;
    std::string why;  // what went wrong, for the log
    sqlite3* db = nullptr;
    std::map<std::string, Value> values;
    int skipped = 0;  // rows that could not be read as a value
};

OpenResult Classify(int rc) { return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Failed; }

// Checks that the database is a sound store of ours (or empty), then loads it. Only reads until it
// knows the file is ours.
OpenResult CheckAndLoad(sqlite3* db, Opened& out) {
    auto fail = [&](int code) {
        out.why = ErrorText(db, code);
        return Classify(code);
    };
    int rc = SQLITE_OK;
    {
        Statement check;
        rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check.stmt, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
        rc = sqlite3_step(check.stmt);
        if (rc != SQLITE_ROW) return fail(rc);
        std::string verdict = ColumnText(check.stmt, 0);
        if (verdict != "ok") {
            out.why = "integrity check failed: " + verdict;
            return OpenResult::Damaged;
        }
    }

    int tables = QueryInt(db, "SELECT count(*) FROM sqlite_master", rc);
    if (rc != SQLITE_OK) return fail(rc);
    int applicationId = QueryInt(db, "PRAGMA application_id", rc);
    if (rc != SQLITE_OK) return fail(rc);
    int version = QueryInt(db, "PRAGMA user_version", rc);
    if (rc != SQLITE_OK) return fail(rc);

    bool empty = tables == 0 && applicationId == 0 && version == 0;
    if (!empty) {
        if (applicationId != kApplicationId) {
            out.why = "not a preference store (application id " + std::to_string(applicationId) + ")";
            return OpenResult::Damaged;
        }
        if (version != kSchemaVersion) {
            out.why = "unknown store version " + std::to_string(version);
            return OpenResult::Damaged;
        }
        // The table must have exactly our columns.
        static const std::pair<const char*, const char*> kColumns[] = {
            {"key", "TEXT"}, {"type", "INTEGER"}, {"ivalue", "INTEGER"}, {"fvalue", "REAL"}, {"svalue", "TEXT"}};
        Statement info;
        rc = sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &info.stmt, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
        size_t n = 0;
        bool shapeOk = true;
        while ((rc = sqlite3_step(info.stmt)) == SQLITE_ROW) {
            if (n >= std::size(kColumns) || !LowerEquals(ColumnText(info.stmt, 1), kColumns[n].first) ||
                !LowerEquals(ColumnText(info.stmt, 2), kColumns[n].second) ||
                (sqlite3_column_int(info.stmt, 5) != 0) != (n == 0))
                shapeOk = false;
            ++n;
        }
        if (rc != SQLITE_DONE) return fail(rc);
        if (!shapeOk || n != std::size(kColumns)) {
            out.why = n == 0 ? "the prefs table is missing" : "the prefs table has the wrong columns";
            return OpenResult::Damaged;
        }
    }

    // The file is ours (or empty): write-ahead log, and every commit synced before it returns.
    rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);

    if (empty) {
        std::string create = std::string("BEGIN IMMEDIATE; ") + kCreateSchema +
                             "; PRAGMA application_id=" + std::to_string(kApplicationId) +
                             "; PRAGMA user_version=" + std::to_string(kSchemaVersion) + "; COMMIT";
        rc = sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            out.why = ErrorText(db, rc);
            if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return Classify(rc);
        }
        return OpenResult::Ok;
    }

    Statement load;
    rc = sqlite3_prepare_v2(db, "SELECT key, type, ivalue, fvalue, svalue FROM prefs", -1, &load.stmt, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    while ((rc = sqlite3_step(load.stmt)) == SQLITE_ROW) {
        std::string key = ColumnText(load.stmt, 0);
        switch (sqlite3_column_int(load.stmt, 1)) {
            case kInt: {
                sqlite3_int64 v = sqlite3_column_int64(load.stmt, 2);
                if (sqlite3_column_type(load.stmt, 2) != SQLITE_INTEGER || v < std::numeric_limits<int>::min() ||
                    v > std::numeric_limits<int>::max()) {
                    ++out.skipped;
                    break;
                }
                out.values[std::move(key)] = static_cast<int>(v);
                break;
            }
            case kFloat:
                // ivalue holds the float's bits: a REAL column keeps neither -0 (stored as integer 0)
                // nor NaN (stored as NULL). fvalue is there for people reading the file.
                if (sqlite3_column_type(load.stmt, 2) == SQLITE_INTEGER)
                    out.values[std::move(key)] = std::bit_cast<float>(
                        static_cast<std::uint32_t>(sqlite3_column_int64(load.stmt, 2)));
                else if (sqlite3_column_type(load.stmt, 3) == SQLITE_NULL)
                    out.values[std::move(key)] = std::numeric_limits<float>::quiet_NaN();
                else
                    out.values[std::move(key)] = static_cast<float>(sqlite3_column_double(load.stmt, 3));
                break;
            case kString:
                out.values[std::move(key)] = ColumnText(load.stmt, 4);
                break;
            default:
                ++out.skipped;
                break;
        }
    }
    if (rc != SQLITE_DONE) return fail(rc);
    return OpenResult::Ok;
}

Opened OpenDatabase(const fs::path& file) {
    Opened out;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        out.why = ErrorText(db, rc);
        out.result = Classify(rc);
        sqlite3_close_v2(db);
        return out;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Until the file is known to be ours, closing must not fold its write-ahead log into it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    out.result = CheckAndLoad(db, out);
    if (out.result == OpenResult::Ok) {
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        out.db = db;
    } else {
        out.values.clear();
        sqlite3_close_v2(db);
    }
    return out;
}

// Renames file (and the journal files SQLite keeps beside it) to "<name>.damaged-<unix time>".
// A journal left at the old name would otherwise be replayed into the fresh store.
bool MoveAside(const fs::path& file, fs::path& aside, std::string& why) {
    std::error_code ec;
    std::string base = file.string() + ".damaged-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    aside = base;
    for (int n = 2; fs::exists(aside, ec) && n < 1000; ++n) aside = base + "-" + std::to_string(n);
    fs::rename(file, aside, ec);
    if (ec) {
        why = ec.message();
        return false;
    }
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        fs::path side = file.string() + suffix;
        if (!fs::exists(side, ec)) continue;
        fs::rename(side, aside.string() + suffix, ec);
        if (ec && !fs::remove(side, ec)) {
            why = "cannot move " + side.string() + ": " + ec.message();
            return false;
        }
    }
    return true;
}

bool HasChanges(const State& s) { return s.clearPending || !s.dirty.empty(); }

// Writes the pending changes in one transaction. Returns the SQLite result; on failure nothing is
// written.
int WriteChanges(State& s, std::string& why) {
    sqlite3* db = s.db;
    int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK && s.clearPending) rc = sqlite3_exec(db, "DELETE FROM prefs", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        Statement upsert, remove;
        rc = sqlite3_prepare_v2(db,
                                "INSERT OR REPLACE INTO prefs(key, type, ivalue, fvalue, svalue) "
                                "VALUES(?1, ?2, ?3, ?4, ?5)",
                                -1, &upsert.stmt, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key = ?1", -1, &remove.stmt, nullptr);
        for (auto k = s.dirty.begin(); rc == SQLITE_OK && k != s.dirty.end(); ++k) {
            const std::string& key = *k;
            auto found = s.values.find(key);
            sqlite3_stmt* st = found == s.values.end() ? remove.stmt : upsert.stmt;
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
            sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (found != s.values.end()) {
                const Value& v = found->second;
                sqlite3_bind_int(st, 2, static_cast<int>(v.index()) + 1);
                if (auto* i = std::get_if<int>(&v)) sqlite3_bind_int(st, 3, *i);
                if (auto* f = std::get_if<float>(&v)) {
                    sqlite3_bind_int64(st, 3, std::bit_cast<std::uint32_t>(*f));
                    sqlite3_bind_double(st, 4, *f);
                }
                if (auto* str = std::get_if<std::string>(&v))
                    sqlite3_bind_text(st, 5, str->data(), static_cast<int>(str->size()), SQLITE_STATIC);
            }
            rc = sqlite3_step(st);
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        }
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        why = ErrorText(db, rc);
        if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    return rc;
}

bool SaveLocked(Locked& l) {
    State& s = *l;
    if (!s.db) return false;
    if (!HasChanges(s)) return true;
    std::string why;
    if (WriteChanges(s, why) != SQLITE_OK) {
        if (!s.saveFailing)
            l.Error("PlayerPrefs: cannot save to " + Quoted(s.file) + ": " + why + "; the changes stay pending");
        s.saveFailing = true;
        return false;
    }
    s.dirty.clear();
    s.clearPending = false;
    s.saveFailing = false;
    return true;
}

void CloseLocked(Locked& l) {
    State& s = *l;
    if (s.db) {
        if (!SaveLocked(l))
            l.Error("PlayerPrefs: " + std::to_string(s.dirty.size()) + " unsaved change(s) to " + Quoted(s.file) +
                    " are lost");
        sqlite3_close_v2(s.db);
        s.db = nullptr;
        s.file.clear();
    }
    s.values.clear();
    s.dirty.clear();
    s.clearPending = false;
    s.saveFailing = false;
}

bool OpenLocked(Locked& l, const fs::path& file) {
    State& s = *l;
    if (s.db) CloseLocked(l);

    std::error_code ec;
    fs::path folder = file.parent_path();
    if (!folder.empty()) {
        fs::create_directories(folder, ec);
        if (ec) {
            l.Error("PlayerPrefs: cannot create the folder " + Quoted(folder) + " for " + Quoted(file) + ": " +
                    ec.message() + "; preferences stay in memory only");
            return false;
        }
    }
    fs::file_status status = fs::status(file, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        l.Error("PlayerPrefs: " + Quoted(file) + " is not a file; preferences stay in memory only");
        return false;
    }

    Opened opened = OpenDatabase(file);
    if (opened.result == OpenResult::Damaged) {
        fs::path aside;
        std::string why;
        if (!MoveAside(file, aside, why)) {
            l.Error("PlayerPrefs: " + Quoted(file) + " is damaged or not a preference store (" + opened.why +
                    ") and cannot be moved aside: " + why + "; preferences stay in memory only");
            return false;
        }
        l.Error("PlayerPrefs: " + Quoted(file) + " is damaged or not a preference store (" + opened.why +
                "); moved it to " + Quoted(aside) + " and started a fresh store");
        opened = OpenDatabase(file);
    }
    if (opened.result != OpenResult::Ok) {
        l.Error("PlayerPrefs: cannot open " + Quoted(file) + ": " + opened.why + "; preferences stay in memory only");
        return false;
    }
    if (opened.skipped > 0)
        l.Warning("PlayerPrefs: skipped " + std::to_string(opened.skipped) + " unreadable entr" +
                  (opened.skipped == 1 ? "y" : "ies") + " in " + Quoted(file));
    if (sqlite3_db_readonly(opened.db, "main") == 1)
        l.Warning("PlayerPrefs: " + Quoted(file) + " is read-only; changes will not be saved");

    // Changes made before the store was open are laid over what the file holds.
    if (!s.clearPending) {
        for (const std::string& key : s.dirty) {
            auto pending = s.values.find(key);
            if (pending == s.values.end())
                opened.values.erase(key);
            else
                opened.values[key] = pending->second;
        }
        s.values = std::move(opened.values);
    }
    s.db = opened.db;
    s.file = file;
    s.saveFailing = false;
    return true;
}

bool SameValue(const Value& a, const Value& b) {
    if (a.index() != b.index()) return false;
    // Floats compare by bits: 0 and -0 differ, a NaN equals itself.
    if (auto* f = std::get_if<float>(&a)) return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    return a == b;
}

void SetValue(const std::string& key, Value value) {
    Locked l;
    auto found = l->values.find(key);
    if (found != l->values.end() && SameValue(found->second, value)) return;
    l->values[key] = std::move(value);
    l->dirty.insert(key);
}

template <class T>
T GetValue(const std::string& key, const T& defaultValue) {
    Locked l;
    auto found = l->values.find(key);
    if (found == l->values.end()) return defaultValue;
    if (const T* v = std::get_if<T>(&found->second)) return *v;
    return defaultValue;
}

}  // namespace

void PlayerPrefs::SetInt(const std::string& key, int value) {
    GuardVoid("SetInt", [&] { SetValue(key, value); });
}

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    return Guard("GetInt", defaultValue, [&] { return GetValue<int>(key, defaultValue); });
}

void PlayerPrefs::SetFloat(const std::string& key, float value) {
    GuardVoid("SetFloat", [&] { SetValue(key, value); });
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    return Guard("GetFloat", defaultValue, [&] { return GetValue<float>(key, defaultValue); });
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    GuardVoid("SetString", [&] { SetValue(key, value); });
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Guard("GetString", defaultValue, [&] { return GetValue<std::string>(key, defaultValue); });
}

bool PlayerPrefs::HasKey(const std::string& key) {
    return Guard("HasKey", false, [&] {
        Locked l;
        return l->values.count(key) > 0;
    });
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    GuardVoid("DeleteKey", [&] {
        Locked l;
        if (l->values.erase(key) > 0) l->dirty.insert(key);
    });
}

void PlayerPrefs::DeleteAll() {
    GuardVoid("DeleteAll", [&] {
        Locked l;
        // An open store with nothing in it or pending mirrors an empty file.
        if (l->db && l->values.empty() && l->dirty.empty()) return;
        l->values.clear();
        l->dirty.clear();
        l->clearPending = true;
    });
}

void PlayerPrefs::Save() {
    GuardVoid("Save", [&] {
        Locked l;
        SaveLocked(l);
    });
}

bool PlayerPrefs::HasUnsavedChanges() {
    return Guard("HasUnsavedChanges", false, [&] {
        Locked l;
        return HasChanges(*l);
    });
}

bool PlayerPrefs::Open(const std::filesystem::path& file) {
    return Guard("Open", false, [&] {
        Locked l;
        return OpenLocked(l, file);
    });
}

void PlayerPrefs::Close() {
    GuardVoid("Close", [&] {
        Locked l;
        CloseLocked(l);
    });
}

bool PlayerPrefs::IsOpen() {
    return Guard("IsOpen", false, [&] {
        Locked l;
        return l->db != nullptr;
    });
}

std::filesystem::path PlayerPrefs::OpenFile() {
    return Guard("OpenFile", fs::path(), [&] {
        Locked l;
        return l->file;
    });
}

std::filesystem::path PlayerPrefs::DefaultDataFolder() {
    return Guard("DefaultDataFolder", fs::path("lexmora"), [&] {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        // Relative values are invalid by the XDG rules and ignored.
        if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "lexmora";
        std::string home;
        if (const char* h = std::getenv("HOME"); h && *h) home = h;
        if (home.empty())
            if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) home = pw->pw_dir;
        if (home.empty()) {
            std::error_code ec;
            return fs::temp_directory_path(ec) / "lexmora";
        }
        return fs::path(home) / ".local" / "share" / "lexmora";
    });
}

}  // namespace engine
