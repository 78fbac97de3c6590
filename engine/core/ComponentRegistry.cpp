/*
 * Keeps one map from name to factory, filled through Add and read by Create, which gives null for
 * an unknown name.
 */
#include "engine/core/ComponentRegistry.hpp"

#include <map>

#include "engine/core/Component.hpp"
#include "engine/core/Transform.hpp"

namespace engine {
namespace {
// Built on first use, so static initialisers in other files can register in any order.
std::map<std::string, ComponentRegistry::Factory>& Registry() {
    static std::map<std::string, ComponentRegistry::Factory> r;
    return r;
}
}  // namespace

bool ComponentRegistry::Add(const std::string& name, Factory factory) {
    // A repeated name replaces the earlier factory.
    Registry()[name] = std::move(factory);
    return true;
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& name) {
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : it->second();
}

bool ComponentRegistry::Has(const std::string& name) { return Registry().count(name) > 0; }

}  // namespace engine
