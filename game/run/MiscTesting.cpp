/*
 * Turns key presses into calls on the scene's entity manager, character and audio source, behind a
 * switch that OnCreate reads once, so a setting changed later has no effect on a component already
 * created.
 */
#include "game/run/MiscTesting.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/input/Input.hpp"
#include "engine/storage/Config.hpp"
#include "game/battle/Character.hpp"
#include "game/battle/EntityManager.hpp"
#include "game/run/PointBar.hpp"

ENGINE_REGISTER_COMPONENT(MiscTesting);

void MiscTesting::OnCreate() {
    const std::string value = engine::Config::GetString(SETTING);
    // The match is exact: "True" or "yes" leaves the keys off.
    enabled = value == "true" || value == "1";
}

void MiscTesting::OnUpdate() {
    if (!enabled) return;
    using engine::Input;
    using engine::KeyCode;
    // The keys are tested independently, so several pressed in one frame all act.
    if (Input::GetKeyDown(KeyCode::Space) && entityManager) entityManager->CollectAllCoinsAndGems();
    if (Input::GetKeyDown(KeyCode::G) && entityManager) entityManager->DamageAllVisibileEnemies(500);
    if (Input::GetKeyDown(KeyCode::E) && character) character->GainExp(1000);
    if (Input::GetKeyDown(KeyCode::A))
        if (auto* source = GetComponent<engine::AudioSource>()) source->Play();
}

void MiscTesting::Reflect(engine::Reflector& r) {
    r("healthBar", healthBar);
    r("expBar", expBar);
    r("entityManager", entityManager);
    r("character", character);
    r("audioClip", audioClip);
}
