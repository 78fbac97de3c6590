#pragma once
// The game's settings: deployment data and per-install secrets, never in the source.
// Each key is looked up, first match wins, in
//   1. the environment: NOCTHAR_ + the key in upper snake case ("payloadKey" ->
//      NOCTHAR_PAYLOAD_KEY); an empty variable counts as unset;
//   2. the user file, <config dir>/nocthar/settings.json (see UserDirs);
//   3. the defaults file, content/settings.json.
// Both files are flat JSON objects. Values are never logged: they include secrets.
// Only a file that is not there counts as absent: one that is there but cannot be read
// (no permission, not a regular file, not a JSON object) is reported, its settings are
// not used, and it is never written over. Files are opened without blocking.
#include <optional>
#include <string>

namespace engine {

class Config {
public:
    static bool Has(const std::string& key);
    // A text value as written; a number as its JSON text.
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    // The value when it is a text (every environment value is); nullopt when the key is
    // unset or holds a number, a boolean, a list or an object.
    static std::optional<std::string> GetText(const std::string& key);
    // Numbers, or texts that are wholly a number; anything else gives the default.
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static int GetInt(const std::string& key, int defaultValue = 0);

    // Writes key into the user file (temp file + rename, mode 0600), keeping its other
    // keys. False, with the file untouched, when the file exists but cannot be read as a
    // JSON object or cannot be replaced.
    static bool SetUserValue(const std::string& key, const std::string& value);

    // "payloadKey" -> "NOCTHAR_PAYLOAD_KEY".
    static std::string EnvironmentName(const std::string& key);

    // Tests point Config at their own files; "" restores the standard place.
    static void SetDefaultsPath(const std::string& path);
    static void SetUserPath(const std::string& path);
    static std::string DefaultsPath();
    static std::string UserPath();

    // Forgets the cached files and the paths set above (fresh-process state).
    static void Reset();
};

}  // namespace engine
