#pragma once
// The game scene's two run panels, built on a canvas: the pause menu (resume, restart,
// quit) and the result screen (headline, character, statistics, ability rows, retry
// and menu), with their captions in the selected language. Both start hidden.
#include "engine/core/Transform.hpp"

namespace Nocthar {

class PauseMenu;
class GameOverDialog;

class RunScreens {
public:
    RunScreens() = delete;

    static constexpr const char* ROW_TEMPLATE = "run/templates/result_row.json";
    static constexpr const char* VICTORY_SPRITE = "run/sprites/victory.json";
    static constexpr const char* DEFEAT_SPRITE = "run/sprites/defeat.json";
    static constexpr const char* MUTE_SPRITE = "run/sprites/sound_off.json";
    static constexpr const char* UNMUTE_SPRITE = "run/sprites/sound_on.json";

    static PauseMenu* BuildPauseMenu(engine::Transform* canvas);
    static GameOverDialog* BuildGameOverDialog(engine::Transform* canvas);
};

}  // namespace Nocthar
