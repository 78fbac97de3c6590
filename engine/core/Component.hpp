#pragma once
// The base of everything attached to a GameObject. The engine calls its hooks in the
// frame order of the Application: creation when first active, enable/disable on every
// toggle, start once before the first per-frame hook (from the frame after it was
// enabled), per-frame, physics-step and late per-frame hooks while active and enabled,
// and destroy at the end of the frame of a Destroy request.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/Routine.hpp"

namespace engine {

class GameObject;
class Transform;
class Collider2D;
struct Collision2D;
class Reflector;

class Component {
public:
    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject* GetGameObject() const { return gameObject_; }
    // Kept with the component: hooks of a crowd read it every frame, and the object's
    // transform never changes.
    Transform* GetTransform() const { return transform_; }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in its hierarchy, and not being destroyed.
    bool IsActiveAndEnabled() const;
    bool IsDestroyRequested() const { return destroyRequested_; }

    // Listeners that this component adds to events are tied to this token.
    const LifetimeToken& Lifetime() const { return lifetime_; }

    // Routines: the first step runs inside StartRoutine. A routine cannot start on an
    // inactive object (logged, empty handle).
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = true) const;

    // Content fields: read from templates and assets, written by JSON records.
    virtual void Reflect(Reflector&) {}

    // Hooks. The per-frame, physics-step and late hooks of this base class mark the
    // component as not having them, so the loop never calls them again.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnStart() {}
    virtual void OnUpdate();
    virtual void OnPhysicsStep();
    virtual void OnLateUpdate();
    virtual void OnDestroy() {}

    // Contact hooks, fed by the physics module after each world step. As with the
    // per-frame hooks, the base versions mark the component as not having them, so
    // that a crowd's contacts reach only the components that listen (an override
    // must not call them).
    virtual void OnTriggerEnter(Collider2D*);
    virtual void OnTriggerStay(Collider2D*);
    virtual void OnTriggerExit(Collider2D*);
    virtual void OnCollisionEnter(const Collision2D&);
    virtual void OnCollisionStay(const Collision2D&);
    virtual void OnCollisionExit(const Collision2D&);

    enum Hook : uint8_t { HOOK_UPDATE = 1, HOOK_PHYSICS = 2, HOOK_LATE = 4 };
    enum ContactHook : uint8_t {
        CONTACT_TRIGGER_ENTER = 1,
        CONTACT_TRIGGER_STAY = 2,
        CONTACT_TRIGGER_EXIT = 4,
        CONTACT_COLLISION_ENTER = 8,
        CONTACT_COLLISION_STAY = 16,
        CONTACT_COLLISION_EXIT = 32,
        CONTACT_ALL = 63,
    };

protected:
    // For the engine's own components that never take contact hooks (the transform,
    // bodies and colliders); called by their constructors.
    void TakeNoContactHooks() { contactHooks_ = 0; }
    // A paused hook is passed over without reaching the component, which keeps its
    // place in the hook's order: for components that idle most of their life (an
    // effect waiting to play), so that a crowd of them costs the loop nothing. The
    // component resumes it before it has work again.
    void SetHookPaused(Hook hook, bool paused);

public:
    // The contact hooks this component may still take (ContactHook bits).
    uint8_t ContactHooks() const { return contactHooks_; }

private:
    friend class GameObject;
    friend class Runtime;
    friend class Scheduler;
    friend struct RuntimeAccess;
    template <class>
    friend class ObjectRef;

    GameObject* gameObject_ = nullptr;
    Transform* transform_ = nullptr;  // its object's, set with gameObject_
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool running_ = false;  // OnEnable ran without its OnDisable
    bool destroyRequested_ = false;
    uint8_t hooks_ = HOOK_UPDATE | HOOK_PHYSICS | HOOK_LATE;
    uint8_t pausedHooks_ = 0;  // Hook bits
    uint8_t contactHooks_ = CONTACT_ALL;
    void DropContactHook(uint8_t hook);
    int32_t hookSlot_[3] = {-1, -1, -1};
    int32_t pendingSlot_ = -1;
    uint32_t routineHead_ = UINT32_MAX;
    uint32_t refSlot_;  // its generation in ObjectSlots, moved on with its object's
    LifetimeToken lifetime_;
};

}  // namespace engine

#include "engine/core/GameObject.hpp"

namespace engine {
template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
}
}  // namespace engine
