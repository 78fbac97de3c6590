/*
 * Writes the stored coin count to the label when enabled; after a later change of coins,
 * UpdateDisplay must be called.
 */
#include "game/menu/CoinDisplay.hpp"

#include <string>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/storage/PlayerPrefs.hpp"
#include "engine/ui/TextLabel.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(CoinDisplay);

void CoinDisplay::OnEnable() {
    if (!found) {
        coinText = GetGameObject()->GetComponent<engine::TextLabel>();
        // Set even when there is no label, so the lookup runs once.
        found = true;
    }
    UpdateDisplay();
}

void CoinDisplay::UpdateDisplay() {
    if (coinText) coinText->SetText(std::to_string(engine::PlayerPrefs::GetInt(COINS_KEY)));
}

}  // namespace Nocthar
