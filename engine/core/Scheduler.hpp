#pragma once
// The frame loop's side of routines: the table of running routines, their waits and
// their owners. Engine-internal: game code starts and stops routines through
// Component::StartRoutine, Component::StopRoutine and RoutineHandle.
#include <cstddef>
#include <cstdint>
#include <exception>

#include "engine/core/Routine.hpp"

namespace engine {

// What the scheduler has made room for: it only grows, to the most routines that ever
// ran at once, so a burst no larger than an earlier one leaves it as it is.
struct RoutineRoom {
    size_t entries = 0;     // routines at once
    size_t order = 0;       // the start order's slots
    size_t frameSlabs = 0;  // blocks the frames are cut from
    size_t frameBytes = 0;  // of those blocks together
    bool operator==(const RoutineRoom&) const = default;
};

class Scheduler {
public:
    static RoutineHandle Start(Component* owner, Routine routine);
    static void Stop(const RoutineHandle& handle);
    static void StopAllOf(Component* owner);
    // Step 4 of the frame: resumes every routine whose wait is over, in start order.
    static void ResumeDue();
    static size_t LiveCount();
    // ReserveRoutines: room for this many routines at once, frames included.
    static void Reserve(size_t routines);
    static RoutineRoom Room();
    static void Reset();

    // Awaiters.
    static bool Suspend(uint32_t entry, WaitKind kind, double target) noexcept;
    static bool SuspendOnChild(uint32_t parentEntry, Routine& child) noexcept;
    static bool SuspendOnRoutine(uint32_t waiterEntry, RoutineHandle target) noexcept;
    static bool IsRunning(const RoutineHandle& h);
    static void RecordException(uint32_t entry, std::exception_ptr e) noexcept;
    static uint32_t& OwnerHead(Component* c);
};

}  // namespace engine
