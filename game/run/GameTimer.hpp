#pragma once
// The run clock on the HUD: minutes within the hour and seconds within the minute,
// "mm:ss", from a time in seconds at millisecond resolution. Hours are not shown.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/ui/TextLabel.hpp"

namespace Nocthar {

class GameTimer : public engine::Component {
public:
    void SetTime(float t);
    // The clock text of t seconds.
    static std::string Format(float t);

    void OnCreate() override;

private:
    engine::TextLabel* timerText = nullptr;
};

}  // namespace Nocthar
