#pragma once
// What a UI component implements to receive pointer presses: a component deriving from
// this gets the events of pointers pressed on its object's elements or its children's.
// Up goes to the object the pointer was pressed on; click follows when it is released
// over that same object.
#include "engine/core/Math.hpp"

namespace engine {

class GameObject;

struct PointerEventData {
    int pointerId = -1;          // the mouse is -1; touches 0, 1, 2 ...
    Vector2 position;            // screen pixels, origin bottom left
    Vector2 pressPosition;       // where it went down
    GameObject* pressed = nullptr;  // the object that received the down
};

class PointerTarget {
public:
    virtual ~PointerTarget() = default;
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
};

}  // namespace engine
