/*
 * Switches console logging off, then fills an ApplicationOptions with the headless flag and the
 * caller's frame length and applies it.
 */
#include "support/Headless.hpp"

#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"

namespace bench {

void ConfigureHeadless(double frameLength) {
    engine::Log::SetConsoleEnabled(false);
    engine::ApplicationOptions o;
    o.headless = true;
    o.frameLength = frameLength;
    engine::Application::Configure(o);
}

}  // namespace bench
