#pragma once
// The scripted player of a whole run in the game scene (`--autoplay`): it steers the
// character through the scripted gamepad's left stick along the edge of the crowd,
// where its weapons reach, out of the way of the monsters' shots and towards gems,
// coins and chests, turns to the monsters when a weapon that strikes where the
// character looks is about to, uses its items by clicking their slots, answers every
// level-up offer with the number key of a card, and when the run has ended (or its
// time limit is reached) asks the application to quit, leaving the run's statistics
// and score as one block of text.
//
// It plays through the same input a player gives, so a whole run exercises the real
// controls, the level-up dialog, the inventory and the result screen. Everything it
// reads is game state on game time, and it changes none: a seeded run repeats exactly.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "game/scenes/RunAutoplaySteering.hpp"

namespace engine {
class Collider2D;
}

namespace Nocthar {

class Ability;
class AbilitySelectionDialog;
class Character;
class CollectableType;
class EntityManager;
class GameOverDialog;
class LevelManager;
class StatsManager;

class RunAutoplay : public engine::Component {
public:
    // The game scene adds the scripted player while this is on (the executable's
    // --autoplay); an application reset turns it off.
    static void SetEnabled(bool enabled);
    static bool Enabled();
    // The block of the last run that ended under the scripted player (or was cut
    // short by its time limit); empty before.
    static const std::string& LastSummary();

    void OnUpdate() override;

    // The run's statistics and score as printed: the result screen's report once the
    // run has ended, else the statistics so far with the result "Unfinished".
    std::string Summary() const;
    // This frame's move direction, at most of length 1.
    engine::Vector2 Steering() const;

    bool Finished() const { return finished; }
    int32_t Picks() const { return picks; }

    LevelManager* director = nullptr;
    Character* character = nullptr;
    EntityManager* entityManager = nullptr;
    AbilitySelectionDialog* abilitySelectionDialog = nullptr;
    GameOverDialog* gameOverDialog = nullptr;
    StatsManager* statsManager = nullptr;
    // Game seconds past the level's time after which a run that has not ended is cut
    // short: time for the final boss, which comes at the level's time with 2,000 health
    // and the crowd still about it.
    float overtime = 180;
    // A monster nearer than this to where a direction leads counts against it, the
    // nearer the harder (a boss by bossReach); fleeWeight scales that against the rest.
    float fleeRadius = 1.15f;
    float bossReach = 2.6f;
    // In the fight with a boss that has few monsters left by it, while the character has
    // more than bossFightHealth of its health: near enough for the weapons round the
    // character to reach the boss.
    float bossFightReach = 1.4f;
    float bossFightHealth = 0.65f;
    // The monsters' shots, grenades and fires count within this of where they will be.
    float shotReach = 0.7f;
    float fleeWeight = 3;
    // Monsters within this reach weigh lightly on every direction towards them, so that
    // the character keeps to the thin side of the field rather than the thick of it.
    float crowdRadius = 4.5f;
    float crowdWeight = 0.12f;
    // While the nearest monster is farther than this, the character closes in: the
    // weapons reach only so far.
    float holdDistance = 1.1f;
    float huntWeight = 0.7f;
    // Gems and coins within this reach draw it.
    float seekRadius = 9;
    float seekWeight = 1.2f;
    // Keeping to the way it goes, and a slow turn when nothing else matters.
    float keepWeight = 0.3f;
    // How much worse than the best way on a turn to strike may be, for a turn held as
    // long as the steering looks ahead; a shorter one may cost more in that proportion.
    float aimCost = 0.8f;
    float wanderWeight = 0.2f;
    // Frames the ended run stands before the player lets go, so that the result
    // screen is drawn for a capture of the last frame.
    int32_t framesAfterEnd = 2;

    // Whether the ability is a weapon: its template lies in the weapons' folder.
    bool IsWeapon(const Ability* ability);
    // The offer's position to pick (of the first four, those the number keys reach);
    // -1 to redraw instead.
    int32_t ChoosePick(const std::vector<Ability*>& offer, bool mayRedraw);

private:
    using Threat = RunAutoplaySteering::Threat;

    void AnswerOffer();
    void UseItems();
    // An item kind's asset file name (without folder and extension).
    const std::string& ItemKind(const CollectableType* type);
    // How much the card is worth to the character now; 0 for nothing.
    float Worth(const Ability* ability, int32_t weaponsOwned);
    // The template's file name (without folder and extension) of a level's ability.
    const std::string& KindOf(const Ability* ability);
    // The longest reach of the weapons that strike where the character looks and strike
    // now; -1 when none does. sideways: that weapon strikes only to the left or right;
    // hold: how long a turn to strike with it lasts at most.
    float AimReach(bool& sideways, float& hold) const;
    void Finish();

    struct Kind {
        std::string object;  // the ability's object name
        std::string kind;
        bool weapon = false;
    };
    std::vector<Kind> kinds;
    std::vector<std::pair<const CollectableType*, std::string>> itemKinds;
    bool kindsRead = false;
    // The frame's weighing of the ways, its lists kept from frame to frame.
    mutable RunAutoplaySteering steering;
    // The weapons' reach (AimReach) the last steering read.
    mutable float steeringReach = -1;
    mutable std::vector<engine::Collider2D*> shots;
    engine::Vector2 heading{};
    engine::Vector2 clickAt{-1, -1};  // where the mouse is down, until its release
    int64_t pickFrame = -1;
    int32_t picks = 0;
    int32_t endFrames = 0;
    bool finished = false;
};

}  // namespace Nocthar
