#include "game/foundations/helpers/CoroutineQueue.hpp"

#include <utility>

namespace Nocthar {

CoroutineQueue::~CoroutineQueue() {
    // The runner reads this queue; it must not outlive it.
    internalCoroutine.Stop();
}

void CoroutineQueue::StartLoop() { internalCoroutine = owner->StartRoutine(Loop()); }

void CoroutineQueue::StopLoop() {
    owner->StopRoutine(internalCoroutine);
    internalCoroutine = {};
}

void CoroutineQueue::EnqueueCoroutine(engine::Routine routine) { coroutineQueue.push_back(std::move(routine)); }

engine::Routine CoroutineQueue::Loop() {
    for (;;) {
        if (!coroutineQueue.empty()) {
            engine::Routine next = std::move(coroutineQueue.front());
            coroutineQueue.pop_front();
            engine::RoutineHandle running = owner->StartRoutine(std::move(next));
            co_await running;
        } else {
            co_await engine::NextFrame();
        }
    }
}

}  // namespace Nocthar
