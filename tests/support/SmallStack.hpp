#pragma once
// Runs a function on a thread with a small stack, so that code which recurses with
// its input fails in every build instead of only where the main stack happens to be
// too small.
#include <pthread.h>

#include <cstddef>
#include <functional>

namespace testing_support {

inline bool RunOnSmallStack(const std::function<void()>& body, size_t stackBytes = 1024 * 1024) {
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) return false;
    pthread_attr_setstacksize(&attr, stackBytes);
    auto trampoline = [](void* arg) -> void* {
        (*static_cast<const std::function<void()>*>(arg))();
        return nullptr;
    };
    pthread_t thread;
    const bool started = pthread_create(&thread, &attr, trampoline, const_cast<std::function<void()>*>(&body)) == 0;
    pthread_attr_destroy(&attr);
    if (started) pthread_join(thread, nullptr);
    return started;
}

}  // namespace testing_support
