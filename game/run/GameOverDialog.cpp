/*
 * Turns the end of a run into a result screen and one report. Open rounds the statistics, scores
 * them, and fills first the labels and then the report from the same numbers; AddResultRows adds a
 * row and a report entry for the ability slots, the report is sent, and only then does the box
 * show. The opened flag lets a single Open through, and choiceMade does the same for the player's
 * pick between retry and menu.
 */
#include "game/run/GameOverDialog.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Rounding.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Time.hpp"
#include "engine/localization/LocalizationSettings.hpp"
#include "engine/storage/PlayerPrefs.hpp"
#include "game/abilities/AbilityContainer.hpp"
#include "game/abilities/AbilityManager.hpp"
#include "game/battle/Character.hpp"
#include "game/menu/CrossSceneData.hpp"
#include "game/online/API.hpp"
#include "game/run/RunReports.hpp"
#include "game/run/StatsManager.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(GameOverDialog);

namespace {
// Falls back to the entry's own name when the table gives no text, so a missing translation still
// leaves a readable label.
std::string Localized(const char* entry) {
    std::string text = engine::LocalizationSettings::GetLocalizedString(GameOverDialog::TABLE, entry);
    return text.empty() ? std::string(entry) : text;
}

void Show(engine::TextLabel* label, const std::string& text) {
    if (label) label->SetText(text);
}
}  // namespace

int32_t GameOverDialog::Round(float value) {
    const double rounded = engine::RoundHalfToEven(static_cast<double>(value));
    // A NaN would pass through clamp unchanged, and casting it to an integer is undefined, so it
    // becomes 0 first. Otherwise 2.5 gives 2, 3.5 gives 4 and 1e12 gives 2147483647.
    if (std::isnan(rounded)) return 0;
    constexpr double low = std::numeric_limits<int32_t>::min(), high = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::clamp(rounded, low, high));
}

int32_t GameOverDialog::CalculatePoint(const std::string& playMode, int32_t time, int32_t dealt, int32_t kills,
                                       bool finalBossKilled) {
    const int64_t t = time, d = dealt, k = kills;
    int64_t base = 0, bonus = 0, cap = 0;
    if (playMode == "Hard") {
        // Time counts up to 300 s here, against 600 s in the other modes. With 400 s, 5000 damage
        // and 200 kills the base is (2 * (90000 + 5000) + 24000) / 100 = 2140, or 6140 with the
        // final boss.
        const int64_t tc = std::min<int64_t>(t, 300);
        base = (2 * (tc * tc + d) + 120 * k) / 100;
        bonus = 4000;
        cap = 10000;
    } else if (playMode == "Cursed") {
        const int64_t tc = std::min<int64_t>(t, 600);
        base = (tc * tc + 60 * k + d) / 100;
        bonus = 1500;
        cap = 9000;
    } else {
        // Any mode name other than the two above lands here. With 600 s, 200 kills and 5001 damage
        // the base is (360000 + 6000 + 2500) / 100 = 3685; the halved damage drops its fraction.
        const int64_t tc = std::min<int64_t>(t, 600);
        base = (tc * tc + 30 * k + d / 2) / 100;
        bonus = 1000;
        cap = 7000;
    }
    // The cap comes after the bonus, so the final boss cannot lift a score over it: a Hard base of
    // 9000 plus 4000 gives 10000. The cap also keeps the cast below in range at the top, so only
    // the lower end needs its own guard.
    const int64_t total = std::min(base + (finalBossKilled ? bonus : 0), cap);
    return static_cast<int32_t>(std::max<int64_t>(total, std::numeric_limits<int32_t>::min()));
}

void GameOverDialog::Open(bool victory, StatsManager* statsManager, float levelTime, bool finalBossKilled,
                          Character* character) {
    // One result per run: the screen, the report and the choices happen once.
    if (opened) {
        engine::Log::Warning("The result screen is already open: a second run end is ignored");
        return;
    }
    // Set before any other work, so that an Open reached again from inside this one is refused as
    // well.
    opened = true;
    if (menuButton) {
        menuButton->Init();
        menuButton->OnSelected = engine::Delegate<void()>::Bind(this, &GameOverDialog::OnSelected);
    }
    if (gameOverImage) gameOverImage->SetSprite(victory ? victorySprite : gameOverSprite);
    Show(retry, Localized(victory ? "Again" : "Retry"));

    const CharacterBlueprint* blueprint = character ? character->Blueprint() : nullptr;
    const int32_t currentLevel = character ? character->CurrentLevel() : 0;
    const std::string& playMode = CrossSceneData::PlayMode();
    const int32_t kills = statsManager ? statsManager->MonstersKilled() : 0;
    Show(name, blueprint ? blueprint->name : std::string());
    Show(level, "lv." + std::to_string(currentLevel));
    if (characterImage && blueprint && !blueprint->walkSpriteSequence.empty())
        characterImage->SetSprite(blueprint->walkSpriteSequence[0]);
    Show(mode, playMode);
    Show(enemiesRouted, std::to_string(kills));

    // Rounded once and reused, so the label, the score and the report agree on the damage.
    const int32_t dealt = Round(statsManager ? statsManager->DamageDealt() : 0);
    const int32_t taken = Round(statsManager ? statsManager->DamageTaken() : 0);
    Show(damageDealt, std::to_string(dealt));
    const int32_t seconds = Round(levelTime);
    const int32_t score = CalculatePoint(playMode, seconds, dealt, kills, finalBossKilled);
    Show(time, std::to_string(seconds));
    Show(point, std::to_string(score));

    const std::optional<PlayerBoostingData> boosting = RunReports::ReadBoostingData();
    // Starts blank because AddResultRows appends to the ability list instead of replacing it.
    report = GameOverData{};
    report.sessionId = engine::PlayerPrefs::GetString(API::SESSION_KEY);
    report.walletAddress = RunReports::WalletAddress(boosting);
    report.playTime = seconds;
    report.monstersKilled = kills;
    report.damageDealt = dealt;
    report.damageTaken = taken;
    report.point = score;
    report.mode = playMode;
    report.result = victory ? "Victory" : "Defeated";
    // Read back from the label filled above, with the blueprint as the fallback for a screen
    // without a name label.
    report.characterName = name ? name->Text() : (blueprint ? blueprint->name : std::string());
    report.level = currentLevel;
    // A null argument keeps the character already set on the dialog. This has to come before
    // AddResultRows, which takes the ability slots from playerCharacter.
    playerCharacter = character ? character : playerCharacter;
    AddResultRows();
    report.endTime = RunReports::UtcRoundTrip(std::chrono::system_clock::now());
    RunReports::SendGameOver(report);

    if (background) background->SetActive(true);
    DialogBox::Open();
    // The list was set up while hidden: frame its first choice now that it shows.
    if (menuButton) menuButton->HighlightSelection();
}

// The report entry is added even when there is no prefab or container to show a row in. An icon
// named Sword at level 3 gives "Sword-3", and a slot without an icon gives "-3".
void GameOverDialog::AddResultRows() {
    AbilityManager* abilities = playerCharacter ? playerCharacter->GetAbilityManager() : nullptr;
    if (!abilities) return;
    for (AbilityContainer* slot : abilities->abilityContainer) {
        if (!slot) continue;
        engine::Sprite* icon = slot->AbilityImage() ? slot->AbilityImage()->GetSprite() : nullptr;
        if (abilityContainerPrefab && abilityContainer) {
            engine::GameObject* row = engine::Instantiate(*abilityContainerPrefab, abilityContainer->GetTransform());
            if (AbilityContainer* shown = row ? row->GetComponentInChildren<AbilityContainer>(true) : nullptr) {
                if (shown->AbilityImage()) shown->AbilityImage()->SetSprite(icon);
                shown->SetLevel(slot->Level());
                if (shown->LevelText()) shown->LevelText()->SetText("lv. " + std::to_string(slot->Level()));
            }
        }
        report.abilities.push_back((icon ? icon->Name() : std::string()) + "-" + std::to_string(slot->Level()));
    }
}

void GameOverDialog::Close() {
    DialogBox::Close();
    if (background) background->SetActive(false);
}

// Index 0 is retry and index 1 the menu; any other index leaves choiceMade clear, so the player
// can still choose. After a choice, further selections do nothing while the scene change is under
// way.
void GameOverDialog::OnSelected() {
    if (!menuButton || choiceMade) return;
    switch (menuButton->currentIndex) {
        case 0: {
            choiceMade = true;
            const CharacterBlueprint* blueprint = playerCharacter ? playerCharacter->Blueprint() : nullptr;
            RunReports::RetryOrMenu(blueprint ? blueprint->energyConsumption : 0);
            break;
        }
        case 1:
            choiceMade = true;
            // LevelManager::EndRun stopped game time for this screen; it has to run again for the
            // menu.
            engine::Time::SetTimeScale(1);
            engine::SceneManager::LoadScene(RunReports::MENU_SCENE);
            break;
        default:
            break;
    }
}

void GameOverDialog::OnUpdate() {
    if (menuButton) menuButton->OnChange(true);
}

void GameOverDialog::Reflect(engine::Reflector& r) {
    DialogBox::Reflect(r);
    r("gameOverImage", gameOverImage);
    r("victorySprite", victorySprite);
    r("gameOverSprite", gameOverSprite);
    r("name", name);
    r("level", level);
    r("mode", mode);
    r("time", time);
    r("enemiesRouted", enemiesRouted);
    r("damageDealt", damageDealt);
    r("point", point);
    r("retry", retry);
    r("characterImage", characterImage);
    r("background", background);
    r("defeatedBy", defeatedBy);
    r("abilityContainerPrefab", abilityContainerPrefab);
    r("abilityContainer", abilityContainer);
    r("menuButton", menuButton);
    r("playerCharacter", playerCharacter);
}

}  // namespace Nocthar
