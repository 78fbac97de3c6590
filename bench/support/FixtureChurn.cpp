/*
 * Turns two snapshots of the engine's running fixture counts into one line of per-step rates. The
 * switch figures are not counted directly: they are what remains of made and destroyed once the
 * rebuilds are taken out.
 */
#include "support/FixtureChurn.hpp"

#include <algorithm>

namespace bench {

void PrintFixtureChurn(std::FILE* out, const char* indent, const engine::PhysicsFixtureCounts& before,
                       const engine::PhysicsFixtureCounts& after, double steps) {
    // At least 1, so a stretch of zero steps prints plain totals instead of dividing by zero.
    const double n = std::max(steps, 1.0);
    // Subtracts unsigned values, so `b` must be the later count or the result wraps.
    const auto per = [n](uint64_t a, uint64_t b) { return static_cast<double>(b - a) / n; };
    // For example, 30 made and 12 rebuilt over 10 steps print 3.00 made and 1.80 by a switch on.
    const uint64_t rebuildsBefore = before.shapeRebuilds + before.placementRebuilds + before.refilterRebuilds;
    const uint64_t rebuildsAfter = after.shapeRebuilds + after.placementRebuilds + after.refilterRebuilds;
    // A rebuild destroys one fixture and makes one; the rest are colliders or bodies
    // switched on and off.
    std::fprintf(out,
                 "%sfixtures a step: made %.2f, destroyed %.2f; rebuilt for a shape change %.2f, a placement or "
                 "layer %.2f, the matrix %.2f; made by a switch on %.2f, destroyed by a switch off %.2f\n",
                 indent, per(before.made, after.made), per(before.destroyed, after.destroyed),
                 per(before.shapeRebuilds, after.shapeRebuilds), per(before.placementRebuilds, after.placementRebuilds),
                 per(before.refilterRebuilds, after.refilterRebuilds),
                 per(before.made, after.made) - per(rebuildsBefore, rebuildsAfter),
                 per(before.destroyed, after.destroyed) - per(rebuildsBefore, rebuildsAfter));
}

}  // namespace bench
