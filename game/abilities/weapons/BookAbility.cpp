/*
 * Keeps a set of books under the player's transform, places them evenly on a turning circle each
 * frame, and turns their contacts into damage. Use starts the set, and upgrades top it up through
 * RefreshBooks. A Book reports a touch to Damage, which hurts and pushes the monster and tells the
 * player's listeners. The weapon holds the books through checked references and destroys them with
 * itself.
 */
#include "game/abilities/weapons/BookAbility.hpp"

#include <cmath>

#include "engine/audio/AudioSystem.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Camera.hpp"
#include "game/abilities/weapons/Book.hpp"
#include "game/battle/Character.hpp"
#include "game/battle/monsters/Monster.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(BookAbility);

void BookAbility::Use() {
    Ability::Use();
    GetGameObject()->SetActive(true);
    // An increment applied straight to the count value does not pass through Upgrade below, so the
    // ring also listens for its changes.
    projectileCount.OnChanged().Add(this, &BookAbility::RefreshBooks);
    books.clear();
    for (int32_t i = 0; i < projectileCount.Value(); ++i) AddBook();
}

void BookAbility::Upgrade() {
    Ability::Upgrade();
    RefreshBooks();
}

void BookAbility::RefreshBooks() {
    while (BookCount() < projectileCount.Value()) AddBook();
}

void BookAbility::AddBook() {
    if (!bookPrefab || !playerCharacter) return;
    engine::GameObject* object = engine::Instantiate(*bookPrefab, playerCharacter->GetTransform());
    Book* book = object->GetComponent<Book>();
    if (!book) {
        // Without a Book component the new object would stay under the player as a stray that no
        // list knows.
        engine::Destroy(object);
        return;
    }
    book->Init(this, monsterLayer);
    books.emplace_back(book);
}

void BookAbility::OnUpdate() {
    const int32_t n = BookCount();
    const float clock = engine::Time::GameTime() * speed.Value();
    for (int32_t i = 0; i < n; ++i) {
        Book* book = BookAt(i);
        if (!book) continue;
        // Equal shares of a full turn plus the running clock. With 4 books at clock 0, book 0 sits
        // at (0, 1) and book 1, a quarter turn on, at (1, 0). A vanished book keeps its slot,
        // leaving a gap.
        const float a = static_cast<float>(i) * 6.2831853f / static_cast<float>(n) + clock;
        book->GetTransform()->SetLocalPosition({std::sin(a), std::cos(a), 0});
    }
    timeSinceLastSound += engine::Time::DeltaTime();
    if (timeSinceLastSound >= soundInterval) {
        PlayAttackSound();
        // Reset to zero, not wrapped: a frame that runs past the interval drops its surplus.
        timeSinceLastSound = 0;
    }
}

void BookAbility::Damage(Monster* monster) {
    const engine::Vector3 from = playerCharacter ? playerCharacter->GetTransform()->Position() : engine::Vector3{0, 0, 0};
    const engine::Vector3 to = monster->GetTransform()->Position();
    engine::Vector3 dir{to.x - from.x, to.y - from.y, to.z - from.z};
    const float length = std::sqrt(dir.x * dir.x + dir.y * dir.y + dir.z * dir.z);
    // A monster right on the player has no direction: it takes the damage without a push, and
    // nothing divides by zero.
    dir = length > 1e-5f ? dir * (1 / length) : engine::Vector3{0, 0, 0};
    const float hit = damage.Value();
    monster->TakeDamage(hit, engine::Vector2{dir.x, dir.y} * knockback.Value());
    // Reports the damage asked for, not what the monster actually lost.
    if (playerCharacter) playerCharacter->OnDealDamage().Invoke(hit);
}

void BookAbility::PlayAttackSound() const {
    if (!attackAudioClip) return;
    engine::Camera* camera = engine::Camera::Main();
    const engine::Vector3 at = camera ? camera->GetTransform()->Position() : engine::Vector3{0, 0, 0};
    engine::AudioSystem::PlayClipAtPoint(attackAudioClip, at, 0.3f);
}

void BookAbility::OnDestroy() {
    // The books live under the character: they go with their weapon, so that none
    // hits for an ability that is gone.
    for (const engine::ObjectRef<Book>& ref : books)
        if (Book* book = ref.Get()) engine::Destroy(book->GetGameObject());
    books.clear();
    Ability::OnDestroy();
}

void BookAbility::CollectUpgradeableValues(std::vector<IUpgradeableValue*>& values) {
    values.push_back(&projectileCount);
    values.push_back(&radius);
    values.push_back(&damage);
    values.push_back(&knockback);
    values.push_back(&speed);
    Ability::CollectUpgradeableValues(values);
}

void BookAbility::Reflect(engine::Reflector& r) {
    Ability::Reflect(r);
    r("bookPrefab", bookPrefab);
    r("monsterLayer", monsterLayer);
    r("projectileCount", projectileCount);
    r("radius", radius);
    r("damage", damage);
    r("knockback", knockback);
    r("speed", speed);
    r("attackAudioClip", attackAudioClip);
    r("soundInterval", soundInterval);
}

}  // namespace Nocthar
