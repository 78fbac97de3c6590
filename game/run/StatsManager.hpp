#pragma once
// The run's statistics. Kills and coins are echoed to their HUD counters, which keep
// the designer's text until the first of each; the damage totals are only counted.
#include <cstdint>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/ui/TextLabel.hpp"

namespace Nocthar {

class StatsManager : public engine::Component {
public:
    int32_t MonstersKilled() const { return monstersKilled; }
    float DamageDealt() const { return damageDealt; }
    float DamageTaken() const { return damageTaken; }
    int32_t CoinsGained() const { return coinsGained; }

    void IncrementMonstersKilled();
    void IncreaseCoinsGained(int32_t amount);
    void IncreaseDamageDealt(float damage);
    void IncreaseDamageTaken(float damage);

    void Reflect(engine::Reflector& r) override;

    engine::TextLabel* monstersKilledText = nullptr;
    engine::TextLabel* coinsGainedText = nullptr;

private:
    int32_t monstersKilled = 0;
    float damageDealt = 0;
    float damageTaken = 0;
    int32_t coinsGained = 0;
};

}  // namespace Nocthar
