#pragma once
// One playable character. Shared and read-only, except the menu's per-card copies,
// which are shallow: a copy refers to the same sprites and ability templates.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Template.hpp"
#include "engine/render/Sprite.hpp"

namespace Nocthar {

class CharacterBlueprint : public engine::Asset {
public:
    // The character's drag is acceleration / movespeed squared: at 0 it has no finite
    // value, and near 0 knockback (scaled by the drag's root) flings the body away.
    static constexpr float MIN_MOVESPEED = 0.1f;

    CharacterBlueprint() = default;
    CharacterBlueprint(const CharacterBlueprint&) = default;
    CharacterBlueprint& operator=(const CharacterBlueprint&) = default;

    // A shallow copy: the same references, values of its own.
    std::unique_ptr<CharacterBlueprint> Copy() const { return std::make_unique<CharacterBlueprint>(*this); }

    // How much the experience span of the next level grows after a level-up at level.
    float LevelToExpIncrease(int32_t level) const;

    void Reflect(engine::Reflector& r) override;
    void Validate(engine::AssetLoadContext& ctx) override;

    std::string name;
    bool owned = false;
    int32_t cost = 999;
    float hp = 0;
    float recovery = 0;
    int32_t armor = 0;
    float movespeed = 0;
    float luck = 0;
    float acceleration = 0;
    std::vector<engine::Sprite*> walkSpriteSequence;
    float walkFrameTime = 0;
    std::vector<engine::Template*> startingAbilities;
    int32_t energyConsumption = 0;
};

}  // namespace Nocthar
