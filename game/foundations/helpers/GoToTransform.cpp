/*
 * Copies the target's position late in the frame, so moves made in OnUpdate are followed without a
 * frame's lag; a null target leaves the object in place.
 */
#include "game/foundations/helpers/GoToTransform.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Reflect.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(GoToTransform);

void GoToTransform::OnLateUpdate() {
    if (targetTransform) GetTransform()->SetPosition(targetTransform->Position());
}

void GoToTransform::Reflect(engine::Reflector& r) { r("targetTransform", targetTransform); }

}  // namespace Nocthar
