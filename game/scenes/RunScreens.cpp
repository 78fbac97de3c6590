/*
 * Builds the run's overlay panels in code: a pause menu, a message notice and a result screen,
 * each a tree of game objects under the given canvas. Every builder creates the objects, adds
 * their components, stores pointers to the parts in the component that will drive them, hides what
 * it built and returns that component (the notice returns two parts). Captions are looked up while
 * building and handed over as plain strings, while values that depend on the run start empty. The
 * builders share only constants, so they can be called in any order.
 */
#include "game/scenes/RunScreens.hpp"
#include "game/scenes/SceneUi.hpp"

#include <string>

#include "engine/assets/AssetDatabase.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Template.hpp"
#include "engine/localization/LocalizationSettings.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/ui/HorizontalLayoutGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/TextLabel.hpp"
#include "game/foundations/ui/DialogBox.hpp"
#include "game/foundations/ui/MenuButton.hpp"
#include "game/foundations/ui/Settings.hpp"
#include "game/run/GameOverDialog.hpp"
#include "game/run/NotificationInGame.hpp"
#include "game/run/PauseMenu.hpp"

namespace Nocthar {
namespace {
using engine::Color;
using engine::GameObject;
using engine::TextAlignment;
using engine::Vector2;
using namespace SceneUi;

// Red, green, blue and opacity from 0 to 1: at 0.94 a panel lets a trace of what lies behind it
// through, while the backdrop at 0.6 only dims it.
const Color PANEL{0.09f, 0.06f, 0.16f, 0.94f};
const Color BACKDROP{0, 0, 0, 0.6f};
const Color HIGHLIGHT{0.98f, 0.78f, 0.25f, 1};
const Color CAPTION{0.75f, 0.72f, 0.85f, 1};
const Vector2 CHOICE_SIZE{260, 56};

// All three panels take their captions from the result dialog's table. An entry with no text there
// shows its own key, so a missing translation still leaves a readable button.
std::string Text(const char* entry) {
    std::string text = engine::LocalizationSettings::GetLocalizedString(GameOverDialog::TABLE, entry);
    return text.empty() ? std::string(entry) : text;
}

// The statistic rows of the result screen: caption left, value right.
engine::TextLabel* Statistic(engine::Transform* parent, float y, const char* caption) {
    // The object names come from the untranslated caption, so "Time" gives "Time Caption" and
    // "Time Value" in every language; only the shown text is translated.
    Label(std::string(caption) + " Caption", parent, {30, y}, {300, 36}, Text(caption), 26, TextAlignment::MiddleLeft,
          CAPTION);
    return Label(std::string(caption) + " Value", parent, {250, y}, {180, 36}, "", 28, TextAlignment::MiddleRight);
}
}  // namespace

PauseMenu* RunScreens::BuildPauseMenu(engine::Transform* canvas) {
    GameObject* root = GameObject::Create("Pause", canvas);
    root->AddComponent<engine::RectTransform>()->SetAnchors({0, 0}, {1, 1});
    auto* pause = root->AddComponent<PauseMenu>();

    // The menu component sits on the root and only this child is hidden below, so the root stays
    // active while the menu is closed.
    GameObject* panel = Node("Pause Panel", root->GetTransform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    Fill(panel, BACKDROP);
    GameObject* box = Centred("Box", panel->GetTransform(), {0, 0}, {380, 380});
    Fill(box, PANEL);
    Label("Title", box->GetTransform(), {0, 135}, {340, 60}, Text("Paused"), 44, TextAlignment::MiddleCenter, HIGHLIGHT);
    auto* list = box->AddComponent<MenuButton>();
    // The choices stand 75 apart and are 56 high, which leaves 19 between them.
    list->menuItems = {Choice("Resume", box->GetTransform(), {0, 50}, Text("Resume"), CHOICE_SIZE),
                       Choice("Restart", box->GetTransform(), {0, -25}, Text("Restart"), CHOICE_SIZE),
                       Choice("Quit", box->GetTransform(), {0, -100}, Text("Quit"), CHOICE_SIZE)};
    // The music switch of the list (M or gamepad button 6).
    GameObject* music = Centred("Music", box->GetTransform(), {150, 150}, {40, 40});
    // The image gets no sprite here; the switch holds both sprites and the image they are for.
    auto* musicSwitch = music->AddComponent<Settings>();
    musicSwitch->musicButton = music->AddComponent<engine::Image>();
    musicSwitch->muteImage = engine::AssetDatabase::Load<engine::Sprite>(MUTE_SPRITE);
    musicSwitch->unmuteImage = engine::AssetDatabase::Load<engine::Sprite>(UNMUTE_SPRITE);
    list->settings = musicSwitch;
    pause->pauseMenu = panel;
    pause->menuButton = list;
    panel->SetActive(false);
    return pause;
}

RunScreens::Notice RunScreens::BuildNotice(engine::Transform* canvas) {
    GameObject* panel = Centred("Notice", canvas, {0, 0}, {560, 260});
    Fill(panel, PANEL);
    Notice notice;
    notice.dialog = panel->AddComponent<DialogBox>();
    notice.dialog->appearInstantly = true;
    notice.text = Label("Message", panel->GetTransform(), {0, 40}, {520, 120}, "", 26, TextAlignment::MiddleCenter);
    // The message is filled in later and its length is unknown here, so it wraps within the
    // label's width.
    notice.text->SetWrap(true);
    auto* choices = panel->AddComponent<NotificationInGame>();
    choices->menuItems = {Choice("Menu", panel->GetTransform(), {0, -80}, Text("Menu"), CHOICE_SIZE)};
    panel->SetActive(false);
    return notice;
}

GameOverDialog* RunScreens::BuildGameOverDialog(engine::Transform* canvas) {
    GameObject* backdrop = Node("Result Backdrop", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    Fill(backdrop, BACKDROP);
    // The backdrop is the panel's sibling, not its child, so hiding or showing one leaves the
    // other as it is; the dialog gets a pointer to it for that reason.
    backdrop->SetActive(false);

    GameObject* panel = Centred("Result", canvas, {0, 0}, {760, 620});
    Fill(panel, PANEL);
    auto* dialog = panel->AddComponent<GameOverDialog>();
    dialog->appearInstantly = true;
    dialog->background = backdrop;
    engine::Transform* p = panel->GetTransform();

    GameObject* headline = Centred("Headline", p, {0, 250}, {96, 96});
    dialog->gameOverImage = headline->AddComponent<engine::Image>();
    dialog->victorySprite = engine::AssetDatabase::Load<engine::Sprite>(VICTORY_SPRITE);
    dialog->gameOverSprite = engine::AssetDatabase::Load<engine::Sprite>(DEFEAT_SPRITE);

    GameObject* portrait = Centred("Character", p, {-250, 110}, {128, 128});
    dialog->characterImage = portrait->AddComponent<engine::Image>();
    dialog->name = Label("Name", p, {-250, 20}, {220, 36}, "", 28, TextAlignment::MiddleCenter);
    dialog->level = Label("Level", p, {-250, -20}, {220, 32}, "", 24, TextAlignment::MiddleCenter, CAPTION);
    dialog->mode = Label("Mode", p, {-250, -60}, {220, 32}, "", 24, TextAlignment::MiddleCenter, HIGHLIGHT);

    // Rows are 45 apart and 36 high, leaving 9 between them. A fifth would fall at -30, close to
    // the ability strip at -70.
    dialog->time = Statistic(p, 150, "Time");
    dialog->enemiesRouted = Statistic(p, 105, "Enemies Routed");
    dialog->damageDealt = Statistic(p, 60, "Damage Dealt");
    dialog->point = Statistic(p, 15, "Point");
    dialog->point->SetColor(HIGHLIGHT);

    GameObject* rows = Centred("Abilities", p, {90, -70}, {480, 64});
    auto* layout = rows->AddComponent<engine::HorizontalLayoutGroup>();
    layout->SetSpacing(12);
    layout->SetChildAlignment(TextAlignment::MiddleCenter);
    // The strip starts empty: the dialog gets the container and the template for its entries. The
    // container must already have its RectTransform from Centred, as none is added here.
    dialog->abilityContainer = rows->GetComponent<engine::RectTransform>();
    dialog->abilityContainerPrefab = engine::AssetDatabase::Load<engine::Template>(ROW_TEMPLATE);

    auto* list = panel->AddComponent<MenuButton>();
    // Kept in a variable because it is used twice: the list takes the button itself, the dialog
    // the label inside it.
    GameObject* retry = Choice("Retry", p, {-150, -230}, Text("Retry"), CHOICE_SIZE);
    list->menuItems = {retry, Choice("Menu", p, {150, -230}, Text("Menu"), CHOICE_SIZE)};
    dialog->retry = retry->GetComponentInChildren<engine::TextLabel>();
    dialog->menuButton = list;
    panel->SetActive(false);
    return dialog;
}

}  // namespace Nocthar
