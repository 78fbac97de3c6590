/*
 * Decides whether a network is there in a fixed order: a simulated answer if one is set, then yes
 * for a loopback URL, then a scan of the machine's interfaces.
 */
#include "engine/net/Reachability.hpp"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include "engine/net/HttpRequest.hpp"

namespace engine {
namespace {
std::optional<bool>& Simulated() {
    static std::optional<bool> simulated;
    return simulated;
}

bool HasOutsideInterface() {
    ifaddrs* list = nullptr;
    // Failing to list the interfaces counts as having no network.
    if (getifaddrs(&list) != 0) return false;
    bool found = false;
    for (const ifaddrs* i = list; i && !found; i = i->ifa_next) {
        // An entry can come without an address, so the null test must precede the read of its
        // family.
        if (!i->ifa_addr || (i->ifa_flags & IFF_LOOPBACK) || !(i->ifa_flags & IFF_UP) || !(i->ifa_flags & IFF_RUNNING))
            continue;
        const int family = i->ifa_addr->sa_family;
        found = family == AF_INET || family == AF_INET6;
    }
    freeifaddrs(list);
    return found;
}
}  // namespace

bool Reachability::HasNetwork(const std::string& url) {
    // Comes first, so a simulated false holds even for a loopback URL.
    if (Simulated()) return *Simulated();
    if (!url.empty() && HttpRequest::IsLoopbackUrl(url)) return true;
    return HasOutsideInterface();
}

void Reachability::Simulate(std::optional<bool> reachable) { Simulated() = reachable; }
void Reachability::Reset() { Simulated().reset(); }

}  // namespace engine
