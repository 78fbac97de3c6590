#pragma once
// Hands a web address to the system browser. Only http and https addresses go out,
// and only ones without spaces or control characters; anything else is refused and
// logged. The address reaches the opener (xdg-open) as one argument of its own: no
// shell ever reads it, so no part of it can become a command.
//
// Tests (and a headless run, which has no browser to show) put a launcher of their own
// in place of the system's.
#include <functional>
#include <string>

namespace engine {

class SystemBrowser {
public:
    using Launcher = std::function<bool(const std::string& url)>;
    static constexpr const char* REFUSED = "Refused to open a link that is not an http or https address";

    // True when the address was handed over.
    static bool Open(const std::string& url);
    // Whether Open would hand the address over: http:// or https:// (any case) with a
    // host, and no space or control character anywhere.
    static bool IsAllowed(const std::string& url);
    // Replaces the launcher (an empty one restores the system's).
    static void SetLauncher(Launcher launcher);
    static void Reset();

    // The system's launcher: xdg-open with the address as its one argument, started
    // without waiting for it (a window run uses it; tests call it with a stand-in
    // xdg-open on the PATH).
    static bool LaunchSystemOpener(const std::string& url);
};

}  // namespace engine
