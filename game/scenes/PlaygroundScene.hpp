#pragma once
// The battle playground: the character among streams of monsters of every kind on the
// endless field, with the HUD, for trying the battle world out (in a window) and for
// headless runs, captures and benchmarks. Build indices 0 and 1 belong to the menu and
// the game scene.
#include "engine/core/Scene.hpp"

namespace Nocthar {

class PlaygroundScene {
public:
    static constexpr int BUILD_INDEX = 2;
    static constexpr const char* NAME = "playground";
    static constexpr const char* LEVEL = "battle/level.json";
    static constexpr const char* CHARACTER = "battle/characters/wanderer.json";

    static void Build(engine::Scene& scene);
};

}  // namespace Nocthar
