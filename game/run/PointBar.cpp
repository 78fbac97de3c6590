/*
 * Keeps the width of a bar's fill in step with a value. Adding, subtracting and setting all take
 * the same path: change the value, test it against the limits, then redraw, so a clamped value is
 * back on its limit before the width is computed.
 */
#include "game/run/PointBar.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/ui/HorizontalLayoutGroup.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(PointBar);

void PointBar::Setup(float current, float min, float max, bool clampValue) {
    clamp = clampValue;
    currentPoints = current;
    minPoints = min;
    maxPoints = max;
    UpdateDisplay();
}

void PointBar::AddPoints(float points) {
    currentPoints += points;
    CheckPoints();
    UpdateDisplay();
}

void PointBar::SubtractPoints(float points) {
    currentPoints -= points;
    CheckPoints();
    UpdateDisplay();
}

void PointBar::SetPoints(float points) {
    currentPoints = points;
    CheckPoints();
    UpdateDisplay();
}

void PointBar::CheckPoints() {
    if (currentPoints >= maxPoints) {
        onFull.Invoke();
        if (clamp) currentPoints = maxPoints;
    } else if (currentPoints <= minPoints) {
        onEmpty.Invoke();
        if (clamp) currentPoints = minPoints;
    }
}

void PointBar::UpdateDisplay() {
    if (!barBackground || !barFill) return;
    const float min = minPoints;
    const float max = maxPoints;
    float padding = 0;
    if (const auto* layout = barBackground->GetComponent<engine::HorizontalLayoutGroup>())
        padding = layout->Padding().left + layout->Padding().right;
    // An empty or reversed range has no usable length; a span of 1 keeps the division below from
    // dividing by zero or flipping the sign.
    const float span = max - min > 0 ? max - min : 1;
    // With a background 210 wide, 10 of padding in all and a range of 0 to 50, the value 20 gives
    // 200 * 20 / 50 = 80.
    const float width = (barBackground->Rect().width - padding) * (currentPoints - min) / span;
    barFill->SetSize({width, barFill->Size().y});
}

void PointBar::Reflect(engine::Reflector& r) {
    r("barBackground", barBackground);
    r("barFill", barFill);
    r("currentPoints", currentPoints);
    r("minPoints", minPoints);
    r("maxPoints", maxPoints);
    r("clamp", clamp);
}

}  // namespace Nocthar
