#pragma once
// The input system's place in the frame loop (after the window module has
// pumped SDL's events): resets the frame's edges, plays scripted input, takes the
// keyboard, text, mouse, touch and game-controller events from SDL's queue (only when
// SDL's event subsystem runs; headless runs get scripted input only), applies queued
// device states, then updates the polled state and the input actions.
#include <memory>
#include <vector>

#include <SDL_events.h>

#include "engine/core/Application.hpp"

namespace engine {

class InputModule : public EngineModule {
public:
    InputModule();
    ~InputModule() override;

    void BeginFrame() override;
    void Reset() override;

    // An SDL event handled in the next frame before SDL's own queue (events that do
    // not come through SDL's queue, and tests of the event handling). Takes events of
    // any kind that the module handles; others are ignored.
    void QueueEvent(const SDL_Event& event);

    static InputModule& Instance();

private:
    struct Sdl;
    std::unique_ptr<Sdl> sdl_;
};

}  // namespace engine
