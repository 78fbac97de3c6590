#pragma once
// A HUD bar between a minimum and a maximum: the fill's width follows the value, and
// reaching a limit raises onFull or onEmpty (the maximum wins when both hold). With
// clamp set the value is put back onto the limit after the listeners ran, so they see
// the value as it came.
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/ui/RectTransform.hpp"

namespace Nocthar {

class PointBar : public engine::Component {
public:
    float CurrentPoints() const { return currentPoints; }
    void SetCurrentPoints(float points) { currentPoints = points; }
    float MinPoints() const { return minPoints; }
    float MaxPoints() const { return maxPoints; }
    bool Clamp() const { return clamp; }

    // Stores the four values and redraws; no limit test.
    void Setup(float currentPoints, float minPoints, float maxPoints, bool clamp);
    void AddPoints(float points);
    void SubtractPoints(float points);
    void SetPoints(float points);
    void CheckPoints();
    void UpdateDisplay();

    void Reflect(engine::Reflector& r) override;

    engine::RectTransform* barBackground = nullptr;
    engine::RectTransform* barFill = nullptr;
    engine::Event<> onEmpty;
    engine::Event<> onFull;

private:
    float currentPoints = 0;
    float minPoints = 0;
    float maxPoints = 0;
    bool clamp = false;
};

}  // namespace Nocthar
