#include "game/scenes/RunAutoplaySteering.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

// SSE2 is every x86-64 processor's; elsewhere the lanes are worked one at a time.
#if defined(__SSE2__)
#include <emmintrin.h>
#define NOCTHAR_STEERING_SSE 1
#else
#define NOCTHAR_STEERING_SSE 0
#endif

using engine::Vector2;

namespace Nocthar {

namespace {
// The three moments ahead at which the character and a moving threat are weighed, and
// how much each counts: the first most.
constexpr int MOMENTS = 3;
constexpr float When(int k) { return 0.18f * static_cast<float>(k + 1); }
static_assert(When(MOMENTS - 1) - RunAutoplaySteering::LOOK_AHEAD < 1e-6f &&
              RunAutoplaySteering::LOOK_AHEAD - When(MOMENTS - 1) < 1e-6f);
constexpr float MOMENT_WEIGHT[MOMENTS] = {1.0f, 0.3f, 0.3f};
// How far ahead a direction looks for the crowd.
constexpr float CROWD_AHEAD = 0.9f;
// The lanes weighed at once: three moments, or four monsters.
constexpr int LANES = 4;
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
    crowdX_.clear();
    crowdY_.clear();
    // As much room as the threats have, so that a larger crowd grows those alone.
    if (near_.capacity() < threats.capacity()) near_.reserve(threats.capacity());
    if (crowdX_.capacity() < threats.capacity() + LANES) {
        crowdX_.reserve(threats.capacity() + LANES);
        crowdY_.reserve(threats.capacity() + LANES);
    }
    // A look ahead ends within CROWD_AHEAD (times a unit direction's length, a hair
    // over 1 at most) of the character; the margin is far beyond any rounding.
    const float ahead = std::abs(weights.crowdRadius) + CROWD_AHEAD + 0.1f;
    for (const Threat& m : threats) {
        if (m.near) {
            Near n{m.position, {}, {}, m.reach, m.reach * m.reach};
            for (int k = 0; k < MOMENTS; ++k) {
                const Vector2 drift = m.velocity * When(k);
                n.driftX[k] = drift.x;
                n.driftY[k] = drift.y;
            }
            near_.push_back(n);
        }
        if (m.monster && !((m.position - position).SqrMagnitude() >= ahead * ahead)) {
            crowdX_.push_back(m.position.x);
            crowdY_.push_back(m.position.y);
        }
    }
    // Padding that lies beyond every reach: its distance squared is infinite.
    crowdCount_ = crowdX_.size();
    while (crowdX_.size() % LANES != 0) {
        crowdX_.push_back(std::numeric_limits<float>::max());
        crowdY_.push_back(std::numeric_limits<float>::max());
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
    // Four lanes at a time (the moments of a threat, or four monsters of the crowd): each
    // lane rounds exactly as one at a time does, and the lanes are summed one by one in
    // the same order. A lane that does not count adds +0, which changes no sum of terms
    // that are never below 0; so the score is the same to the bit. Where the bound is
    // looked at only decides how soon a way is given up, never what is chosen.
    alignas(16) float atX[LANES] = {}, atY[LANES] = {};
    for (int k = 0; k < MOMENTS; ++k) {
        const Vector2 at = position + u * (speed * When(k));
        atX[k] = at.x;
        atY[k] = at.y;
    }
    alignas(16) float term[LANES];
#if NOCTHAR_STEERING_SSE
    const __m128 one = _mm_set1_ps(1);
    const __m128 weightOf = _mm_setr_ps(MOMENT_WEIGHT[0], MOMENT_WEIGHT[1], MOMENT_WEIGHT[2], 0);
    const __m128 atXs = _mm_load_ps(atX), atYs = _mm_load_ps(atY);
#endif
    for (const Near& m : near_) {
#if NOCTHAR_STEERING_SSE
        const __m128 dx = _mm_sub_ps(_mm_sub_ps(atXs, _mm_set1_ps(m.position.x)), _mm_load_ps(m.driftX));
        const __m128 dy = _mm_sub_ps(_mm_sub_ps(atYs, _mm_set1_ps(m.position.y)), _mm_load_ps(m.driftY));
        const __m128 d2 = _mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy));
        const __m128 hit = _mm_cmplt_ps(d2, _mm_set1_ps(m.reachSquared));
        if (!(_mm_movemask_ps(hit) & ((1 << MOMENTS) - 1))) continue;
        const __m128 w = _mm_sub_ps(one, _mm_div_ps(_mm_sqrt_ps(d2), _mm_set1_ps(m.reach)));
        _mm_store_ps(term, _mm_and_ps(hit, _mm_mul_ps(_mm_mul_ps(w, w), weightOf)));
#else
        bool any = false;
        for (int k = 0; k < MOMENTS; ++k) {
            const float d2 = Vector2{atX[k] - m.position.x - m.driftX[k], atY[k] - m.position.y - m.driftY[k]}.SqrMagnitude();
            const float w = 1 - std::sqrt(d2) / m.reach;
            term[k] = d2 < m.reachSquared ? w * w * MOMENT_WEIGHT[k] : 0.0f;
            any = any || d2 < m.reachSquared;
        }
        if (!any) continue;
#endif
        for (int k = 0; k < MOMENTS; ++k) danger += term[k];
        if (out()) return GIVEN_UP;
    }
    const float radius = weights.crowdRadius;
    const float radiusSquared = radius * radius;
    const Vector2 ahead = position + u * CROWD_AHEAD;
#if NOCTHAR_STEERING_SSE
    const __m128 aheadX = _mm_set1_ps(ahead.x), aheadY = _mm_set1_ps(ahead.y);
    const __m128 radii = _mm_set1_ps(radius), radiiSquared = _mm_set1_ps(radiusSquared);
#endif
    // Each monster adds little to the crowd's share: the bound is looked at every eighth.
    for (size_t i = 0; i < crowdCount_; i += LANES) {
#if NOCTHAR_STEERING_SSE
        const __m128 dx = _mm_sub_ps(aheadX, _mm_loadu_ps(&crowdX_[i]));
        const __m128 dy = _mm_sub_ps(aheadY, _mm_loadu_ps(&crowdY_[i]));
        const __m128 d2 = _mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy));
        const __m128 inside = _mm_cmplt_ps(d2, radiiSquared);
        _mm_store_ps(term, _mm_and_ps(inside, _mm_sub_ps(one, _mm_div_ps(_mm_sqrt_ps(d2), radii))));
#else
        for (int j = 0; j < LANES; ++j) {
            const float d2 = (ahead - Vector2{crowdX_[i + j], crowdY_[i + j]}).SqrMagnitude();
            term[j] = d2 < radiusSquared ? 1 - std::sqrt(d2) / radius : 0.0f;
        }
#endif
        for (int j = 0; j < LANES; ++j) crowding += term[j];
        if ((i & LANES) != 0 && out()) return GIVEN_UP;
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
