#pragma once
// Keeps its object across scene loads, and nothing more (it does not quit). A scene
// that carries one is loaded again and again; only the first one is kept, each later
// copy removes its own object, so they do not pile up.
#include "engine/core/Component.hpp"

namespace Nocthar {

class EscapeToQuit : public engine::Component {
public:
    void OnCreate() override;
    void OnDestroy() override;

    // The one kept across loads; null when none is.
    static EscapeToQuit* Kept() { return kept_; }

private:
    static inline EscapeToQuit* kept_ = nullptr;
};

}  // namespace Nocthar
