#pragma once
// Runs a component's hook so that an exception thrown by it is logged with the hook's
// and the object's names instead of crossing into the engine's loop.
#include <exception>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"

namespace engine {

// The error line for a hook that threw; what is null for a throw of no std::exception.
inline void LogHookThrow(Component* c, const char* hook, const char* what) {
    if (what) Log::Error(std::string(hook) + " of '" + c->GetGameObject()->Name() + "' threw: " + what);
    else Log::Error(std::string(hook) + " of '" + c->GetGameObject()->Name() + "' threw");
}

template <class F>
void CallHook(Component* c, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        LogHookThrow(c, hook, e.what());
    } catch (...) {
        LogHookThrow(c, hook, nullptr);
    }
}

}  // namespace engine
