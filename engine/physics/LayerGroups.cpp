#include "engine/physics/LayerGroups.hpp"

namespace engine {

LayerGroups::LayerGroups() { world_.fill(MAIN); }

void LayerGroups::Build(const PhysicsSettings& settings, uint32_t solidLayers) {
    constexpr int N = PhysicsSettings::LAYER_COUNT;
    // The groups: the layers reachable from each other through the matrix.
    std::array<int, N> group{};
    group.fill(-1);
    int groups = 0;
    for (int seed = 0; seed < N; ++seed) {
        if (group[static_cast<size_t>(seed)] >= 0) continue;
        std::array<int, N> stack{};
        int top = 0;
        stack[static_cast<size_t>(top++)] = seed;
        group[static_cast<size_t>(seed)] = groups;
        while (top > 0) {
            const int a = stack[static_cast<size_t>(--top)];
            for (int b = 0; b < N; ++b) {
                if (group[static_cast<size_t>(b)] >= 0 || !settings.Collides(a, b)) continue;
                group[static_cast<size_t>(b)] = groups;
                stack[static_cast<size_t>(top++)] = b;
            }
        }
        ++groups;
    }
    std::array<uint32_t, N> members{};
    std::array<bool, N> meets{};  // some pair within the group touches
    for (int a = 0; a < N; ++a) {
        const auto g = static_cast<size_t>(group[static_cast<size_t>(a)]);
        members[g] |= 1u << a;
        if (settings.Collides(a, a)) meets[g] = true;
        for (int b = a + 1; b < N; ++b)
            if (settings.Collides(a, b)) meets[g] = true;
    }
    // Group by group in the order of their first layer: the main world's, then one
    // world for each group of triggers, then the one for layers that touch nothing.
    std::array<int, N> worldOfGroup{};
    count_ = 1;
    bool untouched = false;
    for (int g = 0; g < groups; ++g) {
        const auto gi = static_cast<size_t>(g);
        if (members[gi] & (solidLayers | 1u)) worldOfGroup[gi] = MAIN;
        else if (!meets[gi]) untouched = true, worldOfGroup[gi] = -1;
        else worldOfGroup[gi] = count_ < MAX_WORLDS ? count_++ : MAX_WORLDS - 1;
    }
    queryOnly_ = untouched && count_ < MAX_WORLDS ? count_++ : -1;
    for (int a = 0; a < N; ++a) {
        const int w = worldOfGroup[static_cast<size_t>(group[static_cast<size_t>(a)])];
        world_[static_cast<size_t>(a)] = static_cast<uint8_t>(w >= 0 ? w : queryOnly_ >= 0 ? queryOnly_ : count_ - 1);
    }
}

}  // namespace engine
