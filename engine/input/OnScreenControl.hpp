#pragma once
// The base of on-screen controls (a touch joystick, an on-screen button): a component
// that names the gamepad control it stands for by a control path ("<Gamepad>/leftStick",
// "<Gamepad>/buttonSouth" ...) and can send values to it. The values drive one virtual
// gamepad shared by every on-screen control, which input actions read like any pad;
// key and axis polling and "is a joystick connected" do not count it. A control that
// is switched off sends its rest value. Pointer events reach a control through the UI.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace engine {

class Gamepad;

class OnScreenControl : public Component {
public:
    static constexpr const char* DEVICE_INTERFACE = "OnScreen";

    // The control path, kept by the subclass.
    virtual std::string ControlPathInternal() const = 0;
    virtual void SetControlPathInternal(const std::string& path) = 0;

    void OnDisable() override;

    // The virtual gamepad while any on-screen control has sent a value; null otherwise.
    static Gamepad* Device();

protected:
    // False (logged once) when the control path names no gamepad control.
    bool SendValueToControl(Vector2 value);
    bool SendValueToControl(float value);
    void SentDefaultValueToControl();

private:
    bool Send(Vector2 value, bool isVector);
    bool sent_ = false;
};

}  // namespace engine
