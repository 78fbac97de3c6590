#pragma once
// Multicast events. Listeners are added and removed by identity and invoked over a
// snapshot: a listener added during an invocation is not called by it, one removed
// during it still is (as with an immutable invocation list). A listener that belongs
// to a component is tied to the component's lifetime token and is never called once
// the component is gone.
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Delegate.hpp"

namespace engine {

// Shared with every listener that a component owns; expires when the component dies.
using LifetimeToken = std::shared_ptr<const bool>;
using LifetimeWatch = std::weak_ptr<const bool>;

template <class... A>
class Event {
public:
    using Callback = Delegate<void(A...)>;

    Event() : list_(std::make_shared<List>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

    // A plain listener; remove it with the same bound delegate.
    void Add(Callback cb) { Mutable().push_back({std::move(cb), {}, false}); }

    // A member function of an object with a lifetime token (every component has one).
    template <class C>
    void Add(C* object, void (C::*method)(A...)) {
        Mutable().push_back({Callback::Bind(object, method), WatchOf(object), true, object});
    }
    // A callable owned by a component: dropped when the component dies.
    template <class C, class F>
    void AddOwned(C* owner, F&& f) {
        Mutable().push_back({Callback(std::forward<F>(f)), WatchOf(owner), true, owner});
    }

    // Removes the last listener bound to this object and member function.
    template <class C>
    void Remove(C* object, void (C::*method)(A...)) {
        RemoveLast(Callback::Bind(object, method));
    }
    void Remove(const Callback& cb) { RemoveLast(cb); }
    // Removes every listener owned by or bound to the object.
    void RemoveAllOf(const void* object) {
        auto& l = Mutable();
        std::erase_if(l, [&](const Entry& e) { return e.cb.Target() == object || e.owner == object; });
    }

    void Clear() { Mutable().clear(); }
    // Room for this many listeners, so that subscribing up to it allocates nothing.
    void Reserve(size_t listeners) { Mutable().reserve(listeners); }
    size_t Capacity() const { return list_->capacity(); }
    bool Empty() const { return CountLive() == 0; }
    int Count() const { return CountLive(); }

    void Invoke(A... args) const {
        std::shared_ptr<List> snapshot = list_;  // pins the current list: no copy
        bool sawDead = false;
        for (const Entry& e : *snapshot) {
            if (e.watched && e.watch.expired()) {
                sawDead = true;
                continue;
            }
            e.cb(args...);
        }
        if (sawDead) const_cast<Event*>(this)->Purge();
    }
    void operator()(A... args) const { Invoke(args...); }

private:
    struct Entry {
        Callback cb;
        LifetimeWatch watch;
        bool watched;
        const void* owner = nullptr;
    };
    using List = std::vector<Entry>;

    template <class C>
    static LifetimeWatch WatchOf(C* object) {
        if constexpr (requires { object->Lifetime(); }) {
            return LifetimeWatch(object->Lifetime());
        } else {
            static_assert(sizeof(C) == 0, "owned listeners need an object with Lifetime()");
            return {};
        }
    }

    // Copy-on-write only while an invocation holds the current list. The copy keeps the
    // room the list had, so a list that has settled does not grow again after it.
    List& Mutable() {
        if (list_.use_count() > 1) {
            auto copy = std::make_shared<List>();
            copy->reserve(list_->capacity());
            copy->assign(list_->begin(), list_->end());
            list_ = std::move(copy);
        }
        return *list_;
    }
    void RemoveLast(const Callback& cb) {
        auto& l = Mutable();
        for (auto it = l.rbegin(); it != l.rend(); ++it) {
            if (it->cb.SameBinding(cb)) {
                l.erase(std::next(it).base());
                return;
            }
        }
    }
    void Purge() {
        auto& l = Mutable();
        std::erase_if(l, [](const Entry& e) { return e.watched && e.watch.expired(); });
    }
    int CountLive() const {
        int n = 0;
        for (const Entry& e : *list_)
            if (!e.watched || !e.watch.expired()) ++n;
        return n;
    }

    std::shared_ptr<List> list_;
};

}  // namespace engine
