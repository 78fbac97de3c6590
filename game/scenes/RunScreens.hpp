#pragma once
// The game scene's two run panels, built on a canvas: the pause menu (resume, restart,
// quit) and the result screen (headline, character, statistics, ability rows, retry
// and menu), with their captions in the selected language. Both start hidden.
#include "engine/core/Transform.hpp"
#include "engine/ui/TextLabel.hpp"

namespace Nocthar {

class PauseMenu;
class GameOverDialog;
class DialogBox;

class RunScreens {
public:
    RunScreens() = delete;

    static constexpr const char* ROW_TEMPLATE = "run/templates/result_row.json";
    static constexpr const char* VICTORY_SPRITE = "run/sprites/victory.json";
    static constexpr const char* DEFEAT_SPRITE = "run/sprites/defeat.json";
    static constexpr const char* MUTE_SPRITE = "run/sprites/sound_off.json";
    static constexpr const char* UNMUTE_SPRITE = "run/sprites/sound_on.json";

    // The in-run notice: its message, and one choice that leads back to the menu.
    struct Notice {
        DialogBox* dialog = nullptr;
        engine::TextLabel* text = nullptr;
    };

    static PauseMenu* BuildPauseMenu(engine::Transform* canvas);
    static Notice BuildNotice(engine::Transform* canvas);
    static GameOverDialog* BuildGameOverDialog(engine::Transform* canvas);
};

}  // namespace Nocthar
