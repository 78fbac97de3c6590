#pragma once
// The base of every pop-up panel. Open shows the panel and scales it in on unscaled
// time (menus run at time scale 0) or at once; Close hides it at once. A plain panel
// closes itself on Escape or gamepad button 1; panels with a per-frame step of their
// own replace that step. Return and Continue chain panels for on-screen buttons.
#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"

namespace Nocthar {

class DialogBox : public engine::Component {
public:
    virtual void Open();
    virtual void Close();
    void Return();
    void Continue();

    void OnUpdate() override;
    void Reflect(engine::Reflector& r) override;

    bool appearInstantly = false;
    float animationSpeed = 0;
    DialogBox* previousDialog = nullptr;
    DialogBox* nextDialog = nullptr;

protected:
    // Ease-out-back from 0 to 1 (overshooting to about 1.1) by unscaled time.
    engine::Routine OpenAnimation();
    // Shrinks the panel by ease-out-quartic on scaled time, then hides it; no
    // operation of the panel starts it.
    engine::Routine CloseAnimation();
};

}  // namespace Nocthar
