#pragma once
// The scripted player of a whole run in the game scene (`--autoplay`): it steers the
// character through the scripted gamepad's left stick, up to a lone monster and away
// from a crowd, towards the gems and coins on the field, answers every level-up offer
// with the number key of a card, and when the run has ended (or its time limit is
// reached) asks the application to quit, leaving the run's statistics and score as
// one block of text.
//
// It plays through the same input a player gives, so a whole run exercises the real
// controls, the level-up dialog and the result screen. Everything it reads is game
// state on game time: a seeded run repeats exactly.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace Nocthar {

class Ability;
class AbilitySelectionDialog;
class Character;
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
    // short: time for the final boss.
    float overtime = 120;
    // Monsters nearer than this push the character away, the nearer the harder.
    float fleeRadius = 1.2f;
    float fleeWeight = 3;
    // The summed closeness (1 at contact, 0 at the flee radius) from which the monsters
    // near count as a crowd to flee; below it the nearest is fought.
    float crowd = 0.25f;
    // While no crowd is near, the character closes in on the nearest monster up to this.
    float holdDistance = 1.1f;
    float huntWeight = 0.7f;
    // Gems and coins within this reach draw it.
    float seekRadius = 9;
    float wanderWeight = 0.2f;
    // Frames the ended run stands before the player lets go, so that the result
    // screen is drawn for a capture of the last frame.
    int32_t framesAfterEnd = 2;

    // Whether the ability is a weapon: its template lies in the weapons' folder.
    bool IsWeapon(const Ability* ability);

private:
    void AnswerOffer();
    // The offer's position to pick; -1 to redraw instead.
    int32_t ChoosePick(const std::vector<Ability*>& offer, bool mayRedraw);
    void Finish();

    std::vector<std::string> weaponNames;
    bool weaponNamesRead = false;
    int64_t pickFrame = -1;
    int32_t picks = 0;
    int32_t endFrames = 0;
    bool finished = false;
};

}  // namespace Nocthar
