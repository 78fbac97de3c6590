#pragma once
// The menu scene's controller. It brings the menu up in a fixed order (localization,
// the two lists, the version label, the boosting record, the wallet display, then the
// character panel), routes the choices of the main list (play, guide, sign-in,
// logout) and of the mode list, and signs the player out. The chosen mode crosses to
// the game scene through CrossSceneData.
//
// It is also the menu's wallet display: the backend client resets it to the guest
// look when the backend refuses the access token.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"
#include "game/online/PlayerBoostingData.hpp"
#include "game/online/WalletDisplay.hpp"

namespace engine {
class Button;
class TextLabel;
}  // namespace engine

namespace Nocthar {

class CharacterSelector;
class CoinDisplay;
class DialogBox;
class MenuButton;
class Mode;
class WalletConnector;

class MainMenu : public engine::Component, public WalletDisplay {
public:
    // The main list's items, in order.
    enum MainItem : int32_t { PLAY = 0, GUIDE = 1, SIGN_IN = 2, LOGOUT = 3 };
    static constexpr const char* INTEGRITY_WARNING = "Data integrity check failed - some data may have been tampered with";
    static constexpr const char* LOAD_WARNING = "Failed to load boosting data - data may have been tampered with";

    // Stores an encrypted boosting record (Base64 of the record's JSON under the payload
    // key) as the secure record "BoostingData". Reached only by code of this process:
    // nothing outside it (no message by name, no socket, no command line) can call it.
    void BoostingData(const std::string& encryptedBoost);
    void ChooseMode();
    void CloseMode();
    void PlayNormal();
    void PlayHard();
    void PlayCursed();
    // Signs the wallet out, deletes the online services' keys (the coins, the device id
    // and the bought characters stay), applies the guest defaults and shows the guest.
    void Logout();

    // A tap or click on an item of the main list: as Return on that item, while the
    // main list is what the menu drives.
    void PickMainItem(int32_t index);
    // The start-up routine has run to its end.
    bool StartUpDone() const { return startUpDone; }
    const std::optional<PlayerBoostingData>& BoostingRecord() const { return playerBoostingData; }

    engine::TextLabel* WalletAddressText() const override { return walletAddressText; }
    engine::Button* ConnectButton() const override { return connectButton; }
    engine::Button* DisconnectButton() const override { return disconnectButton; }

    void OnEnable() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void Reflect(engine::Reflector& r) override;

    CharacterSelector* characterSelector = nullptr;
    DialogBox* dialogBox = nullptr;
    MenuButton* menuButton = nullptr;
    DialogBox* guideBox = nullptr;
    Mode* mode = nullptr;
    WalletConnector* walletConnector = nullptr;
    engine::Button* connectButton = nullptr;
    engine::Button* disconnectButton = nullptr;
    engine::TextLabel* walletAddressText = nullptr;
    engine::TextLabel* versionText = nullptr;
    DialogBox* checkGameUpdate = nullptr;
    // The coin label, redrawn when a logout or a sign-in changes the player.
    CoinDisplay* coinDisplay = nullptr;

    // Set once the first start-up of the process has seeded "EnergyRemain" from a
    // record; scene loads keep it, an application reset clears it.
    static inline bool hasInitializedEnergy = false;

private:
    engine::Routine StartUp();
    void LoadAndUpdateWalletDisplay();
    void UpdateCharacterSelector();
    void OnSelected();
    void OnModeSelected();
    void SignIn();
    void PlayMode(const char* mode);
    bool PanelOpen() const;

    std::optional<PlayerBoostingData> playerBoostingData;
    bool started = false;
    bool startUpDone = false;
    bool listening = false;
    bool panelWasOpen = false;
};

}  // namespace Nocthar
