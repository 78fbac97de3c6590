#pragma once
// A callable held inline (no allocation): events and callbacks keep these, so that
// subscribing in a pooled object's set-up costs nothing on the heap. Two delegates
// bound to the same object and member function compare equal, so they can be removed
// by identity.
#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <class Signature>
class Delegate;

template <class R, class... A>
class Delegate<R(A...)> {
public:
    static constexpr std::size_t CAPACITY = 48;

    Delegate() = default;

    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Delegate>>>
    Delegate(F&& f) {  // NOLINT: implicit on purpose, like a function object
        using Fn = std::decay_t<F>;
        static_assert(sizeof(Fn) <= CAPACITY, "callable too large for a Delegate");
        static_assert(alignof(Fn) <= alignof(std::max_align_t));
        new (storage_) Fn(std::forward<F>(f));
        invoke_ = [](void* s, A... args) -> R { return (*static_cast<Fn*>(s))(std::forward<A>(args)...); };
        manage_ = [](Op op, void* dst, const void* src) {
            switch (op) {
                case Op::Copy: new (dst) Fn(*static_cast<const Fn*>(src)); break;
                case Op::Destroy: static_cast<Fn*>(dst)->~Fn(); break;
            }
        };
    }

    // Bound member function: identity is (object, member function).
    template <class C, class M>
    static Delegate Bind(C* object, M C::*method) {
        Delegate d([object, method](A... args) -> R { return (object->*method)(std::forward<A>(args)...); });
        d.target_ = object;
        static_assert(sizeof(method) <= sizeof(d.method_));
        std::memcpy(d.method_, &method, sizeof(method));
        d.methodSize_ = sizeof(method);
        return d;
    }

    Delegate(const Delegate& o) { CopyFrom(o); }
    Delegate& operator=(const Delegate& o) {
        if (this != &o) {
            Reset();
            CopyFrom(o);
        }
        return *this;
    }
    ~Delegate() { Reset(); }

    explicit operator bool() const { return invoke_ != nullptr; }
    R operator()(A... args) const { return invoke_(const_cast<unsigned char*>(storage_), std::forward<A>(args)...); }

    // True when both are bound to the same object and member function.
    bool SameBinding(const Delegate& o) const {
        return target_ != nullptr && target_ == o.target_ && methodSize_ == o.methodSize_ &&
               std::memcmp(method_, o.method_, methodSize_) == 0;
    }
    const void* Target() const { return target_; }

    void Reset() {
        if (manage_) manage_(Op::Destroy, storage_, nullptr);
        invoke_ = nullptr;
        manage_ = nullptr;
        target_ = nullptr;
        methodSize_ = 0;
    }

private:
    enum class Op { Copy, Destroy };
    void CopyFrom(const Delegate& o) {
        if (o.manage_) o.manage_(Op::Copy, storage_, o.storage_);
        invoke_ = o.invoke_;
        manage_ = o.manage_;
        target_ = o.target_;
        std::memcpy(method_, o.method_, sizeof(method_));
        methodSize_ = o.methodSize_;
    }

    alignas(std::max_align_t) unsigned char storage_[CAPACITY]{};
    R (*invoke_)(void*, A...) = nullptr;
    void (*manage_)(Op, void*, const void*) = nullptr;
    const void* target_ = nullptr;
    unsigned char method_[16]{};
    std::size_t methodSize_ = 0;
};

}  // namespace engine
