#pragma once
// Fades and locks a whole UI subtree: its alpha multiplies every element below,
// interactable off makes buttons below ignore clicks, and blocks pointer rays off lets
// pointers pass through every element below.
#include "engine/core/Component.hpp"

namespace engine {

class CanvasGroup : public Component {
public:
    float Alpha() const { return alpha_; }
    void SetAlpha(float a) { alpha_ = a < 0 ? 0 : (a > 1 ? 1 : a); }
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    bool BlocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool v) { blocksRaycasts_ = v; }
    // The groups above do not apply below this one.
    bool IgnoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool v) { ignoreParentGroups_ = v; }

    // Whether the groups from an object up allow interaction.
    static bool AllowsInteraction(const GameObject* object);

    void Reflect(Reflector& r) override;

private:
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace engine
