#pragma once
// Spreads its object's particle emitter over the screen's width from above the
// screen's centre line, once, when created: radius half the visible width, placed half
// the visible height up.
#include "engine/core/Component.hpp"

namespace Nocthar {

class ScaleParticlesToScreen : public engine::Component {
public:
    void OnCreate() override;
};

}  // namespace Nocthar
