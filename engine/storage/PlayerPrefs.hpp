#pragma once
// The key-value preferences store, kept in SQLite. Reads and writes act on memory at
// once; Save writes the whole state in one transaction, so a process killed at any
// moment leaves the file with the state of the last completed Save.
//
// The file is, first match wins: the path given to SetStorePath, the setting
// "prefsPath" (NOCTHAR_PREFS_PATH), or <data dir>/nocthar/prefs.sqlite. The setting must
// be a text holding an absolute path to a file; anything else is reported and the
// preferences live in memory only. It opens on first use; a file that cannot be opened
// or is damaged is reported once and the preferences then live in memory only. The
// file is kept private to the user (mode 0600) at every open and save.
#include <string>

namespace engine {

class PlayerPrefs {
public:
    // A key stored with another type reads as the default.
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");

    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);

    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // Writes the state to the file; false when it could not (the state stays in memory).
    static bool Save();

    // Where the store lives; takes effect at the next open (tests call it before use).
    static void SetStorePath(const std::string& path);
    // The file in use, or the one the next open will use.
    static std::string StorePath();
    // Whether the preferences are backed by a file (false after a failed open).
    static bool IsPersistent();

    // Closes the file without saving and forgets everything (fresh-process state).
    static void Reset();
};

}  // namespace engine
