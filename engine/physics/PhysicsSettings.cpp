/*
 * Holds a name and a collision mask for each layer and fills them from JSON. Load reads and parses
 * a file under the content root, checks its type and passes it to Read, which gathers errors in
 * the shared context. Read takes the names before the masks, because mask rows are looked up by
 * the names just read, and builds a separate object that replaces this one only when no error was
 * added.
 */
#include "engine/physics/PhysicsSettings.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/assets/AssetDatabase.hpp"
#include "engine/core/Log.hpp"

namespace engine {

PhysicsSettings::PhysicsSettings() {
    names_[0] = "Default";
    masks_.fill(0xFFFFFFFFu);
}

void PhysicsSettings::SetLayerName(int layer, std::string name) {
    // An index outside 0-31 is ignored here, whereas the LayerName getter wraps it with & 31.
    if (layer >= 0 && layer < LAYER_COUNT) names_[static_cast<size_t>(layer)] = std::move(name);
}

void PhysicsSettings::SetCollisionMask(int layer, uint32_t mask) {
    if (layer >= 0 && layer < LAYER_COUNT) masks_[static_cast<size_t>(layer)] = mask;
}

bool PhysicsSettings::Collides(int a, int b) const {
    if (a < 0 || a >= LAYER_COUNT || b < 0 || b >= LAYER_COUNT) return false;
    // With layer 7's mask at 0xC0 (bits 6 and 7), layer 0 does not collide with it even if its own
    // mask is full: 0xC0 >> 0 has a clear low bit.
    return ((masks_[static_cast<size_t>(a)] >> b) & 1u) && ((masks_[static_cast<size_t>(b)] >> a) & 1u);
}

bool PhysicsSettings::Read(const nlohmann::json& doc, AssetLoadContext& ctx) {
    if (!doc.is_object()) {
        ctx.Fail("", "expected an object");
        return false;
    }
    // The context may already hold errors from the caller, so only those added from here on count
    // as failure.
    const size_t errorsBefore = ctx.Errors().size();
    PhysicsSettings next;
    if (auto it = doc.find("layerNames"); it != doc.end()) {
        if (!it->is_array() || it->size() > LAYER_COUNT) {
            ctx.Fail("layerNames", "expected a list of at most 32 names");
        } else {
            // A given list replaces the default name too: an empty list leaves layer 0 unnamed.
            next.names_[0].clear();
            for (size_t i = 0; i < it->size(); ++i) {
                const auto& n = (*it)[i];
                const std::string field = "layerNames[" + std::to_string(i) + "]";
                if (!n.is_string()) {
                    ctx.Fail(field, "expected a string");
                    continue;
                }
                const std::string name = n.get<std::string>();
                // Empty names may repeat, since they mark unnamed layers and layerOf never matches
                // them.
                for (size_t j = 0; j < i && !name.empty(); ++j)
                    if (next.names_[j] == name) ctx.Fail(field, "layer name \"" + name + "\" is used twice");
                next.names_[i] = name;
            }
        }
    }
    // Gives -1 for an unknown or empty name, a number outside 0-31 or one with a fraction.
    auto layerOf = [&](const nlohmann::json& v) -> int {
        if (v.is_number_integer()) {
            const int64_t n = v.get<int64_t>();
            return n >= 0 && n < LAYER_COUNT ? static_cast<int>(n) : -1;
        }
        if (v.is_string() && !v.get<std::string>().empty())
            for (int i = 0; i < LAYER_COUNT; ++i)
                if (next.names_[static_cast<size_t>(i)] == v.get<std::string>()) return i;
        return -1;
    };
    if (auto it = doc.find("layerCollisionMasks"); it != doc.end()) {
        if (!it->is_object()) {
            ctx.Fail("layerCollisionMasks", "expected an object keyed by layer name");
        } else {
            for (auto row = it->begin(); row != it->end(); ++row) {
                const std::string field = "layerCollisionMasks." + row.key();
                // The key is wrapped as a JSON string, so "6" matches only a layer named "6", not
                // layer number 6.
                const int layer = layerOf(nlohmann::json(row.key()));
                if (layer < 0) {
                    ctx.Fail(field, "\"" + row.key() + "\" is not a layer name");
                    continue;
                }
                // Starting from zero, an empty list lets the layer touch nothing, while a layer
                // without a row keeps all bits set.
                uint32_t mask = 0;
                if (row->is_number_unsigned() || row->is_number_integer()) {
                    const int64_t bits = row->get<int64_t>();
                    if (bits < 0 || bits > 0xFFFFFFFFll) ctx.Fail(field, "expected a 32-bit mask");
                    mask = static_cast<uint32_t>(bits);
                } else if (row->is_array()) {
                    for (const auto& e : *row) {
                        const int other = layerOf(e);
                        if (other < 0) ctx.Fail(field, "layer " + e.dump() + " is not a layer name or number 0-31");
                        else mask |= 1u << other;
                    }
                } else {
                    ctx.Fail(field, "expected a list of layers or a number");
                }
                next.masks_[static_cast<size_t>(layer)] = mask;
            }
        }
    }
    if (ctx.Errors().size() != errorsBefore) return false;
    *this = next;
    return true;
}

bool PhysicsSettings::Load(const std::string& path) {
    AssetLoadContext ctx(path);
    const std::filesystem::path file = std::filesystem::path(AssetDatabase::ContentRoot()) / path;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        ctx.Fail("", "cannot read the file");
    } else {
        std::stringstream ss;
        ss << in.rdbuf();
        // The false turns parse exceptions off; bad text yields a discarded value instead.
        const nlohmann::json doc = nlohmann::json::parse(ss.str(), nullptr, false);
        if (doc.is_discarded()) ctx.Fail("", "not valid JSON");
        else if (!doc.is_object() || doc.value("type", std::string()) != "PhysicsSettings")
            ctx.Fail("type", "expected \"PhysicsSettings\"");
        else Read(doc, ctx);
    }
    for (const auto& e : ctx.Errors()) Log::Error("Content error: " + e);
    return ctx.Ok();
}

}  // namespace engine
