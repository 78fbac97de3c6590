#include "game/run/StatsManager.hpp"

#include <charconv>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Reflect.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(StatsManager);

namespace {
// Kills come in by the hundred per second: the digits go through a stack buffer and
// stay within the short-string buffer, so counting allocates nothing.
void Show(engine::TextLabel* label, int32_t n) {
    if (!label) return;
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    label->SetText(std::string(digits, end));
}
}  // namespace

void StatsManager::IncrementMonstersKilled() {
    monstersKilled += 1;
    Show(monstersKilledText, monstersKilled);
}

void StatsManager::IncreaseCoinsGained(int32_t amount) {
    coinsGained += amount;
    Show(coinsGainedText, coinsGained);
}

void StatsManager::IncreaseDamageDealt(float damage) { damageDealt += damage; }

void StatsManager::IncreaseDamageTaken(float damage) { damageTaken += damage; }

void StatsManager::Reflect(engine::Reflector& r) {
    r("monstersKilledText", monstersKilledText);
    r("coinsGainedText", coinsGainedText);
}

}  // namespace Nocthar
