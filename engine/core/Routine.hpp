#pragma once
// Routines: resumable sequences on C++20 coroutines, owned by a component and advanced
// by the frame loop. A routine is written as a member function returning Routine and
// started with Component::StartRoutine, which runs it up to its first suspension.
//
//   co_await NextFrame();              resumes next frame, even at time scale 0
//   co_await WaitForSeconds(s);        first frame whose scaled clock reaches it
//   co_await WaitForSecondsRealtime(s) the same on the unscaled clock
//   co_await Child();                  starts the child now, resumes when it ends;
//                                      stopping the parent stops the child
//   co_await handle;                   waits for a routine started elsewhere (any owner)
//   handle.Stop()                      stops it (Component::StopRoutine does the same)
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>

namespace engine {

class Component;
class Scheduler;

class RoutineHandle {
public:
    RoutineHandle() = default;
    // Running or waiting (not finished, not stopped).
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    bool operator==(const RoutineHandle&) const = default;
    // Stops that routine as Component::StopRoutine does, without its owner: safe when
    // the owner is gone. A stale or finished handle is a no-op.
    void Stop() const;

    // The awaitable form: waits until that routine ends.
    bool await_ready() const noexcept;
    template <class P>
    bool await_suspend(std::coroutine_handle<P> waiter) noexcept {
        return SuspendOn(waiter.promise().entry);
    }
    void await_resume() const noexcept {}

private:
    friend class Scheduler;
    RoutineHandle(uint32_t index, uint32_t generation) : index_(index), generation_(generation) {}
    bool SuspendOn(uint32_t waiterEntry) const noexcept;
    uint32_t index_ = UINT32_MAX;
    uint32_t generation_ = 0;
};

class Routine {
public:
    struct promise_type {
        uint32_t entry = UINT32_MAX;

        Routine get_return_object() noexcept {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;

        // Frames come from a recycling allocator: starting routines in steady state
        // allocates nothing once the free lists are warm.
        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size) noexcept;
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Release();
            handle_ = o.handle_;
            o.handle_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Release(); }

    // co_await of a child routine from inside another routine.
    bool await_ready() const noexcept { return !handle_; }
    bool await_suspend(std::coroutine_handle<promise_type> parent) noexcept;
    void await_resume() const noexcept {}

private:
    friend class Scheduler;
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    std::coroutine_handle<promise_type> Take() {
        auto h = handle_;
        handle_ = {};
        return h;
    }
    void Release() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    std::coroutine_handle<promise_type> handle_{};
};

// Room for this many routines at once, their frames included, made now: a scene that
// knows what it can run at once reserves it at set-up, and its bursts then reach the
// heap no more.
void ReserveRoutines(size_t routines);

enum class WaitKind : uint8_t { None, Frame, Scaled, Unscaled, Routine };

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitForSeconds {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept;
    void await_resume() const noexcept {}
};

}  // namespace engine
