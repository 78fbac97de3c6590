#include "engine/core/Runtime.hpp"

#include <exception>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/HookCall.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Scheduler.hpp"
#include "engine/core/Transform.hpp"

namespace engine {
namespace {

// A component's place in a hook's order; paused is kept here as well as in the
// component, so that the loop passes over it without reading the component.
struct HookEntry {
    Component* c;
    bool paused;
};

struct HookList {
    std::vector<HookEntry> items;
    size_t holes = 0;
};

struct RuntimeState {
    HookList lists[3];
    std::vector<Component*> pending;
    std::vector<Component*> pendingScratch;
    std::vector<GameObject*> destroyObjects;
    std::vector<Component*> destroyComponents;
    int iterating[3] = {0, 0, 0};
};

RuntimeState& R() {
    // Never destroyed: objects still alive at exit are torn down after static
    // destructors may already have run (see SceneManager), and their hooks use this.
    static RuntimeState& r = *new RuntimeState;
    return r;
}

}  // namespace

// Component's private bookkeeping is reached through these friends.
struct RuntimeAccess {
    static int32_t& Slot(Component* c, int k);
};

void Runtime::ActivateComponent(Component* c) {
    if (c->destroyRequested_) return;
    GameObject* go = c->gameObject_;
    if (!c->created_) {
        c->created_ = true;
        CallHook(c, "OnCreate", [&] { c->OnCreate(); });
    }
    if (!go->ActiveInHierarchy() || c->destroyRequested_) return;
    if (c->enabled_ && !c->running_) {
        c->running_ = true;
        CallHook(c, "OnEnable", [&] { c->OnEnable(); });
        if (c->running_ && !c->destroyRequested_ && c->pendingSlot_ < 0) {
            auto& r = R();
            c->pendingSlot_ = static_cast<int32_t>(r.pending.size());
            r.pending.push_back(c);
        }
    }
}

void Runtime::DeactivateComponent(Component* c) {
    // A component being destroyed gets its disable hook with its destruction.
    if (!c->running_ || c->destroyRequested_) return;
    c->running_ = false;
    Forget(c);
    CallHook(c, "OnDisable", [&] { c->OnDisable(); });
}

void Runtime::Forget(Component* c) {
    auto& r = R();
    for (int k = 0; k < 3; ++k) {
        if (c->hookSlot_[k] >= 0) {
            r.lists[k].items[static_cast<size_t>(c->hookSlot_[k])].c = nullptr;
            ++r.lists[k].holes;
            c->hookSlot_[k] = -1;
        }
    }
    if (c->pendingSlot_ >= 0) {
        r.pending[static_cast<size_t>(c->pendingSlot_)] = nullptr;
        c->pendingSlot_ = -1;
    } else if (c->pendingSlot_ <= -2) {
        // Still waiting in the batch that StartPending is walking.
        r.pendingScratch[static_cast<size_t>(-2 - c->pendingSlot_)] = nullptr;
        c->pendingSlot_ = -1;
    }
}

void Runtime::StartPending() {
    auto& r = R();
    r.pendingScratch.clear();
    std::swap(r.pending, r.pendingScratch);
    // The two lists trade places every frame: both keep the larger room, so a new most
    // of components started in a frame grows one of them, not each in turn.
    if (r.pending.capacity() < r.pendingScratch.capacity()) r.pending.reserve(r.pendingScratch.capacity());
    // The batch's slots now point into the scratch list (encoded as -2 - index), so
    // that a component disabled by an earlier one's OnStart leaves the batch there.
    for (size_t i = 0; i < r.pendingScratch.size(); ++i)
        if (Component* c = r.pendingScratch[i]) c->pendingSlot_ = -2 - static_cast<int32_t>(i);
    for (size_t i = 0; i < r.pendingScratch.size(); ++i) {
        Component* c = r.pendingScratch[i];
        if (!c) continue;
        c->pendingSlot_ = -1;
        if (!c->running_ || c->destroyRequested_) continue;
        if (!c->started_) {
            c->started_ = true;
            CallHook(c, "OnStart", [&] { c->OnStart(); });
            if (!c->running_ || c->destroyRequested_ || c->pendingSlot_ >= 0) continue;
        }
        for (int k = 0; k < 3; ++k) {
            if ((c->hooks_ & (1 << k)) && c->hookSlot_[k] < 0) {
                c->hookSlot_[k] = static_cast<int32_t>(r.lists[k].items.size());
                r.lists[k].items.push_back({c, (c->pausedHooks_ & (1 << k)) != 0});
            }
        }
    }
    r.pendingScratch.clear();
}

namespace {
// Components far ahead are asked for, and for those nearer, whose own lines have come
// in by then, their transforms, which most hooks of a crowd read first.
constexpr size_t PREFETCH_FAR = 16;
constexpr size_t PREFETCH_NEAR = 8;
constexpr int PREFETCH_COMPONENT_LINES = 6;  // a monster's fields and its kind's

void PrefetchLines(const void* object, int first, int count) {
    const char* p = static_cast<const char*>(object);
    for (int i = first; i < first + count; ++i) __builtin_prefetch(p + 64 * i);
}

void PrefetchAhead(const HookEntry* items, size_t i, size_t n) {
    if (i + PREFETCH_FAR < n) {
        const HookEntry& far = items[i + PREFETCH_FAR];
        if (far.c && !far.paused) PrefetchLines(far.c, 0, PREFETCH_COMPONENT_LINES);
    }
    if (i + PREFETCH_NEAR < n) {
        const HookEntry& near = items[i + PREFETCH_NEAR];
        if (near.c && !near.paused)
            if (const Transform* t = near.c->GetTransform()) PrefetchLines(t, 1, 2);
    }
}

void Compact(HookList& list, int k) {
    if (list.holes == 0 || list.holes * 4 < list.items.size()) return;
    size_t out = 0;
    for (const HookEntry& e : list.items) {
        if (!e.c) continue;
        RuntimeAccess::Slot(e.c, k) = static_cast<int32_t>(out);
        list.items[out++] = e;
    }
    list.items.resize(out);
    list.holes = 0;
}

template <class Call>
void RunList(int k, const char* hook, Call&& call) {
    auto& r = R();
    HookList& list = r.lists[k];
    ++r.iterating[k];
    const size_t n = list.items.size();
    // One guard around the walk instead of a guarded call for each of a crowd's hooks:
    // a hook that throws is logged as CallHook logs it, and the walk goes on after it.
    size_t i = 0;
    while (i < n) {
        Component* current = nullptr;
        try {
            for (; i < n; ++i) {
                // The components of a crowd lie apart in memory and each is reached
                // once a frame: asking for them a few places ahead hides most of the
                // wait.
                PrefetchAhead(list.items.data(), i, n);
                const HookEntry& e = list.items[i];
                if (!e.c || e.paused) continue;
                current = e.c;
                call(current);
            }
        } catch (const std::exception& e) {
            LogHookThrow(current, hook, e.what());
            ++i;
        } catch (...) {
            LogHookThrow(current, hook, nullptr);
            ++i;
        }
    }
    --r.iterating[k];
    if (r.iterating[k] == 0) Compact(list, k);
}
}  // namespace

int32_t& RuntimeAccess::Slot(Component* c, int k) { return c->hookSlot_[k]; }

void Component::SetHookPaused(Hook hook, bool paused) {
    const uint8_t was = pausedHooks_;
    if (paused) pausedHooks_ |= hook;
    else pausedHooks_ &= static_cast<uint8_t>(~hook);
    if (pausedHooks_ == was) return;
    for (int k = 0; k < 3; ++k)
        if ((hook & (1 << k)) && hookSlot_[k] >= 0) R().lists[k].items[static_cast<size_t>(hookSlot_[k])].paused = paused;
}

// The base hooks clear their bit; the loop then drops the component from that list.
void Component::OnUpdate() { hooks_ &= static_cast<uint8_t>(~HOOK_UPDATE); }
void Component::OnPhysicsStep() { hooks_ &= static_cast<uint8_t>(~HOOK_PHYSICS); }
void Component::OnLateUpdate() { hooks_ &= static_cast<uint8_t>(~HOOK_LATE); }

namespace {
void DropIfNoHook(Component* c, uint8_t hooks, int k) {
    if (!(hooks & (1 << k))) {
        int32_t& slot = RuntimeAccess::Slot(c, k);
        if (slot >= 0) {
            R().lists[k].items[static_cast<size_t>(slot)].c = nullptr;
            ++R().lists[k].holes;
            slot = -1;
        }
    }
}
}  // namespace

void Runtime::RunUpdate() {
    RunList(0, "OnUpdate", [](Component* c) {
        c->OnUpdate();
        DropIfNoHook(c, c->hooks_, 0);
    });
}

void Runtime::RunPhysicsStep() {
    RunList(1, "OnPhysicsStep", [](Component* c) {
        c->OnPhysicsStep();
        DropIfNoHook(c, c->hooks_, 1);
    });
}

void Runtime::RunLateUpdate() {
    RunList(2, "OnLateUpdate", [](Component* c) {
        c->OnLateUpdate();
        DropIfNoHook(c, c->hooks_, 2);
    });
}

void Runtime::MarkDestroyed(GameObject* go) {
    go->destroyRequested_ = true;
    for (auto& c : go->components_) {
        if (c->destroyRequested_) continue;
        c->destroyRequested_ = true;
        Scheduler::StopAllOf(c.get());
        Forget(c.get());
    }
    for (auto& child : go->children_) MarkDestroyed(child.get());
}

void Runtime::RequestDestroy(GameObject* go) {
    if (!go || go->destroyRequested_) return;
    // An ancestor being destroyed takes this one with it.
    for (GameObject* a = go->parent_; a; a = a->parent_)
        if (a->destroyRequested_) return;
    MarkDestroyed(go);
    auto& r = R();
    // Descendants queued earlier go with this subtree.
    for (auto& queued : r.destroyObjects) {
        if (queued && queued != go && queued->GetTransform()->IsChildOf(go->GetTransform())) {
            queued->destroySlot_ = -1;
            queued = nullptr;
        }
    }
    go->destroySlot_ = static_cast<int32_t>(r.destroyObjects.size());
    r.destroyObjects.push_back(go);
}

void Runtime::Unqueue(GameObject* go) {
    if (go->destroySlot_ >= 0) {
        R().destroyObjects[static_cast<size_t>(go->destroySlot_)] = nullptr;
        go->destroySlot_ = -1;
    }
    for (auto& child : go->children_) Unqueue(child.get());
}

void Runtime::Reparented(GameObject* go) {
    if (!go->destroyRequested_ || go->destroySlot_ >= 0) return;
    for (GameObject* a = go->parent_; a; a = a->parent_)
        if (a->destroyRequested_) return;  // still goes with that ancestor
    auto& r = R();
    go->destroySlot_ = static_cast<int32_t>(r.destroyObjects.size());
    r.destroyObjects.push_back(go);
}

void Runtime::RequestDestroy(Component* c) {
    if (!c || c->destroyRequested_) return;
    if (c == c->gameObject_->GetTransform()) {
        Log::Error("A Transform cannot be destroyed; destroy its GameObject instead.");
        return;
    }
    c->destroyRequested_ = true;
    Scheduler::StopAllOf(c);
    Forget(c);
    R().destroyComponents.push_back(c);
}

void Runtime::TearDown(GameObject* go) {
    // Marked before its hooks run, as a Destroy request marks it.
    go->destroyRequested_ = true;
    for (size_t i = 0; i < go->components_.size(); ++i) {
        Component* c = go->components_[i].get();
        c->destroyRequested_ = true;
        Scheduler::StopAllOf(c);
        Forget(c);
        if (c->running_) {
            c->running_ = false;
            CallHook(c, "OnDisable", [&] { c->OnDisable(); });
        }
        if (c->created_) {
            c->created_ = false;
            CallHook(c, "OnDestroy", [&] { c->OnDestroy(); });
        }
    }
    go->activeInHierarchy_ = false;
    // Hooks may move children in or out: then start over (a child done runs no hook again).
    size_t i = 0;
    while (i < go->children_.size()) {
        const uint32_t edits = go->childEdits_;
        TearDown(go->children_[i].get());
        i = go->childEdits_ == edits ? i + 1 : 0;
    }
}

void Runtime::ProcessDestroyQueue() {
    auto& r = R();
    // Hooks run here may ask for more destruction: go on until the queues are empty.
    size_t objectsDone = 0;
    while (objectsDone < r.destroyObjects.size() || !r.destroyComponents.empty()) {
        std::vector<Component*> comps;
        comps.swap(r.destroyComponents);
        for (Component* c : comps) {
            GameObject* go = c->gameObject_;
            if (go->destroyRequested_) continue;  // goes with its object below
            if (c->running_) {
                c->running_ = false;
                CallHook(c, "OnDisable", [&] { c->OnDisable(); });
            }
            if (c->created_) CallHook(c, "OnDestroy", [&] { c->OnDestroy(); });
            go->RemoveComponent(c);
        }
        // Objects asked for by the hooks of this round wait for the next one. The queue
        // is walked in place, so that an object moved under another one that goes
        // first (by a re-parenting after its request) leaves it by its slot.
        const size_t end = r.destroyObjects.size();
        for (size_t i = objectsDone; i < end; ++i) {
            GameObject* go = r.destroyObjects[i];
            if (!go) continue;
            TearDown(go);
            std::unique_ptr<GameObject> owned = go->DetachFromOwner();
            Unqueue(go);
            // Components queued for destruction on this subtree are gone with it.
            for (auto& c : r.destroyComponents)
                if (c && c->gameObject_ &&
                    (c->gameObject_ == go || c->gameObject_->GetTransform()->IsChildOf(go->GetTransform())))
                    c = nullptr;
            std::erase(r.destroyComponents, nullptr);
            owned.reset();
        }
        objectsDone = end;
    }
    r.destroyObjects.clear();
}

size_t Runtime::UpdateCount() {
    size_t n = 0;
    for (const HookEntry& e : R().lists[0].items)
        if (e.c) ++n;
    return n;
}

void Runtime::Reset() {
    auto& r = R();
    for (auto& l : r.lists) {
        l.items.clear();
        l.holes = 0;
    }
    r.pending.clear();
    r.pendingScratch.clear();
    r.destroyObjects.clear();
    r.destroyComponents.clear();
}

void Destroy(GameObject* object) { Runtime::RequestDestroy(object); }
void Destroy(Component* component) { Runtime::RequestDestroy(component); }

}  // namespace engine
