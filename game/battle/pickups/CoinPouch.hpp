#pragma once
// A small marker that knows the player; it has no behaviour of its own.
#include "engine/core/Component.hpp"
#include "engine/core/ObjectRef.hpp"
#include "game/battle/Character.hpp"

namespace Nocthar {

class CoinPouch : public engine::Component {
public:
    void Init(Character* character) { playerCharacter = engine::ObjectRef<Character>(character); }
    Character* PlayerCharacter() const { return playerCharacter.Get(); }

private:
    engine::ObjectRef<Character> playerCharacter;
};

}  // namespace Nocthar
