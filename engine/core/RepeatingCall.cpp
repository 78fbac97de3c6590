#include "engine/core/RepeatingCall.hpp"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/core/Component.hpp"
#include "engine/core/ComponentOperations.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"

namespace engine {
namespace {

// A wait's length passes as a float: a mark within this of the clock counts as reached.
constexpr double TOLERANCE = 1e-6;

Routine Repeat(Component* owner, ComponentOperations::Call call, double due, double period) {
    for (;;) {
        const double now = Time::GameTimeExact();
        if (now + TOLERANCE < due) {
            co_await WaitForSeconds(static_cast<float>(due - now));
            continue;
        }
        // The next call counts from this one's mark, not from the frame that ran it late.
        due += period;
        call(*owner);
        // At most one call a frame, even when a long frame passed several marks.
        if (Time::GameTimeExact() + TOLERANCE >= due) co_await NextFrame();
    }
}

}  // namespace

RoutineHandle RepeatingCall::Start(Component& owner, const std::string& operation, float delay, float period) {
    ComponentOperations::Call call = ComponentOperations::Find(owner, operation);
    if (!call) {
        Log::Error("Repeating call: " + std::string(typeid(owner).name()) + " has no operation \"" + operation + "\"");
        return {};
    }
    if (!(period > 0) || !std::isfinite(period) || !std::isfinite(delay)) {
        Log::Error("Repeating call of \"" + operation + "\": the period must be above 0");
        return {};
    }
    const double due = Time::GameTimeExact() + std::max(0.0, static_cast<double>(delay));
    return owner.StartRoutine(Repeat(&owner, std::move(call), due, period));
}

}  // namespace engine
