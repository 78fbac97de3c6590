/*
 * Runs the main menu: it prepares the controls and the player's data once, then sends each choice
 * to a panel, a play mode or the wallet. StartUp waits for localization, binds the lists, buttons
 * and boosting event, loads the stored record or the defaults, and builds the character grid
 * through LoadAndUpdateWalletDisplay. OnUpdate feeds either the mode list or the main list, and
 * neither while a panel is open. Choosing a mode stores it in CrossSceneData and opens dialogBox.
 */
#include "game/menu/MainMenu.hpp"

#include "engine/core/Application.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/JsonRecord.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/input/Input.hpp"
#include "engine/localization/LocalizationSettings.hpp"
#include "engine/storage/PlayerPrefs.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/TextLabel.hpp"
#include "engine/wallet/Wallet.hpp"
#include "game/foundations/ui/DialogBox.hpp"
#include "game/foundations/ui/MenuButton.hpp"
#include "game/menu/CharacterSelector.hpp"
#include "game/menu/CoinDisplay.hpp"
#include "game/menu/CrossSceneData.hpp"
#include "game/menu/Mode.hpp"
#include "game/menu/PointerChoice.hpp"
#include "game/online/API.hpp"
#include "game/online/SecureDataManager.hpp"
#include "game/online/WalletAddressDisplay.hpp"
#include "game/online/WalletConnector.hpp"

namespace Nocthar {
namespace {
using engine::Input;
using engine::KeyCode;
using engine::Log;
using engine::PlayerPrefs;

// A missing panel counts as closed.
bool ActiveInScene(const engine::Component* c) { return c && c->GetGameObject()->ActiveInHierarchy(); }

// A fresh process has not seeded the energy yet.
void ResetMenu() { MainMenu::hasInitializedEnergy = false; }
// The comma makes the constant true after adding the hook, so the hook is registered during static
// initialization.
[[maybe_unused]] const bool menuResetHookAdded = (engine::Application::AddResetHook(&ResetMenu), true);
}  // namespace

ENGINE_REGISTER_COMPONENT(MainMenu);

void MainMenu::BoostingData(const std::string& encryptedBoost) {
    SecureDataManager::Instance()->SaveSecureData(API::BOOSTING_KEY, encryptedBoost);
}

void MainMenu::OnEnable() {
    // A second enable must not bind the buttons and the event again.
    if (started) return;
    started = true;
    StartRoutine(StartUp());
}

engine::Routine MainMenu::StartUp() {
    const engine::LocalizationOperation& localization = engine::LocalizationSettings::InitializationOperation();
    while (!localization.IsDone()) co_await engine::NextFrame();

    if (menuButton) {
        menuButton->OnSelected = engine::Delegate<void()>::Bind(this, &MainMenu::OnSelected);
        menuButton->Init();
        for (size_t i = 0; i < menuButton->menuItems.size(); ++i) {
            engine::GameObject* item = menuButton->menuItems[i];
            if (!item) continue;
            auto* pointer = item->GetComponent<PointerChoice>();
            // Items without a PointerChoice get one. Its index is the place in menuItems, with
            // empty slots counted, so it matches currentIndex.
            if (!pointer) pointer = item->AddComponent<PointerChoice>();
            pointer->index = static_cast<int32_t>(i);
            pointer->onPick = engine::Delegate<void(int32_t)>::Bind(this, &MainMenu::PickMainItem);
        }
    }
    if (mode) {
        mode->OnSelected = engine::Delegate<void()>::Bind(this, &MainMenu::OnModeSelected);
        mode->Init();
    }
    if (versionText) versionText->SetText(std::string("v") + engine::Application::Version());
    if (connectButton) connectButton->OnClick().Add(this, &MainMenu::SignIn);
    if (disconnectButton) disconnectButton->OnClick().Add(this, &MainMenu::Logout);
    API::OnBoostingDataUpdated.Add(this, &MainMenu::UpdateCharacterSelector);
    listening = true;

    SecureDataManager* store = SecureDataManager::Instance();
    // A failed check is only logged, and start-up goes on.
    if (!store->ValidateAllData()) Log::Warning(INTEGRITY_WARNING);

    if (store->HasSecureData(API::BOOSTING_KEY)) {
        co_await API::Instance()->GetPlayerBoostingDataAsync();
        // Read after the await, so that it reflects whatever the call left in the store.
        const std::string json = SecureDataManager::Instance()->LoadSecureData(API::BOOSTING_KEY);
        if (json.empty()) {
            Log::Warning(LOAD_WARNING);
            API::GetDefaultBoostingData();
            LoadAndUpdateWalletDisplay();
        } else {
            LoadAndUpdateWalletDisplay();
            playerBoostingData = engine::JsonRecord::FromJson<PlayerBoostingData>(json);
            // The energy preference is set from the record once per process. On a later menu load
            // the flag is still true, so the preference keeps its current value.
            if (playerBoostingData && !hasInitializedEnergy) {
                PlayerPrefs::SetInt(API::ENERGY_KEY, playerBoostingData->RemainEnergy);
                hasInitializedEnergy = true;
            }
        }
    } else {
        API::GetDefaultBoostingData();
        LoadAndUpdateWalletDisplay();
    }
    // Until this point PickMainItem turns pointer picks away.
    startUpDone = true;
}

void MainMenu::LoadAndUpdateWalletDisplay() {
    const std::string wallet = PlayerPrefs::GetString(API::WALLET_KEY);
    // Any value but the guest's counts as signed in, and only then are the versions compared.
    if (wallet != API::GUEST) {
        WalletAddressDisplay::ShowSignedIn(*this, wallet);
        if (PlayerPrefs::GetString(API::VERSION_KEY) != engine::Application::Version() && checkGameUpdate)
            checkGameUpdate->Open();
    } else {
        WalletAddressDisplay::ShowGuest(*this);
    }
    if (coinDisplay) coinDisplay->UpdateDisplay();
    // Builds the grid on the first call and does nothing on later ones; changed boosts arrive
    // through UpdateCharacterSelector.
    if (characterSelector) characterSelector->Init();
}

void MainMenu::UpdateCharacterSelector() {
    if (characterSelector) characterSelector->RefreshData();
}

bool MainMenu::PanelOpen() const {
    return ActiveInScene(dialogBox) || ActiveInScene(guideBox) || ActiveInScene(checkGameUpdate);
}

void MainMenu::OnUpdate() {
    // The key that closed a panel earlier in this frame (Escape on the character
    // panel) must not also close the mode list behind it.
    const bool open = PanelOpen();
    const bool closedNow = panelWasOpen && !open &&
                           (Input::GetKeyDown(KeyCode::Escape) || Input::GetKeyDown(KeyCode::JoystickButton1));
    // Stored before the early return below. When Escape has closed a panel, closedNow holds for
    // this frame only: the next one finds panelWasOpen false, and the key works on the mode list
    // again.
    panelWasOpen = open;
    if (!menuButton || menuButton->menuItems.empty() || open || closedNow) return;
    if (ActiveInScene(mode)) {
        mode->OnChange(false);
        if (Input::GetKeyDown(KeyCode::Escape) || Input::GetKeyDown(KeyCode::JoystickButton1)) CloseMode();
        return;
    }
    menuButton->OnChange(false);
}

void MainMenu::PickMainItem(int32_t index) {
    if (!menuButton || !startUpDone || PanelOpen() || ActiveInScene(mode)) return;
    if (index < 0 || index >= static_cast<int32_t>(menuButton->menuItems.size())) return;
    // ChangeSelection is given a distance: from item 3 to item 1 it is -2. The move has to come
    // first, because OnSelected acts on currentIndex.
    if (index != menuButton->currentIndex) menuButton->ChangeSelection(index - menuButton->currentIndex);
    OnSelected();
}

void MainMenu::OnSelected() {
    if (!menuButton) return;
    switch (menuButton->currentIndex) {
        case PLAY: ChooseMode(); break;
        case GUIDE:
            if (guideBox) guideBox->Open();
            break;
        case SIGN_IN: SignIn(); break;
        case LOGOUT: Logout(); break;
        default: break;
    }
}

void MainMenu::OnModeSelected() {
    if (!mode) return;
    switch (mode->currentIndex) {
        case 0: PlayNormal(); break;
        case 1: PlayHard(); break;
        case 2: PlayCursed(); break;
        default: break;
    }
}

void MainMenu::SignIn() {
    if (walletConnector) {
        walletConnector->Login();
        return;
    }
    std::string error;
    // Without a connector the wallet is asked directly, and a failure is only logged.
    if (!engine::Wallet::LoginWithWalletAdapter(&error)) Log::Error(WalletConnector::LOGIN_ERROR + error);
}

void MainMenu::ChooseMode() {
    // The two lists trade places, so OnUpdate drives just the one shown; CloseMode swaps them
    // back.
    if (menuButton) menuButton->GetGameObject()->SetActive(false);
    if (mode) mode->GetGameObject()->SetActive(true);
}

void MainMenu::CloseMode() {
    if (menuButton) menuButton->GetGameObject()->SetActive(true);
    if (mode) mode->GetGameObject()->SetActive(false);
}

void MainMenu::PlayMode(const char* name) {
    // Stored before dialogBox opens, so the mode is set by the time a run can start. Picking
    // another mode replaces it.
    CrossSceneData::SetPlayMode(name);
    if (dialogBox) dialogBox->Open();
}

void MainMenu::PlayNormal() { PlayMode("Normal"); }
void MainMenu::PlayHard() { PlayMode("Hard"); }
void MainMenu::PlayCursed() { PlayMode("Cursed"); }

void MainMenu::Logout() {
    if (walletConnector) {
        walletConnector->Logout();
    } else {
        engine::Wallet::Logout();
        // With no connector to log out through, the online keys are deleted here.
        API::DeleteOnlineKeys();
    }
    API::GetDefaultBoostingData();
    // Comes last because it reads the wallet back from the preferences, so the logout and the
    // defaults must be settled first.
    LoadAndUpdateWalletDisplay();
}

void MainMenu::OnDestroy() {
    // The event is static and can outlive this component, so it must not keep a call into a
    // destroyed menu. The flag skips the removal when StartUp never got as far as adding it.
    if (listening) API::OnBoostingDataUpdated.Remove(this, &MainMenu::UpdateCharacterSelector);
    listening = false;
}

void MainMenu::Reflect(engine::Reflector& r) {
    r("characterSelector", characterSelector);
    r("dialogBox", dialogBox);
    r("menuButton", menuButton);
    r("guideBox", guideBox);
    r("mode", mode);
    r("walletConnector", walletConnector);
    r("connectButton", connectButton);
    r("disconnectButton", disconnectButton);
    r("walletAddressText", walletAddressText);
    r("versionText", versionText);
    r("checkGameUpdate", checkGameUpdate);
    r("coinDisplay", coinDisplay);
}

}  // namespace Nocthar
