#pragma once
// The developer's test keys in a run: Space collects every coin and gem, G hits every
// monster on screen for 500, E gives 1000 experience, A plays the component's own
// sound. They answer only while the setting "developerTestKeys" is on, never in a
// player's run.
#include "engine/audio/AudioClip.hpp"
#include "engine/core/Component.hpp"

namespace Nocthar {
class PointBar;
class EntityManager;
class Character;
}  // namespace Nocthar

class MiscTesting : public engine::Component {
public:
    static constexpr const char* SETTING = "developerTestKeys";
    // The setting as read at start-up.
    bool KeysEnabled() const { return enabled; }

    void OnCreate() override;
    void OnUpdate() override;
    void Reflect(engine::Reflector& r) override;

    Nocthar::PointBar* healthBar = nullptr;
    Nocthar::PointBar* expBar = nullptr;
    Nocthar::EntityManager* entityManager = nullptr;
    Nocthar::Character* character = nullptr;
    engine::AudioClip* audioClip = nullptr;

private:
    bool enabled = false;
};
