#include "game/scenes/RunAutoplay.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/Application.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Template.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/ui/Image.hpp"
#include "engine/input/ScriptedInput.hpp"
#include "game/abilities/Ability.hpp"
#include "game/abilities/AbilityContainer.hpp"
#include "game/abilities/AbilityManager.hpp"
#include "game/abilities/AbilitySelectionDialog.hpp"
#include "game/battle/Character.hpp"
#include "game/battle/EntityManager.hpp"
#include "game/battle/monsters/Monster.hpp"
#include "game/battle/pickups/Collectable.hpp"
#include "game/foundations/blueprints/CharacterBlueprint.hpp"
#include "game/foundations/blueprints/LevelBlueprint.hpp"
#include "game/menu/CrossSceneData.hpp"
#include "game/run/GameOverDialog.hpp"
#include "game/run/LevelManager.hpp"
#include "game/run/StatsManager.hpp"

using engine::Vector2;

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(RunAutoplay);

namespace {
constexpr const char* WEAPONS_FOLDER = "abilities/weapons/";
bool enabled = false;
std::string lastSummary;

void ForgetAutoplay() {
    enabled = false;
    lastSummary.clear();
}
[[maybe_unused]] const bool resetHookAdded = (engine::Application::AddResetHook(&ForgetAutoplay), true);
}  // namespace

void RunAutoplay::SetEnabled(bool on) { enabled = on; }
bool RunAutoplay::Enabled() { return enabled; }
const std::string& RunAutoplay::LastSummary() { return lastSummary; }

void RunAutoplay::OnUpdate() {
    if (finished || !director || !character) return;
    if (director->RunEnded()) {
        // Let go of the stick, and stay a frame or two for the result screen.
        engine::ScriptedInput::SetLeftStick({});
        if (++endFrames > framesAfterEnd) Finish();
        return;
    }
    const LevelBlueprint* level = director->Level();
    if (director->LevelTime() >= (level ? level->levelTime : 0) + overtime) {
        Finish();
        return;
    }
    AnswerOffer();
    engine::ScriptedInput::SetLeftStick(Steering());
}

// Number keys pick cards and R redraws, read by the dialog in the next frame.
void RunAutoplay::AnswerOffer() {
    AbilitySelectionDialog* dialog = abilitySelectionDialog;
    if (!dialog || !dialog->MenuOpen() || dialog->IsPopulating()) return;
    // A key tapped now is read in the next frame; wait for it to be taken.
    if (pickFrame >= 0 && engine::Time::FrameCount() <= pickFrame + 1) return;
    const std::vector<Ability*>& offer = dialog->DisplayedAbilities();
    if (offer.empty()) return;
    static constexpr engine::KeyCode KEYS[] = {engine::KeyCode::Alpha1, engine::KeyCode::Alpha2,
                                               engine::KeyCode::Alpha3, engine::KeyCode::Alpha4};
    const int32_t pick = ChoosePick(offer, !dialog->HasRefreshed());
    engine::ScriptedInput::TapKey(pick < 0 ? engine::KeyCode::R : KEYS[pick]);
    pickFrame = engine::Time::FrameCount();
    if (pick >= 0) ++picks;
}

// Weapons first, since the character starts with none: a new one while it holds fewer
// than three, then the weakest weapon it has, then the weakest of the rest. An offer
// without a weapon while it holds none is redrawn once.
int32_t RunAutoplay::ChoosePick(const std::vector<Ability*>& offer, bool mayRedraw) {
    int32_t weaponsOwned = 0;
    if (AbilityManager* abilities = character ? character->GetAbilityManager() : nullptr)
        for (Ability* a : abilities->OwnedAbilities()) weaponsOwned += IsWeapon(a) ? 1 : 0;
    const auto rank = [&](const Ability* a) {
        if (!IsWeapon(a)) return 0;
        return a->Owned() ? 2 : (weaponsOwned < 3 ? 3 : 1);
    };
    const size_t n = std::min<size_t>(offer.size(), 4);
    size_t best = 0;
    for (size_t i = 1; i < n; ++i) {
        const int ri = rank(offer[i]), rb = rank(offer[best]);
        if (ri > rb || (ri == rb && offer[i]->Level() < offer[best]->Level())) best = i;
    }
    if (weaponsOwned == 0 && rank(offer[best]) == 0 && mayRedraw) return -1;
    return static_cast<int32_t>(best);
}

bool RunAutoplay::IsWeapon(const Ability* ability) {
    if (!weaponNamesRead) {
        weaponNamesRead = true;
        if (const LevelBlueprint* level = director ? director->Level() : nullptr)
            for (const engine::Template* prefab : level->abilityPrefabs)
                if (prefab && prefab->Path().starts_with(WEAPONS_FOLDER))
                    weaponNames.push_back(prefab->Root().value("name", std::string()));
    }
    if (!ability) return false;
    return std::find(weaponNames.begin(), weaponNames.end(), ability->GetGameObject()->Name()) != weaponNames.end();
}

// The weapons reach only so far: while no crowd is near, up to the nearest monster
// (to the hold distance); once the monsters within the flee radius make a crowd, away
// from them, the nearer the harder. Towards the nearest gem or coin, the less the
// closer the crowd, and along a slow turn, so that the character keeps moving.
Vector2 RunAutoplay::Steering() const {
    if (!character || !entityManager) return {};
    const Vector2 p = character->Position();
    Vector2 flee{};
    float danger = 0;
    Vector2 hunt{};
    float nearestMonster = 1e30f;
    for (Monster* m : entityManager->LivingMonsters()) {
        const Vector2 away = p - m->Position();
        const float d = away.Magnitude();
        if (d < nearestMonster) {
            nearestMonster = d;
            hunt = away * -1;
        }
        if (!(d < fleeRadius) || d <= 1e-4f) continue;
        const float w = 1 - d / fleeRadius;
        flee += away * (w * w / d);
        danger += w;
    }

    Vector2 seek{};
    float nearest = seekRadius * seekRadius;
    for (Collectable* c : entityManager->MagneticCollectables()) {
        if (c->BeingCollected()) continue;
        const Vector2 to = c->GetTransform()->Position().XY() - p;
        const float d2 = to.SqrMagnitude();
        if (d2 < nearest) {
            nearest = d2;
            seek = to;
        }
    }
    if (seek.SqrMagnitude() > 0) seek = seek.Normalized() * (1 / (1 + danger));

    const float t = director ? director->LevelTime() : 0;
    const Vector2 wander = Vector2{std::cos(0.15f * t), std::sin(0.15f * t)} * wanderWeight;
    if (nearestMonster > holdDistance && danger < crowd) hunt = hunt.Normalized() * huntWeight;
    else hunt = {};
    if (danger < crowd) flee = {};
    const Vector2 v = flee * fleeWeight + seek + wander + hunt;
    return v.SqrMagnitude() > 1e-8f ? v.Normalized() : wander.Normalized();
}

std::string RunAutoplay::Summary() const {
    const bool ended = director && director->RunEnded() && gameOverDialog && gameOverDialog->WasOpened();
    const std::string& mode = CrossSceneData::PlayMode();
    const CharacterBlueprint* blueprint = character ? character->Blueprint() : nullptr;
    GameOverData r;
    if (ended) {
        r = gameOverDialog->Report();
    } else {
        // The statistics so far, scored as the result screen would without the boss.
        r.result = "Unfinished";
        r.mode = mode;
        r.characterName = blueprint ? blueprint->name : std::string();
        r.level = character ? character->CurrentLevel() : 0;
        r.playTime = GameOverDialog::Round(director ? director->LevelTime() : 0);
        r.monstersKilled = statsManager ? statsManager->MonstersKilled() : 0;
        r.damageDealt = GameOverDialog::Round(statsManager ? statsManager->DamageDealt() : 0);
        r.damageTaken = GameOverDialog::Round(statsManager ? statsManager->DamageTaken() : 0);
        r.point = GameOverDialog::CalculatePoint(mode, r.playTime, r.damageDealt, r.monstersKilled, false);
        // The HUD's slots as the result screen would list them.
        if (AbilityManager* abilities = character ? character->GetAbilityManager() : nullptr)
            for (const AbilityContainer* slot : abilities->abilityContainer) {
                if (!slot) continue;
                const engine::Sprite* icon = slot->AbilityImage() ? slot->AbilityImage()->GetSprite() : nullptr;
                r.abilities.push_back((icon ? icon->Name() : std::string()) + "-" + std::to_string(slot->Level()));
            }
    }
    std::ostringstream out;
    out << "== Run statistics ==\n"
        << "Mode: " << r.mode << "\n"
        << "Character: " << r.characterName << "\n"
        << "Result: " << r.result << "\n"
        << "Time: " << r.playTime << " s\n"
        << "Level: " << r.level << "\n"
        << "Monsters killed: " << r.monstersKilled << "\n"
        << "Damage dealt: " << r.damageDealt << "\n"
        << "Damage taken: " << r.damageTaken << "\n"
        << "Coins gained: " << (statsManager ? statsManager->CoinsGained() : 0) << "\n"
        << "Abilities picked: " << picks << "\n"
        << "Abilities:";
    for (const std::string& a : r.abilities) out << ' ' << a;
    out << "\n"
        << "Score: " << r.point << "\n"
        << "== End of run statistics ==\n";
    return out.str();
}

void RunAutoplay::Finish() {
    finished = true;
    lastSummary = Summary();
    engine::Application::Quit();
}

}  // namespace Nocthar
