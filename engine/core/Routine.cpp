#include "engine/core/Routine.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scheduler.hpp"
#include "engine/core/Time.hpp"

namespace engine {
namespace {

constexpr uint32_t NONE = UINT32_MAX;
// Decimal frame lengths are not exact in binary; a wait due within this much of the
// clock counts as reached, so 0.5 s of 0.02 s frames ends after 25 frames, not 26.
constexpr double WAIT_TOLERANCE = 1e-6;

enum class State : uint8_t { Free, Running, Waiting };

struct Entry {
    std::coroutine_handle<Routine::promise_type> handle{};
    Component* owner = nullptr;
    uint32_t generation = 1;
    State state = State::Free;
    WaitKind wait = WaitKind::None;
    bool cancelled = false;
    bool onStack = false;
    double target = 0;
    int64_t suspendFrame = 0;
    uint32_t awaited = NONE;     // the routine waited on (WaitKind::Routine)
    uint32_t awaitedGen = 0;
    uint32_t child = NONE;       // a child started by co_await: stopped with this one
    uint32_t childGen = 0;
    uint32_t waiters = 0;        // routines that ever waited on this one
    uint32_t firstWaiter = NONE;  // the first of them, so that a lone one is woken without a walk
    uint32_t firstWaiterGen = 0;
    uint32_t orderPos = NONE;
    uint32_t ownerPrev = NONE;
    uint32_t ownerNext = NONE;
};

// A walk over the start order that is under way (ResumeDue, WakeWaiters). The order
// is compacted in place when it is full rather than grown, also in the middle of a
// walk: every walk under way is told where its place and its end went.
struct OrderWalk {
    size_t pos = 0;
    size_t end = SIZE_MAX;  // SIZE_MAX: up to the order's end as it grows
    OrderWalk* outer = nullptr;
};

struct State_ {
    std::vector<Entry> entries;
    std::vector<uint32_t> freeList;  // room for every entry, so giving one back never allocates
    std::vector<uint32_t> order;     // start order; NONE marks a finished slot
    size_t holes = 0;
    size_t live = 0;
    int resumeDueDepth = 0;
    OrderWalk* walks = nullptr;  // the innermost walk under way
};

State_& S() {
    // Never destroyed: objects still alive at exit are torn down after static
    // destructors may already have run (see SceneManager), and their hooks use this.
    static State_& s = *new State_;
    return s;
}

Entry& E(uint32_t i) { return S().entries[i]; }

uint32_t& OwnerHead(Component* c) { return Scheduler::OwnerHead(c); }

bool Valid(uint32_t idx, uint32_t gen) {
    auto& s = S();
    return idx < s.entries.size() && s.entries[idx].generation == gen && s.entries[idx].state != State::Free;
}

void CompactOrder();

uint32_t Alloc(Component* owner, std::coroutine_handle<Routine::promise_type> h) {
    auto& s = S();
    uint32_t idx;
    if (!s.freeList.empty()) {
        idx = s.freeList.back();
        s.freeList.pop_back();
    } else {
        // A new most-at-once: the table, and the free list with it, grow only then.
        idx = static_cast<uint32_t>(s.entries.size());
        s.entries.emplace_back();
        if (s.freeList.capacity() < s.entries.capacity()) s.freeList.reserve(s.entries.capacity());
    }
    // A full order sheds its finished slots before it grows, when they are a quarter
    // of it or more (so that shedding costs a constant per routine): it grows only when
    // three quarters of it run at once, however many routines start and end a frame.
    if (s.order.size() == s.order.capacity() && s.holes > 0 && s.holes * 4 >= s.order.size()) CompactOrder();
    Entry& e = s.entries[idx];
    const uint32_t gen = e.generation;
    e = Entry{};
    e.generation = gen;
    e.handle = h;
    e.owner = owner;
    e.state = State::Running;
    e.orderPos = static_cast<uint32_t>(s.order.size());
    s.order.push_back(idx);
    // Link into the owner's list of routines.
    uint32_t& head = OwnerHead(owner);
    e.ownerNext = head;
    if (head != NONE) E(head).ownerPrev = idx;
    head = idx;
    h.promise().entry = idx;
    ++s.live;
    return idx;
}

void FreeEntry(uint32_t idx) {
    auto& s = S();
    Entry& e = s.entries[idx];
    if (e.ownerPrev != NONE) E(e.ownerPrev).ownerNext = e.ownerNext;
    else OwnerHead(e.owner) = e.ownerNext;
    if (e.ownerNext != NONE) E(e.ownerNext).ownerPrev = e.ownerPrev;
    if (e.orderPos != NONE) {
        s.order[e.orderPos] = NONE;
        ++s.holes;
    }
    const uint32_t gen = e.generation + 1;
    e = Entry{};
    e.generation = gen == 0 ? 1 : gen;
    s.freeList.push_back(idx);
    --s.live;
}

void Resume(uint32_t idx);

// Registers a walk over the order for as long as it lasts.
struct WalkScope : OrderWalk {
    explicit WalkScope(size_t walkEnd = SIZE_MAX) {
        end = walkEnd;
        outer = S().walks;
        S().walks = this;
    }
    ~WalkScope() { S().walks = outer; }
    WalkScope(const WalkScope&) = delete;
    WalkScope& operator=(const WalkScope&) = delete;
};

// Who waited on a routine that ended, taken before its entry is freed.
struct Waiters {
    uint32_t count = 0;
    uint32_t first = NONE;
    uint32_t firstGen = 0;
};

Waiters WaitersOf(const Entry& e) { return {e.waiters, e.firstWaiter, e.firstWaiterGen}; }

void WakeOne(uint32_t w, uint32_t idx, uint32_t gen, bool immediately) {
    Entry& e = E(w);
    if (e.state != State::Waiting || e.wait != WaitKind::Routine || e.cancelled) return;
    if (e.awaited != idx || e.awaitedGen != gen) return;
    e.awaited = NONE;
    e.child = NONE;
    if (immediately) {
        Resume(w);
    } else {
        e.wait = WaitKind::Frame;
        e.suspendFrame = Time::FrameCount() - 1;
    }
}

// Waiters of a routine that ended (finished or stopped) go on, in start order. A lone
// waiter (a parent on its child, the common case) is known without a walk: a whole
// field ending its inner steps at once then costs no walk over every routine each.
void WakeWaiters(uint32_t idx, uint32_t gen, bool immediately, const Waiters& waiters) {
    if (waiters.count == 0) return;
    if (waiters.count == 1) {
        if (Valid(waiters.first, waiters.firstGen)) WakeOne(waiters.first, idx, gen, immediately);
        return;
    }
    auto& s = S();
    WalkScope walk;
    while (walk.pos < s.order.size()) {
        const uint32_t w = s.order[walk.pos++];
        if (w != NONE) WakeOne(w, idx, gen, immediately);
    }
}

void Finish(uint32_t idx) {
    Entry& e = E(idx);
    const uint32_t gen = e.generation;
    const Waiters waiters = WaitersOf(e);
    auto h = e.handle;
    FreeEntry(idx);
    h.destroy();
    WakeWaiters(idx, gen, true, waiters);
}

void DestroyEntry(uint32_t idx) {
    Entry& e = E(idx);
    const uint32_t gen = e.generation;
    const Waiters waiters = WaitersOf(e);
    auto h = e.handle;
    FreeEntry(idx);
    h.destroy();  // releases what the frame holds
    WakeWaiters(idx, gen, false, waiters);
}

void AddWaiter(uint32_t target, uint32_t waiter) {
    Entry& t = E(target);
    if (t.waiters++ == 0) {
        t.firstWaiter = waiter;
        t.firstWaiterGen = E(waiter).generation;
    }
}

void Cancel(uint32_t idx) {
    Entry& e = E(idx);
    if (e.state == State::Free || e.cancelled) return;
    e.cancelled = true;
    const uint32_t child = e.child, childGen = e.childGen;
    if (child != NONE && Valid(child, childGen)) Cancel(child);
    // A frame is destroyed only once it has suspended or returned: a routine that
    // stops itself is destroyed when it next suspends (see Resume).
    if (!E(idx).onStack) DestroyEntry(idx);
}

void Resume(uint32_t idx) {
    Entry& e = E(idx);
    e.state = State::Running;
    e.wait = WaitKind::None;
    e.onStack = true;
    auto h = e.handle;
    h.resume();
    Entry& after = E(idx);  // entries may have grown
    after.onStack = false;
    if (h.done()) Finish(idx);
    else if (after.cancelled) DestroyEntry(idx);
}

// Drops the finished slots, keeping the start order; walks under way keep their
// places (a place or end at slot i moves to the number of live slots before i).
void CompactOrder() {
    auto& s = S();
    const size_t size = s.order.size();
    size_t out = 0;
    for (size_t i = 0; i < size; ++i) {
        for (OrderWalk* w = s.walks; w; w = w->outer) {
            if (w->pos == i) w->pos = out;
            if (w->end == i) w->end = out;
        }
        const uint32_t idx = s.order[i];
        if (idx == NONE) continue;
        E(idx).orderPos = static_cast<uint32_t>(out);
        s.order[out++] = idx;
    }
    for (OrderWalk* w = s.walks; w; w = w->outer) {
        if (w->pos >= size) w->pos = out + (w->pos - size);
        if (w->end != SIZE_MAX && w->end >= size) w->end = out + (w->end - size);
    }
    s.order.resize(out);
    s.holes = 0;
}

// Size-class free lists for coroutine frames (main thread only). A size class that
// runs dry gets an eighth more frames than it has made. The frames are cut from slabs
// shared by every class, each new slab at least as large as all before it together:
// a class that grows takes what the newest slab has left, so the heap is reached only
// when the frames of all classes outgrow every slab so far (each time doubling the
// room), or never once the scene has reserved room for what it can run at once. A
// free frame holds the link to the next free one of its class, so giving one back
// never allocates. Never destroyed, as the scheduler's state: frames of objects torn
// down at exit are given back after static destructors have run.
constexpr size_t FRAME_CLASS = 64;
constexpr size_t FRAME_CLASSES = 64;  // up to 4 KiB
constexpr size_t FIRST_BLOCK = 8;
constexpr size_t FIRST_SLAB_BYTES = size_t{64} << 10;
// Frame room a reserved routine gets: 192 bytes, above the mean frame of a game's
// routines (a few locals and a loop: about 150 bytes in the battle scenes).
constexpr size_t RESERVED_FRAME_BYTES = 3 * FRAME_CLASS;
struct FreeFrame {
    FreeFrame* next;
};
struct FrameClass {
    FreeFrame* free = nullptr;
    size_t made = 0;
};
struct FrameRoom {
    std::array<FrameClass, FRAME_CLASSES> classes;
    std::byte* rest = nullptr;  // what the newest slab has left
    size_t restBytes = 0;
    size_t slabBytes = 0;  // of every slab together
    std::vector<std::unique_ptr<std::byte[]>> slabs;
};
FrameRoom& Frames() {
    static auto& room = *new FrameRoom;
    return room;
}
void AddSlab(size_t bytes) {
    FrameRoom& room = Frames();
    room.slabs.push_back(std::make_unique<std::byte[]>(bytes));
    room.rest = room.slabs.back().get();
    room.restBytes = bytes;
    room.slabBytes += bytes;
}
void GrowFrameClass(FrameClass& c, size_t cls) {
    FrameRoom& room = Frames();
    const size_t bytes = cls * FRAME_CLASS;
    // Small steps: cutting costs no heap, and a class then holds little beyond the
    // most of its frames ever in use at once.
    const size_t count = std::max(FIRST_BLOCK, c.made / 8);
    if (room.restBytes < bytes) AddSlab(std::max({FIRST_SLAB_BYTES, room.slabBytes, count * bytes}));
    // What the slab has left may hold fewer than the growth asks: the class grows by
    // that much now and again when it runs dry.
    const size_t taken = std::min(count, room.restBytes / bytes);
    for (size_t i = taken; i-- > 0;) c.free = new (room.rest + i * bytes) FreeFrame{c.free};
    room.rest += taken * bytes;
    room.restBytes -= taken * bytes;
    c.made += taken;
}
#if defined(__SANITIZE_ADDRESS__)
// Recycling would hide a use of a destroyed frame from the address sanitizer.
constexpr bool RECYCLE_FRAMES = false;
#else
constexpr bool RECYCLE_FRAMES = true;
#endif

}  // namespace

RoutineHandle Scheduler::Start(Component* owner, Routine routine) {
    auto h = routine.Take();
    if (!h) return {};
    const uint32_t idx = Alloc(owner, h);
    const RoutineHandle handle(idx, E(idx).generation);
    Resume(idx);
    return handle;
}

void Scheduler::Stop(const RoutineHandle& handle) {
    if (Valid(handle.index_, handle.generation_)) Cancel(handle.index_);
}

void Scheduler::StopAllOf(Component* owner) {
    // Cancelling may free other entries of the owner (children), so look again from
    // the head after each one.
    for (;;) {
        uint32_t idx = OwnerHead(owner);
        while (idx != NONE && E(idx).cancelled) idx = E(idx).ownerNext;
        if (idx == NONE) return;
        Cancel(idx);
    }
}

void Scheduler::ResumeDue() {
    auto& s = S();
    const int64_t frame = Time::FrameCount();
    const double now = Time::GameTimeExact();
    const double unscaledNow = Time::UnscaledTimeExact();
    ++s.resumeDueDepth;
    // Routines started while this runs wait for the next frame: the walk ends where
    // the order ended when it began.
    WalkScope walk(s.order.size());
    while (walk.pos < walk.end) {
        const uint32_t idx = s.order[walk.pos++];
        if (idx == NONE) continue;
        const Entry& e = E(idx);
        if (e.state != State::Waiting || e.cancelled || e.suspendFrame >= frame) continue;
        bool due = false;
        switch (e.wait) {
            case WaitKind::Frame: due = true; break;
            case WaitKind::Scaled: due = Time::TimeScale() > 0 && now + WAIT_TOLERANCE >= e.target; break;
            case WaitKind::Unscaled: due = unscaledNow + WAIT_TOLERANCE >= e.target; break;
            default: break;
        }
        if (due) Resume(idx);
    }
    --s.resumeDueDepth;
    if (s.resumeDueDepth == 0 && s.holes > 0 && s.holes * 2 >= s.order.size()) CompactOrder();
}

size_t Scheduler::LiveCount() { return S().live; }

void Scheduler::Reserve(size_t routines) {
    auto& s = S();
    if (s.entries.capacity() < routines) {
        s.entries.reserve(routines);
        s.freeList.reserve(routines);
    }
    if (s.order.capacity() < routines) s.order.reserve(routines);
    // The frames' room: left to cut for that many new frames, whatever the classes
    // hold free already (their sizes may not be the ones the burst will want).
    const size_t wanted = routines * RESERVED_FRAME_BYTES;
    if (RECYCLE_FRAMES && Frames().restBytes < wanted) AddSlab(wanted);
}

RoutineRoom Scheduler::Room() {
    const auto& s = S();
    RoutineRoom r;
    r.entries = s.entries.capacity();
    r.order = s.order.capacity();
    r.frameSlabs = Frames().slabs.size();
    r.frameBytes = Frames().slabBytes;
    return r;
}

void Scheduler::Reset() {
    auto& s = S();
    for (uint32_t i = 0; i < s.entries.size(); ++i) {
        Entry& e = s.entries[i];
        if (e.state != State::Free && e.owner) OwnerHead(e.owner) = NONE;
    }
    for (uint32_t i = 0; i < s.entries.size(); ++i) {
        Entry& e = s.entries[i];
        if (e.state != State::Free && !e.onStack) {
            auto h = e.handle;
            e.state = State::Free;
            h.destroy();
        }
    }
    s.entries.clear();
    s.freeList.clear();
    s.order.clear();
    s.holes = 0;
    s.live = 0;
}

bool Scheduler::Suspend(uint32_t entry, WaitKind kind, double target) noexcept {
    Entry& e = E(entry);
    if (e.cancelled) return true;  // stays suspended; Resume destroys it
    e.state = State::Waiting;
    e.wait = kind;
    e.target = target;
    e.suspendFrame = Time::FrameCount();
    return true;
}

bool Scheduler::SuspendOnChild(uint32_t parentEntry, Routine& child) noexcept {
    auto h = child.Take();
    if (!h) return false;
    if (E(parentEntry).cancelled) {
        h.destroy();
        return true;
    }
    const uint32_t idx = Alloc(E(parentEntry).owner, h);
    const uint32_t gen = E(idx).generation;
    Resume(idx);
    Entry& p = E(parentEntry);
    if (p.cancelled) return true;
    if (!Valid(idx, gen)) return false;  // the child ended at once: go on without a frame
    p.state = State::Waiting;
    p.wait = WaitKind::Routine;
    p.awaited = idx;
    p.awaitedGen = gen;
    p.child = idx;
    p.childGen = gen;
    p.suspendFrame = Time::FrameCount();
    AddWaiter(idx, parentEntry);
    return true;
}

bool Scheduler::SuspendOnRoutine(uint32_t waiterEntry, RoutineHandle target) noexcept {
    if (!IsRunning(target) || target.index_ == waiterEntry) return false;
    Entry& w = E(waiterEntry);
    if (w.cancelled) return true;
    w.state = State::Waiting;
    w.wait = WaitKind::Routine;
    w.awaited = target.index_;
    w.awaitedGen = target.generation_;
    w.suspendFrame = Time::FrameCount();
    AddWaiter(target.index_, waiterEntry);
    return true;
}

bool Scheduler::IsRunning(const RoutineHandle& h) {
    return Valid(h.index_, h.generation_) && !E(h.index_).cancelled;
}

void Scheduler::RecordException(uint32_t entry, std::exception_ptr ex) noexcept {
    std::string what = "unknown exception";
    try {
        std::rethrow_exception(ex);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    Component* owner = entry != NONE ? E(entry).owner : nullptr;
    std::string where = owner && owner->GetGameObject() ? owner->GetGameObject()->Name() : std::string("?");
    Log::Error("Routine on '" + where + "' ended by an exception: " + what);
}

uint32_t& Scheduler::OwnerHead(Component* c) { return c->routineHead_; }

void ReserveRoutines(size_t routines) { Scheduler::Reserve(routines); }

bool RoutineHandle::IsRunning() const { return Scheduler::IsRunning(*this); }
void RoutineHandle::Stop() const { Scheduler::Stop(*this); }
bool RoutineHandle::await_ready() const noexcept { return !Scheduler::IsRunning(*this); }
bool RoutineHandle::SuspendOn(uint32_t waiterEntry) const noexcept {
    return Scheduler::SuspendOnRoutine(waiterEntry, *this);
}

bool Routine::await_suspend(std::coroutine_handle<promise_type> parent) noexcept {
    return Scheduler::SuspendOnChild(parent.promise().entry, *this);
}

void Routine::promise_type::unhandled_exception() noexcept {
    Scheduler::RecordException(entry, std::current_exception());
}

void* Routine::promise_type::operator new(std::size_t size) {
    const size_t cls = (size + FRAME_CLASS - 1) / FRAME_CLASS;
    if (RECYCLE_FRAMES && cls < FRAME_CLASSES) {
        FrameClass& c = Frames().classes[cls];
        if (!c.free) GrowFrameClass(c, cls);
        FreeFrame* frame = c.free;
        c.free = frame->next;
        frame->~FreeFrame();
        return frame;
    }
    return ::operator new(size);
}

void Routine::promise_type::operator delete(void* p, std::size_t size) noexcept {
    const size_t cls = (size + FRAME_CLASS - 1) / FRAME_CLASS;
    if (RECYCLE_FRAMES && cls < FRAME_CLASSES) {
        FrameClass& c = Frames().classes[cls];
        c.free = new (p) FreeFrame{c.free};
        return;
    }
    ::operator delete(p);
}

bool NextFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
    return Scheduler::Suspend(h.promise().entry, WaitKind::Frame, 0);
}
bool WaitForSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
    return Scheduler::Suspend(h.promise().entry, WaitKind::Scaled, Time::GameTimeExact() + seconds);
}
bool WaitForSecondsRealtime::await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
    return Scheduler::Suspend(h.promise().entry, WaitKind::Unscaled, Time::UnscaledTimeExact() + seconds);
}

}  // namespace engine
