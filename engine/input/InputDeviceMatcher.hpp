#pragma once
// Decides whether a layout serves a device: the interface and product are matched as
// regular expressions (POSIX extended, case-insensitive, anywhere in the text),
// capabilities by value.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/InputDevice.hpp"

namespace engine {

class InputDeviceMatcher {
public:
    InputDeviceMatcher WithInterface(std::string pattern) const;
    InputDeviceMatcher WithProduct(std::string pattern) const;
    InputDeviceMatcher WithManufacturer(std::string pattern) const;
    InputDeviceMatcher WithCapability(std::string name, int64_t value) const;

    bool Empty() const { return patterns_.empty() && capabilities_.empty(); }
    // The number of criteria that hold, or 0 when any one fails.
    int MatchScore(const InputDeviceDescription& description) const;
    bool Matches(const InputDeviceDescription& description) const { return MatchScore(description) > 0; }

private:
    enum class Field { Interface, Product, Manufacturer };
    std::vector<std::pair<Field, std::string>> patterns_;
    std::vector<std::pair<std::string, int64_t>> capabilities_;
};

}  // namespace engine
