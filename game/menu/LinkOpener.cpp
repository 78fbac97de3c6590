/*
 * Sends an address to the system browser; both methods share one path, so an empty address is
 * stopped for either.
 */
#include "game/menu/LinkOpener.hpp"

#include "engine/core/Log.hpp"
#include "engine/net/SystemBrowser.hpp"

namespace Nocthar {

void LinkOpener::OpenLinkInCurrentTab(const std::string& url) {
    if (url.empty()) {
        engine::Log::Warning(EMPTY_WARNING);
        return;
    }
    engine::SystemBrowser::Open(url);
}

void LinkOpener::OpenLinkInNewTab(const std::string& url) { OpenLinkInCurrentTab(url); }

}  // namespace Nocthar
