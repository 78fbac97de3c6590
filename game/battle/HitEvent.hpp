#pragma once
// The hit event of one use of a pooled object. Renew gives the object a fresh, empty
// event for its next use, dropping the listeners of the previous one. An event still
// shared with something that outlives the use (a grenade's fragments, which forward
// their hits to the throw they came from while the grenade may already serve its next
// thrower) is left to them, and a spare is taken instead. The spares are common to
// every hit event, so renewals allocate only until there are as many events as uses
// ever ran at once over all pooled objects, not over each one on its own.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Event.hpp"

namespace Nocthar {

class HitEvent {
public:
    using EventType = engine::Event<float>;

    HitEvent() { Renew(); }
    HitEvent(const HitEvent&) = delete;
    HitEvent& operator=(const HitEvent&) = delete;
    // An event no one else holds goes back as a spare without its listeners, which
    // could otherwise keep the events they forward to from serving again.
    ~HitEvent() {
        if (current && current.use_count() == 2) current->Clear();
    }

    void Renew() {
        // Held by this object and the common list only: free to serve again.
        if (current && current.use_count() == 2) {
            current->Clear();
            return;
        }
        current = TakeSpare();
    }

    EventType& Get() const { return *current; }
    // The event of this use, for listeners that may be called after it ended.
    const std::shared_ptr<EventType>& Share() const { return current; }

    // Events made so far over every hit event, in use or spare.
    static size_t EventsMade() { return Made().size(); }

private:
    // A use has one or two listeners: the weapon's forwarding, a fragment's.
    static constexpr size_t LISTENERS_RESERVED = 4;
    static constexpr size_t SPARES_MADE_TOGETHER = 8;
    static constexpr size_t SPARES_SHARE = 8;

    // Every event made: one that only this list holds is a spare. Never destroyed, as
    // pooled objects torn down at exit may drop their events after static destructors.
    static std::vector<std::shared_ptr<EventType>>& Made() {
        static auto& made = *new std::vector<std::shared_ptr<EventType>>;
        return made;
    }
    static std::shared_ptr<EventType> TakeSpare() {
        auto& made = Made();
        for (const auto& e : made) {
            if (e.use_count() == 1) {
                e->Clear();
                return e;
            }
        }
        // None free: a share of all made so far at once (at least a few), so that a
        // new high of uses in flight is met by spares for the next ones too, and the
        // spares settle after a few growths however large the crowd.
        const size_t first = made.size();
        const size_t count = std::max(SPARES_MADE_TOGETHER, first / SPARES_SHARE);
        made.reserve(first + count);
        for (size_t i = 0; i < count; ++i) {
            made.push_back(std::make_shared<EventType>());
            made.back()->Reserve(LISTENERS_RESERVED);
        }
        return made[first];
    }

    std::shared_ptr<EventType> current;
};

}  // namespace Nocthar
