#pragma once
// The selection look of the menu lists and notices: a deselected item has the first
// image of its object tree switched off and its first text label in the pale text
// colour; highlighting switches that image on again. Items without an image or a
// label skip that step.
#include <cstdint>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"

namespace Nocthar {

class MenuSelection {
public:
    static constexpr engine::Color DESELECTED_TEXT_COLOR{0.941f, 0.914f, 0.812f, 1.0f};

    static void Deselect(engine::GameObject* item);
    static void Highlight(engine::GameObject* item);

    // The list state shared by menu lists and notices.
    struct List {
        const std::vector<engine::GameObject*>& items;
        int32_t& currentIndex;
        engine::GameObject*& currentSelection;
    };
    // Every item deselected, item 0 selected and highlighted (index 0 even when empty).
    static void SelectFirst(const List& list);
    // Moves by direction with wrap-around at both ends.
    static void Step(const List& list, int32_t direction);
    // -1 or +1 when the axis is strictly beyond 0.8 and strictly more than cooldown
    // seconds of unscaled time have passed since lastInputTime (which it then resets);
    // else 0.
    static int32_t AxisStep(float axis, float& lastInputTime, float cooldown);
    // -1 for Left arrow or A, +1 for Right arrow or D that went down this frame; else 0.
    static int32_t HorizontalKeyStep();
};

}  // namespace Nocthar
