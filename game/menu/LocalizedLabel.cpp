/*
 * Listens to its string while enabled and copies the values that arrive to the label on its own
 * object.
 */
#include "game/menu/LocalizedLabel.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/ui/TextLabel.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(LocalizedLabel);

void LocalizedLabel::OnEnable() {
    // The flag pairs each add with one remove; an unset string is not listened to.
    if (listening || text.IsEmpty()) return;
    listening = true;
    text.AddStringChanged(this, &LocalizedLabel::Show);
}

void LocalizedLabel::OnDisable() {
    if (!listening) return;
    text.RemoveStringChanged(this, &LocalizedLabel::Show);
    listening = false;
}

void LocalizedLabel::Show(const std::string& value) {
    // An empty value leaves the old text standing.
    if (auto* label = GetGameObject()->GetComponent<engine::TextLabel>(); label && !value.empty()) label->SetText(value);
}

void LocalizedLabel::Reflect(engine::Reflector& r) { r("text", text); }

}  // namespace Nocthar
