#include "game/foundations/helpers/Rotator.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(Rotator);

void Rotator::OnUpdate() {
    // About (0, 0, -1): the transform turns counter-clockwise for positive degrees.
    GetTransform()->Rotate(-engine::Time::DeltaTime() * 100.0f * rotationSpeed);
}

void Rotator::Reflect(engine::Reflector& r) { r("rotationSpeed", rotationSpeed); }

}  // namespace Nocthar
