#pragma once
// One book of the ring: spins on itself and hands every monster it touches to its
// weapon. It knows the weapon only through a checked reference.
#include "engine/core/Component.hpp"
#include "engine/core/ObjectRef.hpp"
#include "engine/physics/LayerMask.hpp"

namespace Nocthar {

class BookAbility;

class Book : public engine::Component {
public:
    void Init(BookAbility* bookAbility, engine::LayerMask monsterLayer);

    void OnUpdate() override;
    void OnTriggerEnter(engine::Collider2D* other) override;
    void Reflect(engine::Reflector& r) override;

    float rotationSpeed = 1;

private:
    engine::ObjectRef<engine::Component> bookAbility;  // a BookAbility
    engine::LayerMask monsterLayer;
};

}  // namespace Nocthar
