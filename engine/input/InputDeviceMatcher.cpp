/*
 * Collects criteria for a device and scores a description against them. Each With method returns
 * an extended copy, so calls can be chained from a common base, and MatchScore counts the criteria
 * only if all of them hold. An empty matcher scores 0 and so matches no device.
 */
#include "engine/input/InputDeviceMatcher.hpp"

#include <regex.h>

#include <memory>

namespace engine {
namespace {

// POSIX extended expressions, case-insensitive, found anywhere in the text. A malformed
// pattern matches nothing.
bool Search(const std::string& pattern, const std::string& text) {
    regex_t re;
    if (regcomp(&re, pattern.c_str(), REG_EXTENDED | REG_ICASE | REG_NOSUB) != 0) return false;
    // Frees the compiled pattern on return. It is set up after the failure check because a failed
    // compile leaves nothing to free.
    std::unique_ptr<regex_t, void (*)(regex_t*)> guard(&re, regfree);
    return regexec(&re, text.c_str(), 0, nullptr, 0) == 0;
}

}  // namespace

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

// Criteria add up rather than replace each other: asking for two different values of one name can
// never match.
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
        // One failed criterion discards the points gathered so far. A matcher with a product and
        // two capabilities scores 3 or 0, never 1 or 2.
        if (!Search(pattern, text)) return 0;
        ++score;
    }
    for (const auto& [name, value] : capabilities_) {
        auto it = d.capabilities.find(name);
        // A capability the device does not report counts as a failure, even when the wanted value
        // is 0.
        if (it == d.capabilities.end() || it->second != value) return 0;
        ++score;
    }
    return score;
}

}  // namespace engine
