#pragma once
// A clickable element: a click (press and release over it) raises OnClick while the
// button and the canvas groups above it are interactable.
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/ui/PointerTarget.hpp"

namespace engine {

class Button : public Component, public PointerTarget {
public:
    Event<>& OnClick() { return onClick_; }
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    // Interactable itself and under its canvas groups.
    bool IsInteractable() const;

    void OnPointerClick(const PointerEventData&) override;
    void Reflect(Reflector& r) override;

private:
    Event<> onClick_;
    bool interactable_ = true;
};

}  // namespace engine
