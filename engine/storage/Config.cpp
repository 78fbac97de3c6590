#include "engine/storage/Config.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/JsonChecks.hpp"
#include "engine/core/Log.hpp"
#include "engine/storage/UserDirs.hpp"

namespace engine {
namespace {
using nlohmann::json;

// A file read once per process (or per Reset).
struct CachedFile {
    bool loaded = false;
    bool exists = false;
    bool valid = false;  // exists and holds a JSON object
    json values = json::object();
};

struct ConfigState {
    std::string defaultsPath;
    std::string userPath;
    CachedFile defaults;
    CachedFile user;
};

ConfigState& S() {
    static ConfigState s;
    return s;
}

// Settings are a flat object; anything nested this deep is not one, and is refused
// before code that copies or prints values recurses through it.
constexpr size_t MAX_SETTINGS_DEPTH = 32;

// The whole of a regular file, or the errno of why not. The file is opened without
// blocking and must be a regular file: a FIFO or a device at a settings path would
// otherwise hold the process for ever.
std::optional<std::string> ReadRegularFile(const std::string& path, int& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = errno;
        return std::nullopt;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        return std::nullopt;
    }
    std::string data;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = errno;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        data.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return data;
}

// Reads a flat JSON object. Only a file that is not there counts as absent: one that
// is there but cannot be read counts as present and broken, so that nothing is ever
// written over it. The parser's message is not logged: it quotes the text around the
// error, which may be a secret.
CachedFile ReadFile(const std::string& path, bool reportMissing) {
    CachedFile f;
    f.loaded = true;
    int error = 0;
    const auto text = ReadRegularFile(path, error);
    if (!text) {
        if (error == ENOENT) {
            if (reportMissing) Log::Error("Config: cannot read settings file " + path);
            return f;
        }
        f.exists = true;
        Log::Error("Config: cannot read settings file " + path + " (" +
                   (error == EINVAL ? std::string("not a regular file") : std::strerror(error)) +
                   "); it is left as it is and its settings are not used");
        return f;
    }
    f.exists = true;
    json j = json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !JsonDepthAtMost(j, MAX_SETTINGS_DEPTH)) {
        Log::Error("Config: settings file " + path + " is not a JSON object; it is ignored");
        return f;
    }
    f.valid = true;
    f.values = std::move(j);
    return f;
}

CachedFile& Defaults() {
    auto& s = S();
    if (!s.defaults.loaded) s.defaults = ReadFile(Config::DefaultsPath(), true);
    return s.defaults;
}

CachedFile& User() {
    auto& s = S();
    if (!s.user.loaded) s.user = ReadFile(Config::UserPath(), false);
    return s.user;
}

void AppendEnvironmentName(const std::string& key, std::string& out);

// The raw value of a key, as JSON (the environment gives a text). The variable's name
// is built in a buffer kept for the next lookup: settings read in play (a run's report
// key) cost no allocation when they are unset.
std::optional<json> Lookup(const std::string& key) {
    thread_local std::string env;
    env.clear();
    AppendEnvironmentName(key, env);
    if (const char* v = std::getenv(env.c_str()); v && *v) return json(std::string(v));
    for (CachedFile* f : {&User(), &Defaults()}) {
        auto it = f->values.find(key);
        if (it != f->values.end() && !it->is_null()) return *it;
    }
    return std::nullopt;
}

std::optional<double> ParseNumber(const std::string& text) {
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(text.c_str(), &end);
    if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<double> NumberOf(const json& v) {
    if (v.is_number()) return v.get<double>();
    if (v.is_string()) return ParseNumber(v.get<std::string>());
    return std::nullopt;
}

bool WriteAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Replaces path with data: a private temp file beside it, flushed, then renamed over
// it, so a reader sees the old file or the new one, never a half-written one.
bool ReplaceFile(const std::string& path, const std::string& data) {
    const std::string dir = UserDirs::ParentOf(path);
    if (!UserDirs::MakeDirs(dir)) return false;
    std::string tmpl = path + ".XXXXXX";
    const int fd = mkstemp(tmpl.data());  // created with mode 0600
    if (fd < 0) return false;
    bool ok = fchmod(fd, 0600) == 0 && WriteAll(fd, data) && fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = std::rename(tmpl.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(tmpl.c_str());
        return false;
    }
    // Make the rename itself durable.
    const int dirFd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0) {
        fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

struct ConfigModule : EngineModule {
    ConfigModule() { Application::AddModule(this, ModuleSlot::Config); }
    void Reset() override { Config::Reset(); }
};
ConfigModule configModule;
}  // namespace

namespace {
void AppendEnvironmentName(const std::string& key, std::string& out) {
    // The prefix is the application's name in capitals: "NOCTHAR_".
    for (const char* c = Application::Name(); *c; ++c) out += static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    out += '_';
    for (size_t i = 0; i < key.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(key[i]);
        if (std::isupper(c) && i > 0) {
            const unsigned char prev = static_cast<unsigned char>(key[i - 1]);
            const bool afterLower = std::islower(prev) || std::isdigit(prev);
            const bool endsAcronym = std::isupper(prev) && i + 1 < key.size() &&
                                     std::islower(static_cast<unsigned char>(key[i + 1]));
            if (afterLower || endsAcronym) out += '_';
        }
        out += std::isalnum(c) ? static_cast<char>(std::toupper(c)) : '_';
    }
}
}  // namespace

std::string Config::EnvironmentName(const std::string& key) {
    std::string out;
    AppendEnvironmentName(key, out);
    return out;
}

bool Config::Has(const std::string& key) { return Lookup(key).has_value(); }

std::string Config::GetString(const std::string& key, const std::string& defaultValue) {
    const auto v = Lookup(key);
    if (!v) return defaultValue;
    if (v->is_string()) return v->get<std::string>();
    if (v->is_number() || v->is_boolean()) return v->dump();
    return defaultValue;
}

std::optional<std::string> Config::GetText(const std::string& key) {
    const auto v = Lookup(key);
    if (!v || !v->is_string()) return std::nullopt;
    return v->get<std::string>();
}

float Config::GetFloat(const std::string& key, float defaultValue) {
    const auto v = Lookup(key);
    if (!v) return defaultValue;
    const auto n = NumberOf(*v);
    if (!n || std::fabs(*n) > std::numeric_limits<float>::max()) return defaultValue;
    return static_cast<float>(*n);
}

int Config::GetInt(const std::string& key, int defaultValue) {
    const auto v = Lookup(key);
    if (!v) return defaultValue;
    const auto n = NumberOf(*v);
    if (!n || *n != std::trunc(*n) || *n < std::numeric_limits<int>::min() ||
        *n > std::numeric_limits<int>::max())
        return defaultValue;
    return static_cast<int>(*n);
}

bool Config::SetUserValue(const std::string& key, const std::string& value) {
    const std::string path = UserPath();
    // Read afresh: another process may have written the file since it was cached.
    CachedFile current = ReadFile(path, false);
    if (current.exists && !current.valid) {
        Log::Error("Config: not writing " + path + ": the file there could not be read as a JSON object");
        return false;
    }
    current.values[key] = value;
    if (!ReplaceFile(path, current.values.dump(2) + "\n")) {
        Log::Error("Config: cannot write settings file " + path + ": " + std::strerror(errno));
        return false;
    }
    current.exists = current.valid = true;
    S().user = std::move(current);
    return true;
}

void Config::SetDefaultsPath(const std::string& path) {
    S().defaultsPath = path;
    S().defaults = CachedFile{};
}

void Config::SetUserPath(const std::string& path) {
    S().userPath = path;
    S().user = CachedFile{};
}

std::string Config::DefaultsPath() {
    const auto& s = S();
    return s.defaultsPath.empty() ? AssetDatabase::ContentRoot() + "/settings.json" : s.defaultsPath;
}

std::string Config::UserPath() {
    const auto& s = S();
    return s.userPath.empty() ? UserDirs::ConfigDir() + "/settings.json" : s.userPath;
}

void Config::Reset() { S() = ConfigState{}; }

}  // namespace engine
