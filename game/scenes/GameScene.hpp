#pragma once
// The game scene (build index 1): a whole run of the chosen character in the chosen
// play mode, directed by the level manager, with the HUD, the boss bar, the in-run
// notice, the pause menu and the result screen.
#include <array>

#include "engine/core/Scene.hpp"

namespace Nocthar {

class GameScene {
public:
    static constexpr int BUILD_INDEX = 1;
    static constexpr const char* NAME = "game";
    // Normal and Cursed, then Hard.
    static constexpr std::array<const char*, 2> LEVELS = {"run/levels/normal.json", "run/levels/hard.json"};
    // The playable characters, in the menu's grid order; a run that the menu has not
    // given a character takes the first.
    static constexpr std::array<const char*, 6> CHARACTERS = {
        "battle/characters/wanderer.json", "battle/characters/knight.json", "battle/characters/rogue.json",
        "battle/characters/mage.json",     "battle/characters/ranger.json", "battle/characters/monk.json"};
    static constexpr std::array<const char*, 3> MODES = {"Normal", "Hard", "Cursed"};

    static void Build(engine::Scene& scene);
};

}  // namespace Nocthar
