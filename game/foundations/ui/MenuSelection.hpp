#pragma once
// The selection look of the menu lists and notices: a deselected item has the first
// image of its object tree switched off and its first text label in the pale text
// colour; highlighting switches that image on again. Items without an image or a
// label skip that step.
#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"

namespace Nocthar {

class MenuSelection {
public:
    static constexpr engine::Color DESELECTED_TEXT_COLOR{0.941f, 0.914f, 0.812f, 1.0f};

    static void Deselect(engine::GameObject* item);
    static void Highlight(engine::GameObject* item);
};

}  // namespace Nocthar
