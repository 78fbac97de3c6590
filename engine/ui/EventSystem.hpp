#pragma once
// Turns the frame's pointer samples (mouse -1, touches 0..n) into pointer down, up and
// click on the UI elements under them. It runs at the start of every frame, after the
// input module has written the samples: first the layout, then each pointer's press
// and release. A pointer that vanishes without a release is released where it was.
#include "engine/core/Math.hpp"

namespace engine {

class GameObject;

class EventSystem {
public:
    // The object that a held pointer was pressed on, or none.
    static GameObject* PressedObject(int pointerId);
    // The object whose pointer handlers would receive a press at a screen point.
    static GameObject* HandlerAt(Vector2 screen);
    // Runs the pass now (the module does it every frame).
    static void Process();
};

}  // namespace engine
