#pragma once
// A level's waves over normalised level time t (0 at the start of the run, 1 when the
// final boss arrives): the regular spawn rate, the weighted choice of the next
// monster by flat monster index, and that monster's extra health. Each answer
// interpolates between two keyframes of its own list, found as the first keyframe
// whose t is at or after the time.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Reflect.hpp"

namespace Nocthar {

class MonsterSpawnTable {
public:
    struct SpawnRateKeyframe {
        float t = 0;
        float spawnRate = 0;  // regular monsters per second
        void Reflect(engine::Reflector& r) {
            r("t", t);
            r("spawnRate", spawnRate);
        }
    };
    struct SpawnChanceKeyframe {
        float t = 0;
        std::vector<float> spawnChances;  // one weight per flat monster index
        void Reflect(engine::Reflector& r) {
            r("t", t);
            r("spawnChances", spawnChances);
        }
    };
    struct HPMultiplierKeyframe {
        float t = 0;
        std::vector<float> healthBuffs;  // one extra-health fraction per flat monster index
        void Reflect(engine::Reflector& r) {
            r("t", t);
            r("healthBuffs", healthBuffs);
        }
    };

    // Regular monsters per second at t; 0 beyond the last keyframe.
    float GetSpawnRate(float t) const;
    // The next regular monster and its extra health; (-1, 0) when no monster is drawn.
    std::pair<int32_t, float> SelectMonsterWithHPMultiplier(float t) const;
    // The next regular monster alone; -1 when none.
    int32_t SelectMonster(float t) const;

    void Reflect(engine::Reflector& r) {
        r("spawnRateKeyframes", spawnRateKeyframes);
        r("spawnChanceKeyframes", spawnChanceKeyframes);
        r("hpMultiplierKeyframes", hpMultiplierKeyframes);
    }

    std::vector<SpawnRateKeyframe> spawnRateKeyframes;
    std::vector<SpawnChanceKeyframe> spawnChanceKeyframes;
    std::vector<HPMultiplierKeyframe> hpMultiplierKeyframes;

private:
    // The weighted draw in the segment that ends at chance keyframe i.
    int32_t SelectMonster(int32_t i, float t) const;
    // The health buff of monster j in the segment that ends at health keyframe i.
    float GetHPBuff(int32_t i, int32_t j, float t) const;
};

}  // namespace Nocthar
