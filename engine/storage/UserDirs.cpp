/*
 * Works out the per-user folders from the environment afresh on each call without creating them;
 * MakeDirs does the creating, and ParentOf cuts a file path down to a folder it can take.
 */
#include "engine/storage/UserDirs.hpp"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "engine/core/Application.hpp"

namespace engine {
namespace {

std::string Home() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    // With HOME unset or empty, the password database entry of the real user id answers.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return ".";
}

std::string Base(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    if (value && value[0] == '/') return value;
    return Home() + "/" + fallback;
}
}  // namespace

std::string UserDirs::DataDir() { return Base("XDG_DATA_HOME", ".local/share") + "/" + Application::Name(); }
std::string UserDirs::ConfigDir() { return Base("XDG_CONFIG_HOME", ".config") + "/" + Application::Name(); }

bool UserDirs::MakeDirs(const std::string& path) {
    if (path.empty()) return true;
    std::string partial;
    size_t pos = 0;
    while (pos != std::string::npos) {
        // Searching from pos + 1 steps over a leading slash: "/a/b" makes "/a", then "/a/b".
        pos = path.find('/', pos + 1);
        partial = path.substr(0, pos);
        if (partial.empty()) continue;
        if (mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    // EEXIST is also reported for a plain file, so this last check decides whether path is a
    // folder.
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string UserDirs::ParentOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return "";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace engine
