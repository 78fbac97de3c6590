/*
 * Names the coin sprites to the reflector and refuses a sprite list whose length differs from the
 * number of CoinType values.
 */
#include "game/foundations/blueprints/CoinBlueprint.hpp"

#include <string>

#include "engine/assets/AssetDatabase.hpp"

namespace Nocthar {

ENGINE_REGISTER_ASSET(CoinBlueprint);

void CoinBlueprint::Reflect(engine::Reflector& r) { r("coinSprites", coinSprites); }

void CoinBlueprint::Validate(engine::AssetLoadContext& ctx) {
    const int32_t declared = decltype(coinSprites)::DeclaredCount();
    // Too many entries fail as well as too few: the match must be exact.
    if (coinSprites.Length() != declared)
        ctx.Fail("coinSprites.content", "has " + std::to_string(coinSprites.Length()) + " entries, CoinType declares " +
                                            std::to_string(declared) + " values");
}

}  // namespace Nocthar
