/*
 * Reads and writes one preference per character name, where only the value 1 counts as bought.
 */
#include "game/menu/CharacterOwnership.hpp"

#include "engine/storage/PlayerPrefs.hpp"
#include "game/foundations/blueprints/CharacterBlueprint.hpp"

namespace Nocthar {

bool CharacterOwnership::IsBought(const std::string& characterName) {
    return engine::PlayerPrefs::GetInt(KEY_PREFIX + characterName) == 1;
}

void CharacterOwnership::MarkBought(const std::string& characterName) {
    engine::PlayerPrefs::SetInt(KEY_PREFIX + characterName, 1);
    engine::PlayerPrefs::Save();
}

void CharacterOwnership::Apply(CharacterBlueprint& copy) {
    // Only ever raises the flag: a copy already marked as owned stays so and needs no preference
    // lookup.
    if (!copy.owned && IsBought(copy.name)) copy.owned = true;
}

}  // namespace Nocthar
