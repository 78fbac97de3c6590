#pragma once
// Calls a component's operation by name after a delay and then every period, in
// seconds of scaled game time, as a routine of that component: it stops with the
// routine (StopRoutine on the handle, StopAllRoutines, the object deactivated or
// destroyed). Calls keep to their schedule: a late frame does not push the next call
// back.
#include <string>

#include "engine/core/Routine.hpp"

namespace engine {

class Component;

class RepeatingCall {
public:
    // An empty handle (logged) when the component's class has no operation of that
    // name, when the period is not above 0, or when the component cannot run routines.
    static RoutineHandle Start(Component& owner, const std::string& operation, float delay, float period);
};

}  // namespace engine
