#pragma once
// The two values that cross from the menu scene to the game scene: the chosen
// character's boosted blueprint copy and the play mode ("Normal", "Hard" or
// "Cursed"). Both live for the whole process and are never cleared; both are empty
// until the menu fills them.
#include <memory>
#include <string>

#include "game/foundations/blueprints/CharacterBlueprint.hpp"

namespace Nocthar {

class CrossSceneData {
public:
    CrossSceneData() = delete;

    static Nocthar::CharacterBlueprint* CharacterBlueprint() { return characterBlueprint.get(); }
    // Keeps the copy for the rest of the process (a later one replaces it).
    static void SetCharacterBlueprint(std::unique_ptr<Nocthar::CharacterBlueprint> blueprint) {
        characterBlueprint = std::move(blueprint);
    }
    static const std::string& PlayMode() { return playMode; }
    static void SetPlayMode(std::string mode) { playMode = std::move(mode); }

private:
    static inline std::unique_ptr<Nocthar::CharacterBlueprint> characterBlueprint;
    static inline std::string playMode;
};

}  // namespace Nocthar
