#include "game/scenes/RunAutoplaySteering.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

using engine::Vector2;

namespace Nocthar {

namespace {
// The three moments ahead at which the character and a moving threat are weighed, and
// how much each counts: the first most.
constexpr int MOMENTS = 3;
float When(int k) { return 0.18f * static_cast<float>(k + 1); }
constexpr float MOMENT_WEIGHT[MOMENTS] = {1.0f, 0.3f, 0.3f};
// How far ahead a direction looks for the crowd.
constexpr float CROWD_AHEAD = 0.9f;
}  // namespace

Vector2 RunAutoplaySteering::Direction(int i) {
    const float a = static_cast<float>(i) * (6.2831853f / DIRECTIONS);
    return {std::cos(a), std::sin(a)};
}

float RunAutoplaySteering::Score(Vector2 u) const {
    const Vector2 p = position;
    const float crowdRadius = weights.crowdRadius;
    float danger = 0, crowding = 0;
    for (const Threat& m : threats) {
        // Three moments ahead: the character and a moving threat where each will be.
        if (m.near)
            for (int k = 1; k <= 3; ++k) {
                const float when = 0.18f * static_cast<float>(k);
                const float d2 = (p + u * (speed * when) - m.position - m.velocity * when).SqrMagnitude();
                if (d2 < m.reach * m.reach) {
                    const float w = 1 - std::sqrt(d2) / m.reach;
                    danger += w * w * (k == 1 ? 1.0f : 0.3f);
                }
            }
        if (!m.monster) continue;
        const float d2 = (p + u * 0.9f - m.position).SqrMagnitude();
        if (d2 < crowdRadius * crowdRadius) crowding += 1 - std::sqrt(d2) / crowdRadius;
    }
    float s = -weights.flee * danger - weights.crowd * crowding;
    s += weights.seek * Vector2::Dot(u, gem) / (1 + 2 * close);
    if (close < 0.25f) s += (closeIn ? 2 * weights.hunt : weights.hunt) * Vector2::Dot(u, hunt);
    return s + weights.keep * Vector2::Dot(u, heading) + weights.wander * Vector2::Dot(u, wander);
}

// Score's terms in its order of sums: a fixed loss becomes the same score.
RunAutoplaySteering::Gains RunAutoplaySteering::GainsOf(Vector2 u) const {
    Gains g{};
    g.seek = weights.seek * Vector2::Dot(u, gem) / (1 + 2 * close);
    g.hunting = close < 0.25f;
    g.hunt = (closeIn ? 2 * weights.hunt : weights.hunt) * Vector2::Dot(u, hunt);
    g.keep = weights.keep * Vector2::Dot(u, heading);
    g.wander = weights.wander * Vector2::Dot(u, wander);
    return g;
}

float RunAutoplaySteering::Gains::Finish(float losses) const {
    float s = losses;
    s += seek;
    if (hunting) s += hunt;
    return s + keep + wander;
}

// Only the threats that count in some moment need weighing point by point, and only
// the monsters that a direction's look ahead can reach count towards the crowd.
void RunAutoplaySteering::Prepare() {
    near_.clear();
    crowd_.clear();
    // A look ahead ends within CROWD_AHEAD (times a unit direction's length, a hair
    // over 1 at most) of the character; the margin is far beyond any rounding.
    const float ahead = std::abs(weights.crowdRadius) + CROWD_AHEAD + 0.1f;
    for (const Threat& m : threats) {
        if (m.near) {
            Near n{m.position, {}, m.reach, m.reach * m.reach};
            for (int k = 0; k < MOMENTS; ++k) n.drift[k] = m.velocity * When(k);
            near_.push_back(n);
        }
        if (m.monster && !((m.position - position).SqrMagnitude() >= ahead * ahead)) crowd_.push_back(m.position);
    }
    // Every loss then only lowers a score, so a direction's score so far is a bound.
    prunable_ = weights.flee >= 0 && weights.crowd >= 0 && std::isfinite(weights.flee) && std::isfinite(weights.crowd);
}

// Each loss is summed in Score's order; the sum of the losses so far never falls as
// more come, and every step from it to the score rounds monotonically, so the score
// with the losses so far bounds the final one from above.
float RunAutoplaySteering::ScoreAbove(Vector2 u, float cutoff, bool orEqual) const {
    const Gains g = GainsOf(u);
    const float flee = -weights.flee;
    const float crowdWeight = weights.crowd;
    float danger = 0, crowding = 0;
    const auto out = [&] {
        if (!prunable_) return false;
        const float bound = g.Finish(flee * danger - crowdWeight * crowding);
        return bound < cutoff || (bound == cutoff && !orEqual);
    };
    constexpr float GIVEN_UP = -std::numeric_limits<float>::infinity();
    if (out()) return GIVEN_UP;
    Vector2 at[MOMENTS];
    for (int k = 0; k < MOMENTS; ++k) at[k] = position + u * (speed * When(k));
    for (const Near& m : near_) {
        bool hit = false;
        for (int k = 0; k < MOMENTS; ++k) {
            const float d2 = (at[k] - m.position - m.drift[k]).SqrMagnitude();
            if (d2 < m.reachSquared) {
                const float w = 1 - std::sqrt(d2) / m.reach;
                danger += w * w * MOMENT_WEIGHT[k];
                hit = true;
            }
        }
        if (hit && out()) return GIVEN_UP;
    }
    const float radius = weights.crowdRadius;
    const float radiusSquared = radius * radius;
    const Vector2 ahead = position + u * CROWD_AHEAD;
    // Each monster adds little to the crowd's share: the bound is looked at every eighth.
    int32_t added = 0;
    for (const Vector2& m : crowd_) {
        const float d2 = (ahead - m).SqrMagnitude();
        if (d2 < radiusSquared) {
            crowding += 1 - std::sqrt(d2) / radius;
            if ((++added & 7) == 0 && out()) return GIVEN_UP;
        }
    }
    return g.Finish(flee * danger - crowdWeight * crowding);
}

Vector2 RunAutoplaySteering::Choose(float reach, bool sideways) {
    Prepare();
    // The ring is weighed from the way that won the last frame, which mostly wins again
    // and so rules out the others early; the first highest score (by index) still wins.
    int bestIndex = -1;
    float bestScore = -1e30f;
    for (int n = 0; n < DIRECTIONS; ++n) {
        const int i = (lastBest_ + n) % DIRECTIONS;
        // A score equal to the best wins only from a lower index.
        const bool tieWins = i < bestIndex;
        const float s = ScoreAbove(Direction(i), bestScore, tieWins);
        if (s > bestScore || (tieWins && s == bestScore)) {
            bestScore = s;
            bestIndex = i;
        }
    }
    if (bestIndex >= 0) lastBest_ = bestIndex;
    const Vector2 best = bestIndex >= 0 ? Direction(bestIndex) : Vector2{};
    if (reach < 0) return best;

    // A turn counts only if it beats the best way less the aim cost; of those the plain
    // weighing takes the first highest, found here in any order by the same rule as the
    // ring's. A comparison with a NaN is false: the plain weighing keeps the best way.
    const float enough = bestScore - weights.aimCost;
    if (std::isnan(enough)) return best;
    turns_.clear();
    for (size_t j = 0; j < threats.size(); ++j) {
        const Vector2 to = threats[j].position - position;
        const float d = to.Magnitude();
        if (!(d < reach) || d < 1e-4f) continue;
        Vector2 u = to * (1 / d);
        if (sideways) {
            // The lance strikes level to the side the character faces: a monster level
            // with it is struck whichever way up or down the character goes.
            if (std::abs(to.y) > 0.45f) continue;
            u = Vector2{to.x > 0 ? 0.5f : -0.5f, best.y >= 0 ? 0.866f : -0.866f};
            // A turn already listed scores the same again, and the first of equals wins.
            const auto same = [&](const Turn& t) { return t.u.x == u.x && t.u.y == u.y; };
            if (std::any_of(turns_.begin(), turns_.end(), same)) continue;
        }
        turns_.push_back({Vector2::Dot(u, best), static_cast<int32_t>(j), u});
    }
    // The turns nearest the best way are weighed first: one of them mostly wins, and
    // the others are then given up early.
    std::sort(turns_.begin(), turns_.end(), [](const Turn& a, const Turn& b) {
        return a.lean > b.lean || (a.lean == b.lean && a.index < b.index);
    });
    int32_t aimIndex = -1;
    float aimScore = std::max(-1e30f, enough);
    Vector2 aim{};
    for (const Turn& t : turns_) {
        const bool tieWins = aimIndex >= 0 && t.index < aimIndex;
        const float s = ScoreAbove(t.u, aimScore, tieWins);
        if (s > aimScore || (tieWins && s == aimScore)) {
            aimScore = s;
            aimIndex = t.index;
            aim = t.u;
        }
    }
    if (aimIndex >= 0) return aim;
    // No turn above the bar: the plain weighing's turn of no threat at all is the zero
    // way, taken only when even that clears the bar.
    return -1e30f > enough ? Vector2{} : best;
}

}  // namespace Nocthar
