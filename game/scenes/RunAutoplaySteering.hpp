#pragma once
// The scripted player's choice of way: each of a ring of directions is scored by what
// lies where it leads (Score), and the best one is taken, or the turn to strike at a
// monster in a weapon's reach unless every such turn is much worse than the best way.
//
// Score is the weighing itself, plain. Choose finds exactly the direction that taking
// the first highest Score would (a run must repeat bit for bit), with far less work in
// a crowd: every threat and monster costs a score only by lowering it, so a direction
// is given up as soon as what it has lost puts it out of the running, and the lists it
// walks hold only the threats and monsters that can count at all.
#include <cstdint>
#include <vector>

#include "engine/core/Math.hpp"

namespace Nocthar {

class RunAutoplaySteering {
public:
    // A monster, a shot or a fire that may reach the character soon.
    struct Threat {
        engine::Vector2 position;
        engine::Vector2 velocity;
        float reach = 0;
        bool monster = false;  // counts towards the crowd
        bool near = false;     // may come within its reach in the moments weighed
    };
    struct Weights {
        float flee = 3;
        float crowdRadius = 4.5f;
        float crowd = 0.12f;
        float seek = 1.2f;
        float hunt = 0.7f;
        float keep = 0.3f;
        float wander = 0.2f;
        // How much worse than the best way on a turn to strike may be.
        float aimCost = 0.8f;
    };
    static constexpr int DIRECTIONS = 24;
    // The last of the moments ahead at which a way is weighed, in seconds.
    static constexpr float LOOK_AHEAD = 0.54f;

    // The frame's view, filled by the player before Choose.
    engine::Vector2 position;
    float speed = 1;
    std::vector<Threat> threats;
    engine::Vector2 gem;      // towards the pick-up that draws it, scaled by the draw
    float close = 0;          // summed closeness of the monsters within the flee radius
    bool closeIn = false;     // the boss is the fight: hunt it harder
    engine::Vector2 hunt;     // towards the monster (or boss) to close in on
    engine::Vector2 heading;  // the way it went
    engine::Vector2 wander;
    Weights weights;

    // How good the way u is: the higher the better.
    float Score(engine::Vector2 u) const;
    // The best of the ring of directions; with a reach of 0 or more, the turn to the
    // threat within it that scores best, unless it scores aimCost or more below the
    // best way (sideways: that weapon strikes only to the left or right).
    engine::Vector2 Choose(float reach, bool sideways);
    // The ring's direction i.
    static engine::Vector2 Direction(int i);

private:
    struct Near {
        engine::Vector2 position;
        // Its velocity times each moment's time, x and y apart; the fourth is idle.
        alignas(16) float driftX[4];
        alignas(16) float driftY[4];
        float reach;
        float reachSquared;
    };
    // A direction's score once its losses are known, from the sum of its losses as
    // Score forms it (which is never above 0).
    struct Gains {
        float seek, hunt, keep, wander;
        bool hunting;
        float Finish(float losses) const;
    };
    Gains GainsOf(engine::Vector2 u) const;
    void Prepare();
    // Score(u), or minus infinity once the score is known to be below cutoff (or
    // equal to it, unless orEqual).
    float ScoreAbove(engine::Vector2 u, float cutoff, bool orEqual) const;

    // A turn to strike towards the threat of that index, and how near it lies to the
    // best way.
    struct Turn {
        float lean;
        int32_t index;
        engine::Vector2 u;
    };

    std::vector<Near> near_;
    std::vector<Turn> turns_;
    // The crowd's positions, x and y apart, padded to a whole number of four far away.
    std::vector<float> crowdX_, crowdY_;
    size_t crowdCount_ = 0;
    bool prunable_ = false;
    int lastBest_ = 0;
};

}  // namespace Nocthar
