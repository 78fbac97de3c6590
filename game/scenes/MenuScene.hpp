#pragma once
// The menu scene (build index 0), where the application starts and every run returns:
// the main list (play, guide, sign-in, logout), the mode list, the character panel
// with its out-of-energy notice, the guide, the update notice, the wallet display,
// the coin balance, the version, the menu music and a drifting band of stars.
#include <array>

#include "engine/core/Scene.hpp"

namespace Nocthar {

class MenuScene {
public:
    static constexpr int BUILD_INDEX = 0;
    static constexpr const char* NAME = "menu";

    static constexpr const char* CARD_TEMPLATE = "menu/templates/character_card.json";
    static constexpr const char* PORTRAIT_TEMPLATE = "menu/templates/character_portrait.json";
    static constexpr const char* DOT_TEMPLATE = "menu/templates/page_dot.json";
    static constexpr const char* MUSIC = "audio/menu_theme.json";

    // The guide's pages: a picture and the entry of its title in the "Menu" table.
    struct GuidePage {
        const char* picture;
        const char* title;
    };
    static constexpr std::array<GuidePage, 5> GUIDE_PAGES = {{{"battle/sprites/player_walk0.json", "Guide Move"},
                                                              {"abilities/sprites/stab.json", "Guide Weapons"},
                                                              {"battle/sprites/gem_blue.json", "Guide Gems"},
                                                              {"battle/sprites/item_health.json", "Guide Items"},
                                                              {"battle/sprites/coin_gold.json", "Guide Coins"}}};

    static void Build(engine::Scene& scene);
};

}  // namespace Nocthar
