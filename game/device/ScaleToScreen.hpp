#pragma once
// Scales its object to the main camera's visible area once, when created: a sprite or
// quad of one world unit then covers the screen exactly.
#include "engine/core/Component.hpp"

class ScaleToScreen : public engine::Component {
public:
    void OnCreate() override;
};
