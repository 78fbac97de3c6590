#pragma once
// Whether the device has a network to reach a destination with. Like a phone's
// reachability flag it says only that a way out exists (an interface that is up, not
// the loopback, with an address), not that a server answers. A loopback destination is
// always reachable. Tests may simulate a device with or without a network.
#include <optional>
#include <string>

namespace engine {

class Reachability {
public:
    // url: the destination ("" for any); its host decides whether the loopback counts.
    static bool HasNetwork(const std::string& url = "");
    static void Simulate(std::optional<bool> reachable);
    static void Reset();
};

}  // namespace engine
