#pragma once
// Opens web addresses in the system browser through the engine, which lets only http
// and https addresses out. An empty address is logged ("URL is null or empty!") and
// opens nothing.
#include <string>

namespace Nocthar {

class LinkOpener {
public:
    LinkOpener() = delete;

    static constexpr const char* EMPTY_WARNING = "URL is null or empty!";

    static void OpenLinkInCurrentTab(const std::string& url);
    // The system browser has no tabs of ours to choose from: the same as above.
    static void OpenLinkInNewTab(const std::string& url);
};

}  // namespace Nocthar
