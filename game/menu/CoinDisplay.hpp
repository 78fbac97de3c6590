#pragma once
// Shows the player's coins (the preference "Coins", 0 when absent) on the text label
// of its own object.
#include "engine/core/Component.hpp"

namespace engine {
class TextLabel;
}

namespace Nocthar {

class CoinDisplay : public engine::Component {
public:
    static constexpr const char* COINS_KEY = "Coins";

    void UpdateDisplay();

    void OnEnable() override;

    engine::TextLabel* coinText = nullptr;

private:
    bool found = false;
};

}  // namespace Nocthar
