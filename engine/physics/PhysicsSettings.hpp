#pragma once
// The physics layers: a name for each of the 32 layers and which layers collide.
// Content (settings/physics.json):
//   {"type": "PhysicsSettings",
//    "layerNames": ["Default", "", "", "", "", "", "Player", "Monster"],
//    "layerCollisionMasks": {"Player": ["Default", "Monster"], "Monster": ["Player", "Monster"]}}
// A layer's entry in "layerCollisionMasks" lists the layers (names or numbers 0-31, or
// one number as a bit mask) it may touch; a layer without an entry may touch every
// layer. Two layers collide only when each one's mask holds the other.
#include <array>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Asset.hpp"

namespace engine {

class PhysicsSettings {
public:
    static constexpr int LAYER_COUNT = 32;
    static constexpr const char* DEFAULT_PATH = "settings/physics.json";

    // Layer 0 "Default", the others unnamed, every layer colliding with every layer.
    PhysicsSettings();

    // Reads a settings document; false (reasons in ctx) when it breaks a rule, leaving
    // this object unchanged.
    bool Read(const nlohmann::json& doc, AssetLoadContext& ctx);
    // Reads a file under the content root; false (errors logged) when it cannot.
    bool Load(const std::string& path);

    const std::string& LayerName(int layer) const { return names_[static_cast<size_t>(layer & 31)]; }
    uint32_t CollisionMask(int layer) const { return masks_[static_cast<size_t>(layer & 31)]; }
    void SetLayerName(int layer, std::string name);
    void SetCollisionMask(int layer, uint32_t mask);
    // The symmetric matrix: a collides with b when each one's mask holds the other.
    bool Collides(int a, int b) const;

private:
    std::array<std::string, LAYER_COUNT> names_;
    std::array<uint32_t, LAYER_COUNT> masks_;
};

}  // namespace engine
