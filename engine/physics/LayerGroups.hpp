#pragma once
// Which Box2D world holds the shapes of each layer. The collision matrix links layers
// into groups: a group's layers may touch each other, never a layer of another group.
// A group that holds only triggers gets a world of its own, where its shapes meet only
// each other, so a crowd's feet never look at its hitboxes, nor at the gems under it.
// Layers that touch no layer at all share one world that is only searched, never
// stepped. There are at most MAX_WORLDS worlds: groups beyond them share the last one,
// where the layer matrix keeps them apart as in the main world. Everything else, every
// body and every solid shape, is in the main world, which alone moves bodies (triggers
// weigh nothing and push nothing); so is the group
// of layer 0, where objects start, so that a scene's first triggers stay where its
// first solid shapes will be.
#include <array>
#include <cstdint>

#include "engine/physics/PhysicsSettings.hpp"

namespace engine {

class LayerGroups {
public:
    static constexpr uint8_t MAIN = 0;
    static constexpr int MAX_WORLDS = 4;

    // Every layer in the main world.
    LayerGroups();

    // solidLayers: the layers that hold (or held) a solid shape; their groups stay in
    // the main world, where solid shapes must be. Layer 0's group stays there too.
    void Build(const PhysicsSettings& settings, uint32_t solidLayers);

    // The world of a trigger shape on the layer; a solid shape is always in MAIN.
    uint8_t WorldOf(int layer) const { return world_[static_cast<size_t>(layer & 31)]; }
    // MAIN, the worlds of trigger groups, and the searched-only world last when some
    // layer touches nothing.
    int WorldCount() const { return count_; }
    // False for the world of layers that touch nothing: no pair can form there.
    bool Stepped(int world) const { return world != queryOnly_; }

private:
    std::array<uint8_t, PhysicsSettings::LAYER_COUNT> world_{};
    int count_ = 1;
    int queryOnly_ = -1;
};

}  // namespace engine
