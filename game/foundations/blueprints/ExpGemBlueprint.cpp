/*
 * Names the gem sprites and tints to the reflector and requires both arrays to match the number of
 * GemType values.
 */
#include "game/foundations/blueprints/ExpGemBlueprint.hpp"

#include <string>

#include "engine/assets/AssetDatabase.hpp"

namespace Nocthar {

ENGINE_REGISTER_ASSET(ExpGemBlueprint);

void ExpGemBlueprint::Reflect(engine::Reflector& r) { r("gemSpritesAndColors", gemSpritesAndColors); }

void ExpGemBlueprint::Validate(engine::AssetLoadContext& ctx) {
    const int32_t declared = decltype(gemSpritesAndColors)::DeclaredCount();
    // Each array is checked by itself so the failure names the wrong one: with 5 kinds, lengths 5
    // and 4 fail on content2 only.
    auto check = [&](const char* field, size_t length) {
        if (static_cast<int32_t>(length) != declared)
            ctx.Fail(field, "has " + std::to_string(length) + " entries, GemType declares " + std::to_string(declared) +
                                " values");
    };
    check("gemSpritesAndColors.content1", gemSpritesAndColors.content1.size());
    check("gemSpritesAndColors.content2", gemSpritesAndColors.content2.size());
}

}  // namespace Nocthar
