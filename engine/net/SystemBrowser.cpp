/*
 * Checks a link and passes it to a launcher: a custom one if set, otherwise xdg-open, or nothing
 * in a headless run. The check sits in Open, ahead of both launchers. Application's reset hook
 * drops the custom launcher.
 */
#include "engine/net/SystemBrowser.hpp"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"

namespace engine {
namespace {
SystemBrowser::Launcher& CustomLauncher() {
    static SystemBrowser::Launcher launcher;
    return launcher;
}

// The prefix must be given in lower case, because only the text is folded. The cast matters:
// tolower is undefined for negative char values.
bool StartsWithNoCase(const std::string& text, const char* prefix) {
    const size_t n = std::strlen(prefix);
    if (text.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

// The constant exists for its initialiser, which registers the hook during static initialisation.
[[maybe_unused]] const bool resetHookAdded = (Application::AddResetHook(&SystemBrowser::Reset), true);
}  // namespace

bool SystemBrowser::IsAllowed(const std::string& url) {
    size_t rest = 0;
    if (StartsWithNoCase(url, "https://")) rest = 8;
    else if (StartsWithNoCase(url, "http://")) rest = 7;
    else return false;
    if (url.size() <= rest || url[rest] == '/') return false;
    for (const char c : url) {
        // Unsigned, so that bytes from 0x80 up, as in UTF-8 text, do not turn negative and count
        // as control characters.
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F) return false;
    }
    return true;
}

bool SystemBrowser::Open(const std::string& url) {
    if (!IsAllowed(url)) {
        Log::Warning(REFUSED);
        return false;
    }
    if (const Launcher& custom = CustomLauncher()) return custom(url);
    if (Application::IsHeadless()) {
        Log::Info("No browser in a headless run; link not opened: " + url);
        return false;
    }
    return LaunchSystemOpener(url);
}

bool SystemBrowser::LaunchSystemOpener(const std::string& url) {
    // Everything the children need is made before the fork.
    const char* const argv[] = {"xdg-open", url.c_str(), nullptr};
    const pid_t child = fork();
    if (child < 0) {
        Log::Error(std::string("Could not start the browser: ") + std::strerror(errno));
        return false;
    }
    if (child == 0) {
        // The child forks the opener and leaves at once, so the opener is never left
        // to this process to reap.
        const pid_t opener = fork();
        if (opener == 0) {
            execvp(argv[0], const_cast<char* const*>(argv));
            // Reached only when execvp fails. _exit skips the exit handlers and buffer flushing
            // that belong to the original process.
            _exit(127);
        }
        _exit(opener < 0 ? 1 : 0);
    }
    int status = 0;
    // The middle child exits at once, so this wait is short; it is repeated when a signal
    // interrupts it.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // This is the middle child's status: 0 says the second fork worked, not that xdg-open ran.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        Log::Error("Could not start the browser");
        return false;
    }
    return true;
}

void SystemBrowser::SetLauncher(Launcher launcher) { CustomLauncher() = std::move(launcher); }

void SystemBrowser::Reset() { CustomLauncher() = nullptr; }

}  // namespace engine
