#include "game/run/GameTimer.hpp"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/core/ComponentRegistry.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(GameTimer);

std::string GameTimer::Format(float t) {
    // A duration keeps whole milliseconds; its parts carry no sign of their own.
    const int64_t ms = std::llabs(std::llround(static_cast<double>(t) * 1000.0));
    const int64_t seconds = (ms / 1000) % 60;
    const int64_t minutes = (ms / 60000) % 60;
    char text[6] = {static_cast<char>('0' + minutes / 10), static_cast<char>('0' + minutes % 10), ':',
                    static_cast<char>('0' + seconds / 10), static_cast<char>('0' + seconds % 10), '\0'};
    return std::string(text, 5);
}

void GameTimer::OnCreate() { timerText = GetComponent<engine::TextLabel>(); }

void GameTimer::SetTime(float t) {
    if (!timerText) return;
    // Set every frame by the run director: only a new second touches the label.
    std::string text = Format(t);
    if (text != timerText->Text()) timerText->SetText(std::move(text));
}

}  // namespace Nocthar
