#include "game/foundations/blueprints/MonsterSpawnTable.hpp"

#include <algorithm>

#include "engine/core/Random.hpp"

namespace Nocthar {
namespace {
// The fraction of the segment from previous to next at t, clamped to [0, 1] (a NaN
// from a zero-length segment counts as its start).
float Fraction(float previous, float next, float t) {
    const float u = (t - previous) / (next - previous);
    if (!(u > 0.0f)) return 0.0f;
    return u > 1.0f ? 1.0f : u;
}

// The first keyframe from index `from` whose t is at or after the time; -1 when none.
template <class K>
int32_t FirstAtOrAfter(const std::vector<K>& keyframes, size_t from, float t) {
    for (size_t i = from; i < keyframes.size(); ++i)
        if (keyframes[i].t >= t) return static_cast<int32_t>(i);
    return -1;
}
}  // namespace

float MonsterSpawnTable::GetSpawnRate(float t) const {
    const auto& k = spawnRateKeyframes;
    if (t == 0.0f) return k.empty() ? 0.0f : k[0].spawnRate;
    for (size_t i = 0; i + 1 < k.size(); ++i) {
        if (k[i + 1].t >= t) {
            const float u = Fraction(k[i].t, k[i + 1].t, t);
            return k[i].spawnRate + (k[i + 1].spawnRate - k[i].spawnRate) * u;
        }
    }
    return 0.0f;
}

int32_t MonsterSpawnTable::SelectMonster(int32_t i, float t) const {
    const float r = engine::Random::Range(0.0f, 1.0f);
    // A segment needs a keyframe before it; without one nothing can be drawn.
    if (i < 1 || static_cast<size_t>(i) >= spawnChanceKeyframes.size()) return -1;
    const SpawnChanceKeyframe& previous = spawnChanceKeyframes[static_cast<size_t>(i - 1)];
    const SpawnChanceKeyframe& next = spawnChanceKeyframes[static_cast<size_t>(i)];
    const float u = Fraction(previous.t, next.t, t);
    const size_t n = std::min(previous.spawnChances.size(), next.spawnChances.size());
    float sum = 0;
    for (size_t j = 0; j < n; ++j) {
        const float w = previous.spawnChances[j] + u * (next.spawnChances[j] - previous.spawnChances[j]);
        sum += w;
        if (r < sum) return static_cast<int32_t>(j);
    }
    return -1;
}

float MonsterSpawnTable::GetHPBuff(int32_t i, int32_t j, float t) const {
    if (i < 1 || static_cast<size_t>(i) >= hpMultiplierKeyframes.size() || j < 0) return 0.0f;
    const HPMultiplierKeyframe& previous = hpMultiplierKeyframes[static_cast<size_t>(i - 1)];
    const HPMultiplierKeyframe& next = hpMultiplierKeyframes[static_cast<size_t>(i)];
    const size_t jj = static_cast<size_t>(j);
    if (jj >= previous.healthBuffs.size() || jj >= next.healthBuffs.size()) return 0.0f;
    const float u = Fraction(previous.t, next.t, t);
    return previous.healthBuffs[jj] + u * (next.healthBuffs[jj] - previous.healthBuffs[jj]);
}

std::pair<int32_t, float> MonsterSpawnTable::SelectMonsterWithHPMultiplier(float t) const {
    if (t == 0.0f) {
        const int32_t index = SelectMonster(1, 0.0f);
        // Weights exhausted: no monster, and no health buff to look up for it.
        if (index < 0) return {-1, 0.0f};
        if (hpMultiplierKeyframes.empty()) return {index, 0.0f};
        const auto& buffs = hpMultiplierKeyframes[0].healthBuffs;
        return {index, static_cast<size_t>(index) < buffs.size() ? buffs[static_cast<size_t>(index)] : 0.0f};
    }
    const int32_t i = FirstAtOrAfter(spawnChanceKeyframes, 0, t);
    if (i < 0) return {-1, 0.0f};
    const int32_t index = SelectMonster(i, t);
    if (index < 0) return {-1, 0.0f};
    const int32_t k = FirstAtOrAfter(hpMultiplierKeyframes, 0, t);
    if (k < 0) return {-1, 0.0f};
    return {index, GetHPBuff(k, index, t)};
}

int32_t MonsterSpawnTable::SelectMonster(float t) const {
    if (t == 0.0f) return SelectMonster(1, 0.0f);
    const int32_t i = FirstAtOrAfter(spawnChanceKeyframes, 0, t);
    if (i < 0) return -1;
    return SelectMonster(i, t);
}

}  // namespace Nocthar
