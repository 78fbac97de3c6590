/*
 * Decides whether an object may be interacted with by walking from it up to the root, reading the
 * group flags afresh each time.
 */
#include "engine/ui/CanvasGroup.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(CanvasGroup);

void CanvasGroup::Reflect(Reflector& r) {
    r("alpha", alpha_);
    r("interactable", interactable_);
    r("blocksRaycasts", blocksRaycasts_);
    r("ignoreParentGroups", ignoreParentGroups_);
}

bool CanvasGroup::AllowsInteraction(const GameObject* object) {
    for (const GameObject* o = object; o; o = o->Parent()) {
        const CanvasGroup* g = o->GetComponent<CanvasGroup>();
        if (!g || !g->Enabled()) continue;
        if (!g->interactable_) return false;
        // Tested after interactable_, so a group that ignores its parents can still lock its own
        // subtree.
        if (g->ignoreParentGroups_) return true;
    }
    return true;
}

}  // namespace engine
