/*
 * Supplies a character's experience growth by level, checks its move speed, and names its fields
 * to the reflector.
 */
#include "game/foundations/blueprints/CharacterBlueprint.hpp"

#include "engine/assets/AssetDatabase.hpp"
#include "engine/localization/CultureInfo.hpp"

namespace Nocthar {

ENGINE_REGISTER_ASSET(CharacterBlueprint);

// Each bound belongs to the higher step: level 9 gives 10, level 10 gives 13, and from level 30 on
// it stays at 20. Levels below 0 also give 10.
float CharacterBlueprint::LevelToExpIncrease(int32_t level) const {
    if (level < 10) return 10;
    if (level < 20) return 13;
    if (level < 30) return 16;
    return 20;
}

void CharacterBlueprint::Validate(engine::AssetLoadContext& ctx) {
    // Written as a negated comparison so that NaN, which fails every ordered comparison, is
    // refused too.
    if (!(movespeed >= MIN_MOVESPEED))
        ctx.Fail("movespeed", "must be at least " + engine::CultureInfo::English().FormatGeneral(MIN_MOVESPEED) +
                                  " (the drag is acceleration / movespeed squared), is " +
                                  engine::CultureInfo::English().FormatGeneral(movespeed));
}

void CharacterBlueprint::Reflect(engine::Reflector& r) {
    r("name", name);
    r("owned", owned);
    r("cost", cost);
    r("hp", hp);
    r("recovery", recovery);
    r("armor", armor);
    r("movespeed", movespeed);
    r("luck", luck);
    r("acceleration", acceleration);
    r("walkSpriteSequence", walkSpriteSequence);
    r("walkFrameTime", walkFrameTime);
    r("startingAbilities", startingAbilities);
    r("energyConsumption", energyConsumption);
}

}  // namespace Nocthar
