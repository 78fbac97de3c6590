#pragma once
// Runs a component's hook so that an exception thrown by it is logged with the hook's
// and the object's names instead of crossing into the engine's loop.
#include <exception>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"

namespace engine {

template <class F>
void CallHook(Component* c, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(std::string(hook) + " of '" + c->GetGameObject()->Name() + "' threw: " + e.what());
    } catch (...) {
        Log::Error(std::string(hook) + " of '" + c->GetGameObject()->Name() + "' threw");
    }
}

}  // namespace engine
