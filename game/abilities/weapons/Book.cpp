/*
 * Spins the book and passes touched monsters to the owning weapon, which deals the damage. Init
 * must supply the owner and the layer mask; once the owner is gone, touches do nothing.
 */
#include "game/abilities/weapons/Book.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Collider2D.hpp"
#include "game/abilities/weapons/BookAbility.hpp"
#include "game/battle/monsters/Monster.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(Book);

void Book::Init(BookAbility* owner, engine::LayerMask layer) {
    bookAbility = engine::ObjectRef<engine::Component>(owner);
    monsterLayer = layer;
}

void Book::OnUpdate() {
    // Clockwise on screen.
    engine::Transform* t = GetTransform();
    // At rotationSpeed 1 that is 100 degrees a second, so a frame of 0.02 seconds turns 2 degrees.
    t->SetLocalRotation(t->LocalRotation() - 100 * rotationSpeed * engine::Time::DeltaTime());
}

void Book::OnTriggerEnter(engine::Collider2D* other) {
    engine::GameObject* object = other->GetGameObject();
    if (!monsterLayer.Contains(object->Layer())) return;
    auto* owner = static_cast<BookAbility*>(bookAbility.Get());
    // The collider may sit on a child of the monster.
    Monster* monster = object->GetComponentInParent<Monster>();
    if (owner && monster) owner->Damage(monster);
}

void Book::Reflect(engine::Reflector& r) { r("rotationSpeed", rotationSpeed); }

}  // namespace Nocthar
