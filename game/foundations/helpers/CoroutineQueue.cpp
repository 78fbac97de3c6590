#include "game/foundations/helpers/CoroutineQueue.hpp"

#include <utility>

namespace Nocthar {

CoroutineQueue::~CoroutineQueue() {
    // The runner reads this queue; it must not outlive it.
    internalCoroutine.Stop();
}

void CoroutineQueue::StartLoop() {
    // A magnet brings a field's gems in together, each queueing its experience: room
    // for such a burst from the start, so that collecting allocates nothing.
    coroutineQueue.reserve(QUEUE_RESERVED);
    internalCoroutine = owner->StartRoutine(Loop());
}

void CoroutineQueue::StopLoop() {
    owner->StopRoutine(internalCoroutine);
    internalCoroutine = {};
}

void CoroutineQueue::EnqueueCoroutine(engine::Routine routine) { coroutineQueue.push_back(std::move(routine)); }

engine::Routine CoroutineQueue::Loop() {
    for (;;) {
        if (next < coroutineQueue.size()) {
            engine::Routine routine = std::move(coroutineQueue[next++]);
            if (next == coroutineQueue.size()) {
                coroutineQueue.clear();
                next = 0;
            } else if (next >= 64 && next * 2 >= coroutineQueue.size()) {
                // A queue that never runs dry sheds its taken part now and then.
                coroutineQueue.erase(coroutineQueue.begin(), coroutineQueue.begin() + static_cast<std::ptrdiff_t>(next));
                next = 0;
            }
            engine::RoutineHandle running = owner->StartRoutine(std::move(routine));
            co_await running;
        } else {
            co_await engine::NextFrame();
        }
    }
}

}  // namespace Nocthar
