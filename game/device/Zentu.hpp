#pragma once
// The dedicated Android gamepad as a gamepad of the input system. The platform reports
// it with the interface "Android", a product matching "virtual-gamepad", vendor 0x1234
// and product 0x5678; once the layout is registered such a device comes up as a Zentu
// whose controls read its ZentuStateController record. The layout registers itself when
// the process starts, before any scene loads.
#include "engine/input/Gamepad.hpp"
#include "engine/input/InputControlLayout.hpp"
#include "engine/input/InputDeviceMatcher.hpp"

namespace OrbiqaSdk {

class Zentu : public engine::Gamepad {
public:
    static constexpr const char* LAYOUT_NAME = "Zentu";

    // Registers the layout with its matcher; false (logged) when the layout is refused.
    static bool Initialize();

    // The Zentu made current last; null when none is.
    static Zentu* Current() { return current_; }

    // The layout: the state record, its controls and the variants "Gamepad;DpadButtons".
    static engine::InputControlLayout Layout();
    static engine::InputDeviceMatcher Matcher();

    void FinishSetup() override;
    void MakeCurrent() override;
    void OnRemoved() override;

private:
    static inline Zentu* current_ = nullptr;
};

}  // namespace OrbiqaSdk
