/*
 * The first component created claims the shared pointer kept_; one created while it is held
 * destroys its own object, and OnDestroy frees the claim for a later scene.
 */
#include "game/device/EscapeToQuit.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/SceneManager.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(EscapeToQuit);

void EscapeToQuit::OnCreate() {
    if (kept_ && kept_ != this) {
        engine::Destroy(GetGameObject());
        return;
    }
    kept_ = this;
    engine::SceneManager::DontDestroyOnLoad(GetGameObject());
}

void EscapeToQuit::OnDestroy() {
    // A rejected copy also ends up here, and must not clear the claim of the one kept.
    if (kept_ == this) kept_ = nullptr;
}

}  // namespace Nocthar
