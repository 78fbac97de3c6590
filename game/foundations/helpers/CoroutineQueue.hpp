#pragma once
// Plays queued timed routines strictly one after another on an owner component. The
// runner takes the first waiting routine, starts it on the owner and waits for it to
// end; with nothing queued it waits a frame. Stopping the runner leaves a routine it
// already started running, and keeps the waiting ones queued.
#include <cstddef>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"

namespace Nocthar {

class CoroutineQueue {
public:
    explicit CoroutineQueue(engine::Component* owner) : owner(owner) {}
    ~CoroutineQueue();
    // The runner refers to this queue: it stays where it was made.
    CoroutineQueue(const CoroutineQueue&) = delete;
    CoroutineQueue& operator=(const CoroutineQueue&) = delete;

    void StartLoop();
    void StopLoop();
    void EnqueueCoroutine(engine::Routine routine);

private:
    engine::Routine Loop();

    static constexpr size_t QUEUE_RESERVED = 256;

    engine::Component* owner;
    engine::RoutineHandle internalCoroutine;
    // Waiting routines from `next` on; the storage is kept, so that queueing in steady
    // play (a gem's experience, say) allocates nothing.
    std::vector<engine::Routine> coroutineQueue;
    size_t next = 0;
};

}  // namespace Nocthar
