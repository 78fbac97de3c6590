#include "engine/ui/EventSystem.hpp"

#include <algorithm>
#include <vector>

#include "engine/core/Application.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Pointers.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/PointerTarget.hpp"

namespace engine {
namespace {

struct Press {
    int id;
    GameObject* object;
    LifetimeWatch watch;  // of a handler on the object: expired once it is gone
    Vector2 pressPosition;
    Vector2 lastPosition;
};

Component* FirstTarget(GameObject* go) {
    for (size_t i = 0; i < go->ComponentCount(); ++i) {
        Component* c = go->ComponentAt(i);
        if (dynamic_cast<PointerTarget*>(c) && c->IsActiveAndEnabled()) return c;
    }
    return nullptr;
}

GameObject* HandlerOf(Graphic* g) {
    for (GameObject* o = g ? g->GetGameObject() : nullptr; o; o = o->Parent())
        if (FirstTarget(o)) return o;
    return nullptr;
}

template <class F>
void Dispatch(GameObject* go, F&& call) {
    // Handlers may destroy or disable things: gather first, then check each again
    // before its turn.
    struct Target {
        Component* component;
        PointerTarget* target;
        LifetimeWatch watch;
    };
    std::vector<Target> targets;
    for (size_t i = 0; i < go->ComponentCount(); ++i) {
        Component* c = go->ComponentAt(i);
        if (auto* t = dynamic_cast<PointerTarget*>(c); t && c->IsActiveAndEnabled()) targets.push_back({c, t, c->Lifetime()});
    }
    for (const Target& t : targets)
        if (!t.watch.expired() && t.component->IsActiveAndEnabled()) call(*t.target);
}

class EventModule final : public EngineModule {
public:
    EventModule() { Application::AddModule(this, ModuleSlot::PointerEvents); }
    void BeginFrame() override { EventSystem::Process(); }
    void Reset() override { presses.clear(); }

    std::vector<Press> presses;
};

EventModule& M() {
    static EventModule m;
    return m;
}
[[maybe_unused]] const bool moduleRegistered = (M(), true);

void Release(Press press, Vector2 position, bool mayClick) {
    if (press.watch.expired()) return;
    PointerEventData e{press.id, position, press.pressPosition, press.object};
    Dispatch(press.object, [&](PointerTarget& t) { t.OnPointerUp(e); });
    if (!mayClick || press.watch.expired()) return;
    if (HandlerOf(Canvas::RaycastAll(position)) == press.object)
        Dispatch(press.object, [&](PointerTarget& t) { t.OnPointerClick(e); });
}

}  // namespace

GameObject* EventSystem::PressedObject(int pointerId) {
    for (const Press& p : M().presses)
        if (p.id == pointerId && !p.watch.expired()) return p.object;
    return nullptr;
}

GameObject* EventSystem::HandlerAt(Vector2 screen) { return HandlerOf(Canvas::RaycastAll(screen)); }

void EventSystem::Process() {
    auto& presses = M().presses;
    Canvas::LayoutAll();
    // A copy, since handlers may touch the samples; kept to reuse its storage.
    static std::vector<PointerSample> samples;
    samples = Pointers::All();
    // Ends the press that a pointer holds, if any.
    auto releaseHeld = [&](const PointerSample& s, bool mayClick) {
        auto it = std::find_if(presses.begin(), presses.end(), [&](const Press& p) { return p.id == s.id; });
        if (it == presses.end()) return;
        Press press = *it;
        presses.erase(it);
        Release(press, s.position, mayClick);
    };
    for (const PointerSample& s : samples) {
        auto held = std::find_if(presses.begin(), presses.end(), [&](const Press& p) { return p.id == s.id; });
        if (held != presses.end()) held->lastPosition = s.position;
        // Both edges and held at the end: it went up and down again within the frame,
        // so the release ends the earlier press (with its click) before the new one.
        const bool releaseFirst = s.pressedThisFrame && s.releasedThisFrame && s.down;
        if (releaseFirst) releaseHeld(s, true);
        if (s.pressedThisFrame) {
            // A second press without a release: the first one ends here.
            releaseHeld(s, false);
            GameObject* target = HandlerAt(s.position);
            if (target) {
                Component* c = FirstTarget(target);
                presses.push_back({s.id, target, c->Lifetime(), s.position, s.position});
                PointerEventData e{s.id, s.position, s.position, target};
                Dispatch(target, [&](PointerTarget& t) { t.OnPointerDown(e); });
            }
        }
        if (s.releasedThisFrame && !releaseFirst) releaseHeld(s, true);
    }
    // Pointers gone without a release (a cancelled touch).
    for (size_t i = 0; i < presses.size();) {
        if (Pointers::Find(presses[i].id)) {
            ++i;
            continue;
        }
        Press press = presses[i];
        presses.erase(presses.begin() + static_cast<long>(i));
        Release(press, press.lastPosition, false);
    }
}

}  // namespace engine
