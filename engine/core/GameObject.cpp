/*
 * Builds, moves and takes apart the tree of objects, and keeps in step what is derived from it:
 * active states, remembered lookups, contact-hook masks and edit counters. An object is made
 * detached with its transform, then Place links parent, transform and scene before PropagateActive
 * runs any hook. Attach and RemoveComponent change the component list and then renew the contact
 * bits and drop the lookups, which hold raw pointers into that list. Hooks may call back into the
 * object, so the walks that run them check its state again at each turn.
 */
#include "engine/core/GameObject.hpp"

#include <algorithm>
#include <bit>

#include "engine/core/Component.hpp"
#include "engine/core/ObjectSlots.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Scheduler.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Transform.hpp"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)), refSlot_(ObjectSlots::Acquire()) {}

GameObject::~GameObject() {
    ObjectSlots::Release(refSlot_);
    // Children first, then components in reverse order of adding. A component's
    // destructor may look up another one: the kept answers never name one gone.
    children_.clear();
    while (!components_.empty()) {
        // Needed at every turn: the destructor that just ran may have filled the lookups again,
        // perhaps with the component that goes next.
        ForgetLookups();
        components_.pop_back();
    }
    ForgetLookups();
}

// Ids start at 1, because type 0 marks an unused entry in lookups_.
uint32_t NextComponentTypeId() {
    static uint32_t last = 0;
    return ++last;
}

// Overwrites the entries in turn, so with four of them the fifth type asked replaces the first.
// The pointer was a T* when stored, and the type id makes sure it is cast back to the same T.
void GameObject::Remember(uint32_t type, const void* found) const {
    lookups_[nextLookup_] = {type, found};
    nextLookup_ = static_cast<uint8_t>((nextLookup_ + 1) % lookups_.size());
}

void GameObject::ForgetLookups() const { lookups_.fill(Lookup{}); }

// Records for component i which hooks it may take: i = 3 with hooks 0b101 sets bit 3 in masks 0
// and 2 and clears it in the others. A component from place 64 on has no bit and counts only in
// the recount.
void GameObject::NoteContactHooks(size_t i, uint8_t hooks) {
    if (i < CONTACT_LISTENER_BITS) {
        const uint64_t bit = uint64_t{1} << i;
        for (size_t k = 0; k < contactListeners_.size(); ++k) {
            if (hooks & (1u << k)) contactListeners_[k] |= bit;
            else contactListeners_[k] &= ~bit;
        }
    }
    RecountContactHooks();
}

// Rebuilds the summary from the listener masks. The lowest set bit names the first listener, so
// 0b101000 gives component 3; a bit left behind for a removed component would index the wrong one
// or run past the list.
void GameObject::RecountContactHooks() {
    contactMask_ = 0;
    for (size_t k = 0; k < contactListeners_.size(); ++k) {
        const uint64_t m = contactListeners_[k];
        firstListeners_[k] = m ? components_[static_cast<size_t>(std::countr_zero(m))].get() : nullptr;
        if (m) contactMask_ |= static_cast<uint8_t>(1u << k);
    }
    // These have no bit of their own, so contactMask_ can name a hook whose listener mask is 0 and
    // whose first listener is null.
    for (size_t i = CONTACT_LISTENER_BITS; i < components_.size(); ++i) contactMask_ |= components_[i]->contactHooks_;
}

// Reads the hooks from the component itself, so contactHooks_ must already be lowered when this is
// called. A component that is not in the list changes nothing.
void GameObject::ContactHooksDropped(const Component* c) {
    for (size_t i = 0; i < components_.size(); ++i) {
        if (components_[i].get() == c) {
            NoteContactHooks(i, c->contactHooks_);
            break;
        }
    }
}

// Hands the component over still alive, so its destructor runs when the caller lets go of it,
// after the list and masks are consistent again. Returns null if it is not on this object.
std::unique_ptr<Component> GameObject::RemoveComponent(Component* c) {
    for (size_t i = 0; i < components_.size(); ++i) {
        if (components_[i].get() != c) continue;
        std::unique_ptr<Component> owned = std::move(components_[i]);
        components_.erase(components_.begin() + static_cast<std::ptrdiff_t>(i));
        // The components after it move down one place, and so do their bits.
        if (i < CONTACT_LISTENER_BITS) {
            const uint64_t below = (uint64_t{1} << i) - 1;
            // Bits under i stay and those above it move down. Removing i = 2 from 0b11010 keeps
            // 0b10, shifts the rest to 0b1100 and gives 0b1110.
            for (auto& m : contactListeners_) m = (m & below) | ((m >> 1) & ~below);
            // The shift leaves bit 63 clear, yet the component that was at place 64 has just moved
            // into place 63 and needs its bit.
            if (components_.size() >= CONTACT_LISTENER_BITS)
                NoteContactHooks(CONTACT_LISTENER_BITS - 1, components_[CONTACT_LISTENER_BITS - 1]->contactHooks_);
        }
        // Also needed when i was 64 or more: the mask may have owed a hook to that component
        // alone.
        RecountContactHooks();
        ForgetLookups();
        return owned;
    }
    return nullptr;
}

uint32_t GameObject::Generation() const { return ObjectSlots::Generation(refSlot_); }

void GameObject::BumpGeneration() {
    ObjectSlots::Bump(refSlot_);
    for (auto& c : components_) ObjectSlots::Bump(c->refSlot_);
    for (auto& child : children_) child->BumpGeneration();
}

std::unique_ptr<GameObject> GameObject::MakeDetached(std::string name) {
    std::unique_ptr<GameObject> go(new GameObject(std::move(name)));
    // Wired by hand, since Attach would copy transform_, which is still null here. The transform
    // becomes component 0.
    auto t = std::make_unique<Transform>();
    t->gameObject_ = go.get();
    t->transform_ = t.get();
    go->transform_ = t.get();
    go->components_.push_back(std::move(t));
    return go;
}

// Runs no activation, as neither tree is in a scene yet; Place does that later for the whole tree.
// The parent link is kept twice, on the object and on its transform, and both must change
// together.
void GameObject::AdoptDetached(std::unique_ptr<GameObject> child) {
    child->transform_->MarkDirty();
    child->parent_ = this;
    child->transform_->parent_ = transform_;
    child->transform_->CountPoseEdit();
    child->SetSceneRecursive(scene_);
    children_.push_back(std::move(child));
    ++childEdits_;
    ++hierarchyEdits_;
}

GameObject* GameObject::Place(std::unique_ptr<GameObject> detached, Transform* parent) {
    GameObject* raw = detached.get();
    raw->transform_->MarkDirty();  // its pose was worked out as a root, if at all
    if (parent) {
        GameObject* p = parent->GetGameObject();
        raw->parent_ = p;
        raw->transform_->parent_ = p->transform_;
        raw->transform_->CountPoseEdit();
        raw->SetSceneRecursive(p->scene_);
        p->children_.push_back(std::move(detached));
        ++p->childEdits_;
        ++hierarchyEdits_;
    } else {
        Scene& s = SceneManager::ActiveScene();
        raw->parent_ = nullptr;
        raw->transform_->parent_ = nullptr;
        raw->SetSceneRecursive(&s);
        s.AddRoot(std::move(detached));
    }
    // Comes last because it runs hooks, which must find the parent, scene and owner in place.
    // Under an inactive parent nothing runs.
    raw->PropagateActive(raw->ParentActive());
    return raw;
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return Place(MakeDetached(std::move(name)), parent);
}

// A root has no parent to ask, so being in a scene stands for an active one; a detached root
// therefore gives false.
bool GameObject::ParentActive() const {
    if (destroyRequested_) return false;
    if (parent_) return parent_->activeInHierarchy_;
    return scene_ != nullptr;
}

void GameObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& c : children_) c->SetSceneRecursive(scene);
}

std::unique_ptr<GameObject> GameObject::DetachFromOwner() {
    if (!parent_) return scene_ ? scene_->TakeRoot(this) : nullptr;
    auto& siblings = parent_->children_;
    for (auto it = siblings.begin(); it != siblings.end(); ++it) {
        if (it->get() == this) {
            // Moved out before the erase, which would otherwise destroy this object.
            auto owned = std::move(*it);
            siblings.erase(it);
            ++parent_->childEdits_;
            ++hierarchyEdits_;
            return owned;
        }
    }
    return nullptr;
}

// Under an inactive parent only the flag changes, as the state worked out below stays false.
void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    PropagateActive(ParentActive());
}

void GameObject::PropagateActive(bool parentActive) {
    const bool now = parentActive && activeSelf_ && scene_ != nullptr && !destroyRequested_;
    if (now == activeInHierarchy_) return;
    // Stored before any hook runs, so that a hook calling SetActive compares against the new state
    // and the loops below notice when it has flipped.
    activeInHierarchy_ = now;
    if (now) {
        // Goes by index and reads the size each turn, since a hook may add components and make the
        // vector reallocate.
        for (size_t i = 0; i < components_.size() && activeInHierarchy_; ++i)
            Runtime::ActivateComponent(components_[i].get());
        PropagateToChildren(true);
    } else {
        // Ends every routine on the object, including one that is running this
        // deactivation (its frame goes once it suspends).
        for (auto& c : components_) Scheduler::StopAllOf(c.get());
        for (size_t i = 0; i < components_.size() && !activeInHierarchy_; ++i)
            Runtime::DeactivateComponent(components_[i].get());
        PropagateToChildren(false);
    }
}

void GameObject::PropagateToChildren(bool active) {
    // A hook may move children in or out of this list: then the walk starts over, which
    // passes the children already done at once.
    size_t i = 0;
    // Also stops when a hook flips this object back, because that nested change has walked the
    // children itself.
    while (i < children_.size() && activeInHierarchy_ == active) {
        const uint32_t edits = childEdits_;
        children_[i]->PropagateActive(active);
        i = childEdits_ == edits ? i + 1 : 0;
    }
}

void GameObject::SetLayer(int layer) {
    // Clamped before the comparison, so asking for 40 on an object already at 31 counts as no
    // edit.
    const int clamped = std::clamp(layer, 0, 31);
    if (clamped != layer_) ++layerEdits_;
    layer_ = clamped;
}

// An empty path gives the object itself. Among children of the same name only the first is
// followed, even if the rest of the path exists only under another.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const auto& c : cur->children_) {
            if (c->name_ == part) {
                next = c.get();
                break;
            }
        }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<GameObject*>(cur);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    Attach(std::move(component));
    return raw;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    raw->transform_ = transform_;
    // Added to an object being destroyed: it goes with it and gets no hooks.
    raw->destroyRequested_ = destroyRequested_;
    components_.push_back(std::move(c));
    NoteContactHooks(components_.size() - 1, raw->contactHooks_);
    // A remembered miss for this type would hide the new component, also from the hooks that the
    // activation below runs.
    ForgetLookups();
    if (activeInHierarchy_) Runtime::ActivateComponent(raw);
}

}  // namespace engine
