#include "engine/storage/PlayerPrefs.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <map>
#include <memory>
#include <variant>

#include <sqlite3.h>

#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/storage/Config.hpp"
#include "engine/storage/UserDirs.hpp"

namespace engine {
namespace {

// Type tags in the file's "type" column.
constexpr int TYPE_INT = 0;
constexpr int TYPE_FLOAT = 1;
constexpr int TYPE_STRING = 2;

using Value = std::variant<int, float, std::string>;

struct DbClose {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalize {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Db = std::unique_ptr<sqlite3, DbClose>;
using Statement = std::unique_ptr<sqlite3_stmt, StmtFinalize>;

Statement Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) {
        sqlite3_finalize(s);
        return nullptr;
    }
    return Statement(s);
}

// Runs a fixed statement (no outside input) to completion.
bool Exec(sqlite3* db, const char* sql) {
    Statement s = Prepare(db, sql);
    if (!s) return false;
    int rc;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
    }
    return rc == SQLITE_DONE;
}

struct PrefsState {
    std::string explicitPath;
    std::string openPath;
    bool opened = false;
    bool dirty = false;
    Db db;  // null when memory-only
    std::map<std::string, Value> values;
};

PrefsState& S() {
    static PrefsState s;
    return s;
}

constexpr const char* PATH_SETTING = "prefsPath";

// A place the store can persist at: an absolute path naming a file. ":memory:", SQLite
// URIs ("file:..."), relative paths (which follow the working folder) and folders
// would leave the preferences in memory or somewhere unexpected.
bool IsStoreFilePath(const std::string& path) {
    return path.size() > 1 && path.front() == '/' && path.back() != '/' && path.find('\0') == std::string::npos;
}

// The path to open; empty when the setting names no usable place.
std::string ResolvePath() {
    const auto& s = S();
    if (!s.explicitPath.empty()) return s.explicitPath;
    if (Config::Has(PATH_SETTING)) {
        const auto configured = Config::GetText(PATH_SETTING);
        if (configured && configured->empty()) return UserDirs::DataDir() + "/prefs.sqlite";
        return configured && IsStoreFilePath(*configured) ? *configured : std::string();
    }
    return UserDirs::DataDir() + "/prefs.sqlite";
}

// The store holds session data: private to the user whatever mode the file had.
bool KeepPrivate(const std::string& path) { return ::chmod(path.c_str(), 0600) == 0; }

bool LoadRows(sqlite3* db, std::map<std::string, Value>& out) {
    Statement s = Prepare(db, "SELECT key, type, value FROM prefs");
    if (!s) return false;
    int rc;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
        if (sqlite3_column_type(s.get(), 0) != SQLITE_TEXT) continue;
        const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
        std::string key(k, static_cast<size_t>(sqlite3_column_bytes(s.get(), 0)));
        const int type = sqlite3_column_int(s.get(), 1);
        const int storage = sqlite3_column_type(s.get(), 2);
        if (type == TYPE_INT && storage == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(s.get(), 2);
            if (v >= INT_MIN && v <= INT_MAX) out[key] = static_cast<int>(v);
        } else if (type == TYPE_FLOAT && storage == SQLITE_FLOAT) {
            out[key] = static_cast<float>(sqlite3_column_double(s.get(), 2));
        } else if (type == TYPE_FLOAT && storage == SQLITE_NULL) {
            out[key] = std::nanf("");  // SQLite keeps NaN as NULL
        } else if (type == TYPE_STRING && storage == SQLITE_TEXT) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 2));
            out[key] = std::string(t, static_cast<size_t>(sqlite3_column_bytes(s.get(), 2)));
        }
        // Anything else was not written by us: left out.
    }
    return rc == SQLITE_DONE;
}

// Opens the file and reads it; on failure returns the reason and leaves db null.
Db OpenStore(const std::string& path, std::map<std::string, Value>& values, std::string& reason) {
    if (!UserDirs::MakeDirs(UserDirs::ParentOf(path))) {
        reason = "cannot create its folder";
        return nullptr;
    }
    // The store holds session data: created private to the user, and an existing file
    // made private too. SQLite gives its journal the same mode.
    if (const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0600); fd >= 0) ::close(fd);
    KeepPrivate(path);

    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Db db(raw);
    if (rc != SQLITE_OK) {
        reason = raw ? sqlite3_errmsg(raw) : "out of memory";
        return nullptr;
    }
    sqlite3_busy_timeout(db.get(), 2000);
    // A rollback journal with full syncs: a commit is atomic against a kill at any
    // point and durable against power loss; a hot journal left by a kill is rolled
    // back on the next open.
    std::map<std::string, Value> loaded;
    const bool ok = Exec(db.get(), "PRAGMA journal_mode=DELETE") && Exec(db.get(), "PRAGMA synchronous=FULL") &&
                    [&] {
                        Statement check = Prepare(db.get(), "PRAGMA quick_check");
                        if (!check || sqlite3_step(check.get()) != SQLITE_ROW) return false;
                        const auto* r = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
                        return r && std::string(r) == "ok";
                    }() &&
                    Exec(db.get(),
                         "CREATE TABLE IF NOT EXISTS prefs ("
                         "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)") &&
                    LoadRows(db.get(), loaded);
    if (!ok) {
        reason = sqlite3_errmsg(db.get());
        if (reason == "not an error") reason = "the file is damaged";
        return nullptr;
    }
    values = std::move(loaded);
    return db;
}

PrefsState& Open() {
    auto& s = S();
    if (s.opened) return s;
    s.opened = true;
    s.openPath = ResolvePath();
    if (s.openPath.empty()) {
        // The value is not echoed: a setting is not the log's to repeat.
        Log::Error(std::string("PlayerPrefs: the setting ") + PATH_SETTING + " (" + Config::EnvironmentName(PATH_SETTING) +
                   ") must be an absolute path to a file; preferences are kept in memory only");
        return s;
    }
    std::string reason;
    s.db = OpenStore(s.openPath, s.values, reason);
    if (!s.db) {
        Log::Error("PlayerPrefs: cannot open the store at " + s.openPath + " (" + reason +
                   "); preferences are kept in memory only");
    }
    return s;
}

template <class T>
T Get(const std::string& key, const T& defaultValue) {
    auto& values = Open().values;
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return defaultValue;
}

void Set(const std::string& key, Value value) {
    auto& s = Open();
    s.values[key] = std::move(value);
    s.dirty = true;
}

bool BindValue(sqlite3_stmt* st, const Value& v) {
    if (const int* i = std::get_if<int>(&v)) {
        return sqlite3_bind_int(st, 2, TYPE_INT) == SQLITE_OK && sqlite3_bind_int(st, 3, *i) == SQLITE_OK;
    }
    if (const float* f = std::get_if<float>(&v)) {
        return sqlite3_bind_int(st, 2, TYPE_FLOAT) == SQLITE_OK &&
               sqlite3_bind_double(st, 3, static_cast<double>(*f)) == SQLITE_OK;
    }
    const auto& text = std::get<std::string>(v);
    return sqlite3_bind_int(st, 2, TYPE_STRING) == SQLITE_OK &&
           sqlite3_bind_text64(st, 3, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) == SQLITE_OK;
}

bool WriteAll(sqlite3* db, const std::map<std::string, Value>& values) {
    if (!Exec(db, "BEGIN IMMEDIATE")) return false;
    bool ok = Exec(db, "DELETE FROM prefs");
    Statement insert = ok ? Prepare(db, "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3)") : nullptr;
    ok = ok && insert;
    for (auto it = values.begin(); ok && it != values.end(); ++it) {
        ok = sqlite3_bind_text64(insert.get(), 1, it->first.data(), it->first.size(), SQLITE_TRANSIENT,
                                 SQLITE_UTF8) == SQLITE_OK &&
             BindValue(insert.get(), it->second) && sqlite3_step(insert.get()) == SQLITE_DONE;
        sqlite3_reset(insert.get());
        sqlite3_clear_bindings(insert.get());
    }
    insert.reset();
    if (ok) ok = Exec(db, "COMMIT");
    if (!ok) {
        const std::string reason = sqlite3_errmsg(db);
        if (!sqlite3_get_autocommit(db)) Exec(db, "ROLLBACK");
        Log::Error("PlayerPrefs: saving failed (" + reason + ")");
    }
    return ok;
}

struct PlayerPrefsModule : EngineModule {
    PlayerPrefsModule() { Application::AddModule(this, 910); }
    void Reset() override { PlayerPrefs::Reset(); }
};
PlayerPrefsModule playerPrefsModule;
}  // namespace

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) { return Get<int>(key, defaultValue); }
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) { return Get<float>(key, defaultValue); }
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Get<std::string>(key, defaultValue);
}

void PlayerPrefs::SetInt(const std::string& key, int value) { Set(key, value); }
void PlayerPrefs::SetFloat(const std::string& key, float value) { Set(key, value); }
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Set(key, value); }

bool PlayerPrefs::HasKey(const std::string& key) { return Open().values.count(key) > 0; }

void PlayerPrefs::DeleteKey(const std::string& key) {
    auto& s = Open();
    if (s.values.erase(key) > 0) s.dirty = true;
}

void PlayerPrefs::DeleteAll() {
    auto& s = Open();
    if (!s.values.empty()) s.dirty = true;
    s.values.clear();
}

bool PlayerPrefs::Save() {
    auto& s = Open();
    if (!s.db) return false;
    // Someone may have opened the file up since it was opened.
    KeepPrivate(s.openPath);
    if (!s.dirty) return true;
    if (!WriteAll(s.db.get(), s.values)) return false;
    s.dirty = false;
    return true;
}

void PlayerPrefs::SetStorePath(const std::string& path) {
    auto& s = S();
    // A new place means a new store: what the old one held in memory is not carried over.
    std::string keep = path;
    Reset();
    s.explicitPath = std::move(keep);
}

std::string PlayerPrefs::StorePath() {
    const auto& s = S();
    return s.opened ? s.openPath : ResolvePath();
}

bool PlayerPrefs::IsPersistent() { return Open().db != nullptr; }

void PlayerPrefs::Reset() { S() = PrefsState{}; }

}  // namespace engine
