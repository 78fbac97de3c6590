/*
 * Holds the render modes by name for the whole process. Registering stores an effect under its
 * name and raises the generation, which tells holders of a looked-up effect to look again.
 */
#include "engine/render/MaterialModes.hpp"

#include <map>
#include <vector>

namespace engine {
namespace {
struct Registry {
    std::map<std::string, std::unique_ptr<MaterialEffect>, std::less<>> modes;
    // Replaced effects stay alive: a draw may hold one.
    std::vector<std::unique_ptr<MaterialEffect>> retired;
    uint64_t generation = 1;
};
// Built on first use, so static initialisers in other source files can register in whatever order
// they run.
Registry& R() {
    static Registry r;
    return r;
}
}  // namespace

bool MaterialModes::Register(std::string name, std::unique_ptr<MaterialEffect> effect) {
    auto& r = R();
    auto& slot = r.modes[std::move(name)];
    if (slot) r.retired.push_back(std::move(slot));
    slot = std::move(effect);
    ++r.generation;
    return true;
}

bool MaterialModes::IsKnown(std::string_view name) { return name == NORMAL || R().modes.count(name) != 0; }

const MaterialEffect* MaterialModes::Find(std::string_view name) {
    auto& m = R().modes;
    auto it = m.find(name);
    return it == m.end() ? nullptr : it->second.get();
}

uint64_t MaterialModes::Generation() { return R().generation; }

}  // namespace engine
