/*
 * Builds the main menu in code: one canvas with the sky, counters, lists, panels and notices, and
 * a separate object with the music, the wallet, the sign-in and the MainMenu component. Each
 * helper makes one part and returns the component that other parts need, and Build passes these on
 * as pointers. Creation order decides what lies on top, since later children cover earlier ones.
 * The panels, the mode list, the star band and the menu object are inactive while they are wired,
 * so their hooks do not meet half-set fields.
 */
#include "game/scenes/MenuScene.hpp"

#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Template.hpp"
#include "engine/core/Time.hpp"
#include "engine/localization/LocalizationSettings.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/storage/Config.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/GridLayoutGroup.hpp"
#include "engine/ui/HorizontalLayoutGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/TextLabel.hpp"
#include "game/foundations/blueprints/CharacterBlueprint.hpp"
#include "game/foundations/ui/DialogBox.hpp"
#include "game/foundations/ui/MenuButton.hpp"
#include "game/foundations/ui/Settings.hpp"
#include "game/menu/BackgroundMusic.hpp"
#include "game/menu/CharacterSelector.hpp"
#include "game/menu/CheckGameUpdate.hpp"
#include "game/menu/CoinDisplay.hpp"
#include "game/menu/Guide.hpp"
#include "game/menu/LocalizeFontEvent.hpp"
#include "game/menu/MainMenu.hpp"
#include "game/menu/Mode.hpp"
#include "game/menu/OutOfEnergy.hpp"
#include "game/menu/PointerChoice.hpp"
#include "game/menu/UILoopMovement.hpp"
#include "game/online/LoginWithAdapter.hpp"
#include "game/online/WalletConnector.hpp"
#include "game/scenes/GameScene.hpp"
#include "game/scenes/SceneUi.hpp"

namespace Nocthar {
namespace {
using engine::Color;
using engine::GameObject;
using engine::TextAlignment;
using engine::Vector2;
using namespace SceneUi;

// Evaluated for the call to Register, which ties the build index and the name to Build; the value
// true has no meaning of its own.
const bool registered = (engine::SceneManager::Register(MenuScene::BUILD_INDEX, MenuScene::NAME, &MenuScene::Build), true);

// The canvas's reference size. The star band is measured by it too, so both follow a change made
// here.
constexpr float WIDTH = 1280, HEIGHT = 720;
const Color SKY{0.07f, 0.05f, 0.13f, 1};
const Color PANEL{0.09f, 0.06f, 0.16f, 0.97f};
const Color GOLD{0.98f, 0.78f, 0.25f, 1};
const Color ITEM{0.2f, 0.15f, 0.3f, 1};
const Color CAPTION{0.75f, 0.72f, 0.85f, 1};
const Color BUTTON{0.24f, 0.2f, 0.4f, 1};

// Falls back to the entry's own name when the lookup gives an empty text, so a missing "Play"
// still shows as Play and not as a blank button. The text is fetched once, while the scene is
// being built.
std::string Text(const char* entry) {
    std::string text = engine::LocalizationSettings::GetLocalizedString("Menu", entry);
    return text.empty() ? std::string(entry) : text;
}

// A button with a caption; the caller binds its click.
engine::Button* CaptionButton(const std::string& name, engine::Transform* parent, Vector2 position, Vector2 size,
                              const std::string& caption, float fontSize = 22, Color color = BUTTON) {
    GameObject* go = Centred(name, parent, position, size);
    Fill(go, color);
    auto* button = go->AddComponent<engine::Button>();
    // The caption's box is as large as the button, so the text is aligned within the whole face.
    Label("Caption", go->GetTransform(), {0, 0}, size, caption, fontSize);
    return button;
}

// The close control of a panel for mouse and touch, in its upper right corner.
engine::Button* CloseButton(engine::Transform* panel, Vector2 panelSize) {
    // Positions count from the panel's centre. On a panel of 1000 by 690 the button's centre lands
    // on {470, 315}, and with a side of 44 it ends 8 units from the top and right edges.
    return CaptionButton("Close", panel, {panelSize.x / 2 - 30, panelSize.y / 2 - 30}, {44, 44}, "X", 24,
                         Color{0.45f, 0.16f, 0.2f, 1});
}

// Common start of the four dialogs below. The panel comes back inactive with its DialogBox
// attached, and the caller adds the contents as children and further components on the same
// object.
DialogBox* Panel(const std::string& name, engine::Transform* canvas, Vector2 size, Color color = PANEL) {
    GameObject* panel = Centred(name, canvas, {0, 0}, size);
    // Built closed: the parts' enable hooks run when it first opens, fully assembled.
    panel->SetActive(false);
    Fill(panel, color);
    auto* dialog = panel->AddComponent<DialogBox>();
    dialog->appearInstantly = true;
    return dialog;
}

// Lets a pointer pick one of a notice's items, as Return would on it.
void PointerPicks(Notification* notice) {
    // Walks the list as it is now, so it has to be called after menuItems is filled; an item added
    // later would not answer to the pointer.
    for (size_t i = 0; i < notice->menuItems.size(); ++i) {
        auto* pointer = notice->menuItems[i]->AddComponent<PointerChoice>();
        pointer->index = static_cast<int32_t>(i);
        pointer->onPick = [notice](int32_t index) {
            // ChangeSelection takes a step and not a target: with item 0 current, a pick of item 1
            // passes 1, and the way back passes -1. The selection must have moved before
            // OnSelected, which is given no index.
            if (index != notice->currentIndex) notice->ChangeSelection(index - notice->currentIndex);
            notice->OnSelected();
        };
    }
}

// One object is picture, button and switch at once. Its image gets no sprite here; both pictures
// go to the Settings component, which the main list and the mode list also share.
Settings* MusicSwitch(engine::Transform* canvas) {
    GameObject* music = Node("Music", canvas, {1, 0}, {1, 0}, {-40, 40}, {44, 44});
    auto* musicSwitch = music->AddComponent<Settings>();
    musicSwitch->musicButton = music->AddComponent<engine::Image>();
    musicSwitch->muteImage = engine::AssetDatabase::Load<engine::Sprite>("run/sprites/sound_off.json");
    musicSwitch->unmuteImage = engine::AssetDatabase::Load<engine::Sprite>("run/sprites/sound_on.json");
    music->AddComponent<engine::Button>()->OnClick().Add(musicSwitch, &Settings::PlayPauseMusic);
    return musicSwitch;
}

// Builds the three mode cards and returns the component that selects among them. The cards' images
// are created without a sprite, while the selected and unselected ones are held by Mode.
Mode* ModeList(engine::Transform* canvas) {
    GameObject* root = Centred("Modes", canvas, {0, -40}, {1000, 300});
    root->SetActive(false);
    auto* mode = root->AddComponent<Mode>();
    mode->selectedSprite = engine::AssetDatabase::Load<engine::Sprite>("menu/sprites/mode_selected.json");
    mode->unSelectedSprite = engine::AssetDatabase::Load<engine::Sprite>("menu/sprites/mode_unselected.json");
    Label("Title", root->GetTransform(), {0, 120}, {600, 50}, Text("Choose Mode"), 34, TextAlignment::MiddleCenter, GOLD);
    // Same names and order as GameScene::MODES. Each one serves both as the object's name and as
    // the key for its translated caption, so renaming one changes both.
    const char* names[] = {"Normal", "Hard", "Cursed"};
    const Color tints[] = {{0.55f, 0.85f, 0.6f, 1}, {0.95f, 0.6f, 0.35f, 1}, {0.75f, 0.5f, 0.95f, 1}};
    for (int i = 0; i < 3; ++i) {
        // The centres fall on -300, 0 and 300; cards 240 wide leave gaps of 60 between them.
        GameObject* item = Centred(names[i], root->GetTransform(), {-300.0f + 300.0f * i, -10}, {240, 180});
        item->AddComponent<engine::Image>();
        Label("Caption", item->GetTransform(), {0, 30}, {220, 50}, Text(names[i]), 32, TextAlignment::MiddleCenter,
              tints[i]);
        // The child's name is the constant that Mode declares, so both sides agree on it.
        GameObject* select = Centred(Mode::SELECT_BUTTON, item->GetTransform(), {0, -50}, {150, 44});
        Fill(select, GOLD);
        Label("Caption", select->GetTransform(), {0, 0}, {150, 44}, Text("Select"), 22, TextAlignment::MiddleCenter,
              Color{0.1f, 0.07f, 0.18f, 1});
        mode->menuItems.push_back(item);
    }
    root->SetActive(false);
    return mode;
}

// The two components of the character panel that the rest of the menu needs. They sit on the same
// object, so switching that object off hides and stops both.
struct CharacterPanel {
    DialogBox* dialog = nullptr;
    CharacterSelector* selector = nullptr;
};

// Builds the character chooser. The coin display has to exist already, because the selector is
// given a pointer to it.
CharacterPanel Characters(engine::Transform* canvas, CoinDisplay* coins) {
    CharacterPanel panel;
    const Vector2 size{1000, 690};
    panel.dialog = Panel("Characters", canvas, size);
    engine::Transform* p = panel.dialog->GetTransform();
    CloseButton(p, size)->OnClick().Add(panel.dialog, &DialogBox::Close);
    Label("Title", p, {0, 310}, {600, 44}, Text("Choose Character"), 30, TextAlignment::MiddleCenter, GOLD);

    // Room for four columns and two rows of 96 unit cells with their gaps: 4 * 96 + 3 * 14 = 426
    // wide and 2 * 96 + 12 = 204 high. The column count itself comes from CharacterSelector::ROW,
    // so a change there needs a new size here.
    GameObject* portraits = Centred("Portraits", p, {0, 180}, {4 * 96 + 3 * 14, 2 * 96 + 12});
    auto* grid = portraits->AddComponent<engine::GridLayoutGroup>();
    grid->SetCellSize({96, 96});
    grid->SetSpacing({14, 12});
    grid->SetColumns(CharacterSelector::ROW);

    auto* selector = panel.dialog->GetGameObject()->AddComponent<CharacterSelector>();
    // A blueprint that does not load is left out, so the list may be shorter than CHARACTERS and
    // its indexes may then differ from that array's.
    for (const char* path : GameScene::CHARACTERS)
        if (auto* blueprint = engine::AssetDatabase::Load<CharacterBlueprint>(path))
            selector->characterBlueprints.push_back(blueprint);
    selector->characterCardPrefab = engine::AssetDatabase::Load<engine::Template>(MenuScene::CARD_TEMPLATE);
    selector->characterImagePrefab = engine::AssetDatabase::Load<engine::Template>(MenuScene::PORTRAIT_TEMPLATE);
    selector->characterImagesContainer = portraits;
    selector->selectedImage = engine::AssetDatabase::Load<engine::Sprite>("abilities/sprites/icon_frame_selected.json");
    selector->unselectedImage =
        engine::AssetDatabase::Load<engine::Sprite>("abilities/sprites/icon_frame_unselected.json");
    selector->coinDisplay = coins;
    panel.selector = selector;
    panel.dialog->GetGameObject()->SetActive(false);
    return panel;
}

// Builds the notice and plugs it into the selector, which must therefore be made first. Its
// mainMenu stays unset here, because the menu object is created later; Build fills it in at the
// end.
OutOfEnergy* OutOfEnergyNotice(engine::Transform* canvas, CharacterSelector* selector) {
    const Vector2 size{640, 320};
    DialogBox* dialog = Panel("Out Of Energy", canvas, size);
    engine::Transform* p = dialog->GetTransform();
    auto* notice = dialog->GetGameObject()->AddComponent<OutOfEnergy>();
    notice->linkUrl = engine::Config::GetString(OutOfEnergy::LINK_SETTING);
    Label("Title", p, {0, 110}, {560, 44}, Text("Out Of Energy Title"), 32, TextAlignment::MiddleCenter, GOLD);
    Label("Message", p, {0, 30}, {560, 90}, Text("Out Of Energy Message"), 22)->SetWrap(true);
    // The place in this list is the index that a pointer pick reports: 0 for Shop, 1 for Logout.
    notice->menuItems = {Choice("Shop", p, {-150, -90}, Text("Shop"), {260, 58}),
                         Choice("Logout", p, {150, -90}, Text("Logout"), {260, 58})};
    PointerPicks(notice);
    CloseButton(p, size)->OnClick().Add(dialog, &DialogBox::Close);
    // The selector receives the dialog and not the notice, so from there it is handled as a plain
    // DialogBox.
    selector->outOfEnergyDialog = dialog;
    dialog->GetGameObject()->SetActive(false);
    return notice;
}

// Builds the guide, a picture with a title that is paged through. Unlike the selector and the
// notices, the Guide component sits on a child of the panel and reaches the panel through
// guideBox.
DialogBox* GuideBox(engine::Transform* canvas) {
    const Vector2 size{760, 560};
    DialogBox* box = Panel("Guide", canvas, size);
    engine::Transform* p = box->GetTransform();
    CloseButton(p, size)->OnClick().Add(box, &DialogBox::Close);
    Label("Heading", p, {0, 240}, {500, 44}, Text("Guide"), 32, TextAlignment::MiddleCenter, GOLD);
    // As large as the panel and centred on it, so positions inside it read the same as positions
    // on the panel.
    GameObject* content = Centred("Content", p, {0, 0}, {760, 560});
    auto* guide = content->AddComponent<Guide>();
    guide->guideBox = box;
    // Frame and picture share the centre {0, 40}; 300 against 256 leaves a border of 22 on each
    // side.
    Fill(Centred("Frame", content->GetTransform(), {0, 40}, {300, 300}), ITEM);
    guide->selectedImage = Centred("Picture", content->GetTransform(), {0, 40}, {256, 256})->AddComponent<engine::Image>();
    guide->selectedImage->SetRaycastTarget(false);
    // Created without text; the titles are kept in the guide's titleList.
    guide->selectedTitle = Label("Title", content->GetTransform(), {0, -150}, {700, 44}, "", 26);
    GameObject* dots = Centred("Pages", content->GetTransform(), {0, -205}, {300, 26});
    auto* layout = dots->AddComponent<engine::HorizontalLayoutGroup>();
    layout->SetSpacing(12);
    layout->SetChildAlignment(TextAlignment::MiddleCenter);
    guide->pagination = dots->GetComponent<engine::RectTransform>();
    guide->paginationImagePrefab = engine::AssetDatabase::Load<engine::Template>(MenuScene::DOT_TEMPLATE);
    // Both lists grow by one entry per page, so the same index gives a page's picture and its
    // title. The picture is pushed without a test, since leaving out a failed one would shift the
    // later pictures against their titles.
    for (const MenuScene::GuidePage& page : MenuScene::GUIDE_PAGES) {
        guide->guideImageList.push_back(engine::AssetDatabase::Load<engine::Sprite>(page.picture));
        guide->titleList.push_back(Text(page.title));
    }
    // The two arrows sit at the height of the picture's centre, 260 to either side, clear of the
    // frame that ends at 150.
    CaptionButton("Prev", content->GetTransform(), {-260, 40}, {64, 64}, "<", 34)->OnClick().Add(guide, &Guide::Prev);
    CaptionButton("Next", content->GetTransform(), {260, 40}, {64, 64}, ">", 34)->OnClick().Add(guide, &Guide::Next);
    box->GetGameObject()->SetActive(false);
    return box;
}

// Returns the dialog and not the notice on it, because the dialog is what MainMenu takes as
// checkGameUpdate.
DialogBox* UpdateNotice(engine::Transform* canvas) {
    const Vector2 size{640, 300};
    DialogBox* dialog = Panel("Update", canvas, size);
    engine::Transform* p = dialog->GetTransform();
    auto* notice = dialog->GetGameObject()->AddComponent<CheckGameUpdate>();
    notice->dialogBox = dialog;
    notice->linkUrl = engine::Config::GetString(CheckGameUpdate::LINK_SETTING);
    Label("Title", p, {0, 95}, {560, 44}, Text("Update Title"), 32, TextAlignment::MiddleCenter, GOLD);
    Label("Message", p, {0, 25}, {560, 70}, Text("Update Message"), 22)->SetWrap(true);
    notice->menuItems = {Choice("Download", p, {0, -85}, Text("Download"), {300, 58})};
    // Comes after menuItems is set; the single entry gets index 0.
    PointerPicks(notice);
    // Closing goes through the notice's own Close, where the other panels bind DialogBox::Close
    // directly. The notice holds the dialog for it in dialogBox.
    CloseButton(p, size)->OnClick().Add(notice, &CheckGameUpdate::Close);
    dialog->GetGameObject()->SetActive(false);
    return dialog;
}

// A band of stars drifting right across the sky; its copy one screen to the left
// fills the gap until the band jumps back.
void Stars(engine::Transform* canvas) {
    GameObject* band = Node("Stars", canvas, {0, 0}, {0, 0}, {WIDTH / 2, HEIGHT - 60}, {WIDTH, 60});
    band->SetActive(false);
    auto* sprite = engine::AssetDatabase::Load<engine::Sprite>("menu/sprites/star_band.json");
    band->AddComponent<engine::Image>()->SetSprite(sprite);
    // Decoration must not catch clicks or touches; the copy below is treated the same way.
    band->GetComponent<engine::Image>()->SetRaycastTarget(false);
    // As a child the copy travels with the band, always 1280 to its left. Once the band has
    // drifted 1280 to the right, the copy stands where the band began, so a jump back by one
    // screen shows the same picture.
    GameObject* copy = Centred("Stars Before", band->GetTransform(), {-WIDTH, 0}, {WIDTH, 60});
    copy->AddComponent<engine::Image>()->SetSprite(sprite);
    copy->GetComponent<engine::Image>()->SetRaycastTarget(false);
    auto* drift = band->AddComponent<UILoopMovement>();
    drift->parentToMove = band->GetComponent<engine::RectTransform>();
    // Switched on only now that the drift knows what to move.
    band->SetActive(true);
}
}  // namespace

void MenuScene::Build(engine::Scene&) {
    (void)registered;
    // A run left by its result screen or pause menu may have stopped game time; the
    // menu's drift and the logout's wait run on it.
    engine::Time::SetTimeScale(1);
    engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();

    GameObject* root = GameObject::Create("Menu Canvas");
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->SetScaleMode(engine::CanvasScaleMode::ScaleWithScreenSize);
    canvas->SetReferenceResolution({WIDTH, HEIGHT});
    canvas->SetMatchWidthOrHeight(1);
    engine::Transform* c = root->GetTransform();
    // The first child of the canvas, so everything created after it is drawn over the sky.
    Fill(Stretched("Sky", c), SKY)->SetRaycastTarget(false);
    Stars(c);
    // Written out and not looked up through Text, so it reads the same in each language.
    Label("Title", c, {0, 250}, {800, 100}, "NOCTHAR", 84, TextAlignment::MiddleCenter, GOLD);

    // Gets no text here; the label is handed to MainMenu below.
    auto* versionText = Node("Version", c, {1, 0}, {1, 0}, {-170, 30}, {200, 30})->AddComponent<engine::TextLabel>();
    versionText->SetFontSize(18);
    versionText->SetAlignment(TextAlignment::MiddleRight);
    versionText->SetColor(CAPTION);

    GameObject* coinRow = Node("Coins", c, {0, 1}, {0, 1}, {110, -40}, {180, 44});
    Centred("Icon", coinRow->GetTransform(), {-65, 0}, {36, 36})
        ->AddComponent<engine::Image>()
        ->SetSprite(engine::AssetDatabase::Load<engine::Sprite>("battle/sprites/hud_coins.json"));
    engine::TextLabel* coinLabel = Label("Amount", coinRow->GetTransform(), {25, 0}, {130, 40}, "0", 26,
                                         TextAlignment::MiddleLeft, GOLD);
    // Sits on the label's own object, next to the text it belongs to. The same display is shared
    // by the character selector and the menu.
    auto* coins = coinLabel->GetGameObject()->AddComponent<CoinDisplay>();

    GameObject* walletArea = Node("Wallet", c, {1, 1}, {1, 1}, {-160, -40}, {300, 44});
    // Shows "Guest" from the start; the label goes to both LoginWithAdapter and MainMenu, so a
    // change to it can come from either.
    engine::TextLabel* walletAddress =
        Label("Address", walletArea->GetTransform(), {-80, 0}, {140, 40}, "Guest", 22, TextAlignment::MiddleRight);
    // Connect and Disconnect take up the same spot, so one of them has to be inactive at a time;
    // the menu opens with Connect. Their clicks are not bound here, the buttons are only passed
    // on.
    engine::Button* connect = CaptionButton("Connect", walletArea->GetTransform(), {65, 0}, {150, 40}, Text("Connect Wallet"), 17);
    engine::Button* disconnect =
        CaptionButton("Disconnect", walletArea->GetTransform(), {65, 0}, {150, 40}, Text("Disconnect"), 17);
    disconnect->GetGameObject()->SetActive(false);

    // Made before the two lists, because both of them keep a pointer to it.
    Settings* music = MusicSwitch(c);

    GameObject* mainList = Centred("Main List", c, {0, -40}, {320, 300});
    auto* list = mainList->AddComponent<MenuButton>();
    list->settings = music;
    // Listed from top to bottom, 70 apart: with a height of 58 that leaves gaps of 12. A new entry
    // needs a place both in this list and on the screen, and the others moved to make room.
    list->menuItems = {Choice("Play", mainList->GetTransform(), {0, 105}, Text("Play"), {300, 58}),
                       Choice("Guide", mainList->GetTransform(), {0, 35}, Text("Guide"), {300, 58}),
                       Choice("Sign In", mainList->GetTransform(), {0, -35}, Text("Sign In"), {300, 58}),
                       Choice("Logout", mainList->GetTransform(), {0, -105}, Text("Logout"), {300, 58})};

    Mode* mode = ModeList(c);
    mode->settings = music;

    // The panels lie over the lists, the notices over the panels.
    const CharacterPanel characters = Characters(c, coins);
    DialogBox* guide = GuideBox(c);
    // Takes the selector out of the finished character panel, so the two calls cannot change
    // places.
    OutOfEnergy* outOfEnergy = OutOfEnergyNotice(c, characters.selector);
    DialogBox* update = UpdateNotice(c);

    // Assembled switched off, so that the menu's start-up finds every part in place.
    GameObject* menuObject = GameObject::Create("Main Menu");
    menuObject->SetActive(false);
    auto* audio = menuObject->AddComponent<engine::AudioSource>();
    audio->SetClip(engine::AssetDatabase::Load<engine::AudioClip>(MUSIC));
    audio->SetLoop(true);
    // The component works on the source just made on the same object, with its clip and looping
    // already set.
    menuObject->AddComponent<BackgroundMusic>()->audioSource = audio;
    auto* wallet = menuObject->AddComponent<WalletConnector>();
    auto* signIn = menuObject->AddComponent<LoginWithAdapter>();
    signIn->walletAddressText = walletAddress;
    signIn->connectButton = connect;
    signIn->disconnectButton = disconnect;

    auto* fonts = menuObject->AddComponent<LocalizeFontEvent>();
    // Gathers the labels of the whole canvas, with true so that those in closed panels count as
    // well. It has to come after the last panel is built, since a label created later would not be
    // in the list.
    root->GetComponentsInChildren<engine::TextLabel>(fonts->texts, true);

    auto* menu = menuObject->AddComponent<MainMenu>();
    menu->characterSelector = characters.selector;
    menu->dialogBox = characters.dialog;
    menu->menuButton = list;
    menu->guideBox = guide;
    menu->mode = mode;
    menu->walletConnector = wallet;
    // MainMenu and LoginWithAdapter hold the same two buttons and the same address label, so
    // replacing one of these means changing both assignments.
    menu->connectButton = connect;
    menu->disconnectButton = disconnect;
    menu->walletAddressText = walletAddress;
    menu->versionText = versionText;
    menu->checkGameUpdate = update;
    menu->coinDisplay = coins;
    // Closes the ring that could not be tied earlier: the selector knows the notice, the notice
    // now knows the menu, and the menu knows the selector.
    outOfEnergy->mainMenu = menu;
    // Has to stay last: activation lets the components' hooks run, and a field assigned after it
    // could still be null when they read it.
    menuObject->SetActive(true);
}

}  // namespace Nocthar
