#pragma once
// The hit event of one use of a pooled object. Renew gives the object a fresh, empty
// event for its next use, dropping the listeners of the previous one. An event still
// shared with something that outlives the use (a grenade's fragments, which forward
// their hits to the throw they came from while the grenade may already serve its next
// thrower) is left to them, and a spare is taken instead: renewals allocate only
// until the spares cover the uses still in flight.
#include <memory>
#include <vector>

#include "engine/core/Event.hpp"

namespace Nocthar {

class HitEvent {
public:
    using EventType = engine::Event<float>;

    HitEvent() { Renew(); }

    void Renew() {
        for (size_t i = 0; i < events.size(); ++i) {
            if (events[i].use_count() == 1) {
                events[i]->Clear();
                current = i;
                return;
            }
        }
        events.push_back(std::make_shared<EventType>());
        current = events.size() - 1;
    }

    EventType& Get() const { return *events[current]; }
    // The event of this use, for listeners that may be called after it ended.
    const std::shared_ptr<EventType>& Share() const { return events[current]; }

private:
    std::vector<std::shared_ptr<EventType>> events;
    size_t current = 0;
};

}  // namespace Nocthar
