#pragma once
// Operations of component classes that can be called by name (a repeating timed call
// names the operation it runs). A class registers its own operations, private ones
// included, from a static member:
//   static inline const bool operations_ = engine::ComponentOperations::Register<Self>("Tick", &Self::Tick);
#include <functional>
#include <string>

#include "engine/core/Component.hpp"

namespace engine {

class ComponentOperations {
public:
    using Call = std::function<void(Component&)>;

    template <class T>
    static bool Register(const char* name, void (T::*operation)()) {
        return Add(name, [](Component& c) { return dynamic_cast<T*>(&c) != nullptr; },
                   [operation](Component& c) { (static_cast<T&>(c).*operation)(); });
    }

    // The operation of that name for this component's class (or a base of it); empty
    // when there is none.
    static Call Find(Component& component, const std::string& name);

private:
    static bool Add(const char* name, std::function<bool(Component&)> is, Call call);
};

}  // namespace engine
