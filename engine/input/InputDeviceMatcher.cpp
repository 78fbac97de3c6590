#include "engine/input/InputDeviceMatcher.hpp"

#include <regex>

namespace engine {

InputDeviceMatcher InputDeviceMatcher::WithInterface(std::string pattern) const {
    InputDeviceMatcher m = *this;
    m.patterns_.emplace_back(Field::Interface, std::move(pattern));
    return m;
}

InputDeviceMatcher InputDeviceMatcher::WithProduct(std::string pattern) const {
    InputDeviceMatcher m = *this;
    m.patterns_.emplace_back(Field::Product, std::move(pattern));
    return m;
}

InputDeviceMatcher InputDeviceMatcher::WithManufacturer(std::string pattern) const {
    InputDeviceMatcher m = *this;
    m.patterns_.emplace_back(Field::Manufacturer, std::move(pattern));
    return m;
}

InputDeviceMatcher InputDeviceMatcher::WithCapability(std::string name, int64_t value) const {
    InputDeviceMatcher m = *this;
    m.capabilities_.emplace_back(std::move(name), value);
    return m;
}

int InputDeviceMatcher::MatchScore(const InputDeviceDescription& d) const {
    if (Empty()) return 0;
    int score = 0;
    for (const auto& [field, pattern] : patterns_) {
        const std::string& text = field == Field::Interface ? d.interfaceName
                                  : field == Field::Product ? d.product
                                                            : d.manufacturer;
        // A malformed pattern matches nothing rather than throwing out of device setup.
        try {
            const std::regex re(pattern, std::regex::ECMAScript | std::regex::icase);
            if (!std::regex_search(text, re)) return 0;
        } catch (const std::regex_error&) {
            return 0;
        }
        ++score;
    }
    for (const auto& [name, value] : capabilities_) {
        auto it = d.capabilities.find(name);
        if (it == d.capabilities.end() || it->second != value) return 0;
        ++score;
    }
    return score;
}

}  // namespace engine
