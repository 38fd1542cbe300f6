#pragma once
// The preference store: typed values (int, float, string) by key, kept in memory and written to a
// SQLite file by Save().
//
// Setters change the in-memory copy only; Save() writes every change since the last save in one
// transaction, with synchronous=FULL, so once Save returns the values survive a kill or a power cut,
// and a crash during a save leaves the previous state. The frame loop calls Save() at the end of any
// frame for which HasUnsavedChanges() is true, and Close() on quit (Close saves).
//
// Until Open() succeeds (and after Close()) the store lives in memory only: getters return what was
// set or the default, and Save() keeps the changes pending. Changes pending when Open() is called
// are laid over the values read from the file and written by the next Save().
//
// A file that is not a SQLite database, a database that is not a preference store of ours, or a
// damaged store is reported in the log, moved aside to "<name>.damaged-<unix time>", and replaced by
// a fresh store. No function throws.
//
// Getting a key stored with another type returns the default. All functions lock one mutex; the
// store is meant for the main thread.
#include <filesystem>
#include <string>

namespace engine {

class PlayerPrefs {
public:
    // File name of the store inside the data folder.
    static constexpr const char* FileName = "playerprefs.sqlite3";

    static void SetInt(const std::string& key, int value);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float defaultValue = 0.f);
    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");

    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // Writes every change since the last save in one transaction. Does nothing without an open file
    // (the changes stay pending). A failed save is logged and the changes stay pending.
    static void Save();
    // True when some change has not been written to the file yet.
    static bool HasUnsavedChanges();

    // Opens (or creates) the store at file, creating missing folders, and loads its values. Saves and
    // closes a store already open. Returns false, logging why, when no store could be opened there;
    // the store then stays in memory only.
    static bool Open(const std::filesystem::path& file);
    // Saves, closes the file and empties the in-memory copy. Without an open file, just empties it.
    static void Close();
    static bool IsOpen();
    // The file currently open, empty when none.
    static std::filesystem::path OpenFile();

    // $XDG_DATA_HOME/lexmora when XDG_DATA_HOME is an absolute path, else ~/.local/share/lexmora.
    static std::filesystem::path DefaultDataFolder();
};

}  // namespace engine
