/*
 * Carries out what every component shares: its enabled flag, its routines and the record of which
 * contact hooks it may still take. The flag is kept here, while Runtime performs activation and
 * Scheduler runs routines with the component as owner. Construction takes an ObjectSlots slot and
 * a lifetime token; destruction gives the slot back and stops the routines.
 */
#include "engine/core/Component.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/ObjectSlots.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Scheduler.hpp"
#include "engine/core/Transform.hpp"

namespace engine {

Component::Component() : refSlot_(ObjectSlots::Acquire()), lifetime_(std::make_shared<const bool>(true)) {}

Component::~Component() {
    ObjectSlots::Release(refSlot_);
    Scheduler::StopAllOf(this);
}

// The flag changes even on an inactive object, but Runtime is told only when the object is active
// and no destruction is pending.
void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!gameObject_ || !gameObject_->ActiveInHierarchy() || destroyRequested_) return;
    if (enabled) Runtime::ActivateComponent(this);
    else Runtime::DeactivateComponent(this);
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && !destroyRequested_ && gameObject_ && gameObject_->ActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!gameObject_ || !gameObject_->ActiveInHierarchy() || destroyRequested_) {
        Log::Error("Routine couldn't be started because the game object '" +
                   (gameObject_ ? gameObject_->Name() : std::string("?")) + "' is inactive!");
        return {};
    }
    return Scheduler::Start(this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) { Scheduler::Stop(handle); }

void Component::StopAllRoutines() { Scheduler::StopAllOf(this); }

void Component::DropContactHook(uint8_t hook) {
    // Thanks to this return the object hears of each bit once: from 63, dropping
    // CONTACT_TRIGGER_STAY (2) leaves 61, and a second drop does nothing.
    if (!(contactHooks_ & hook)) return;
    contactHooks_ &= static_cast<uint8_t>(~hook);
    if (gameObject_) gameObject_->ContactHooksDropped(this);
}

void Component::OnTriggerEnter(Collider2D*) { DropContactHook(CONTACT_TRIGGER_ENTER); }
void Component::OnTriggerStay(Collider2D*) { DropContactHook(CONTACT_TRIGGER_STAY); }
void Component::OnTriggerExit(Collider2D*) { DropContactHook(CONTACT_TRIGGER_EXIT); }
void Component::OnCollisionEnter(const Collision2D&) { DropContactHook(CONTACT_COLLISION_ENTER); }
void Component::OnCollisionStay(const Collision2D&) { DropContactHook(CONTACT_COLLISION_STAY); }
void Component::OnCollisionExit(const Collision2D&) { DropContactHook(CONTACT_COLLISION_EXIT); }

}  // namespace engine
