#pragma once
// Fits its UI rectangle's anchors to the screen's safe area (clear of notches and
// rounded corners) when first enabled, and again on ResetSafeArea (after a change of
// screen or orientation). The offsets are left as they are.
#include "engine/core/Component.hpp"

namespace Nocthar {

class SafeArea : public engine::Component {
public:
    void OnEnable() override;
    void ResetSafeArea();

private:
    bool fitted_ = false;
};

}  // namespace Nocthar
