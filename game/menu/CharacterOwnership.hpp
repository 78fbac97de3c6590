#pragma once
// Which characters the player owns: the designer's owned ones, and every one bought
// with coins, kept in the preferences as "OwnedCharacter.<name>" = 1 so that a
// purchase lasts across menu loads and game starts. A logout leaves them: they were
// paid for with the coins, which stay too.
#include <string>

namespace Nocthar {

class CharacterBlueprint;

class CharacterOwnership {
public:
    CharacterOwnership() = delete;

    static constexpr const char* KEY_PREFIX = "OwnedCharacter.";

    static bool IsBought(const std::string& characterName);
    // Records the purchase and saves the store.
    static void MarkBought(const std::string& characterName);
    // Sets owned on the copy when its character was bought.
    static void Apply(CharacterBlueprint& copy);
};

}  // namespace Nocthar
