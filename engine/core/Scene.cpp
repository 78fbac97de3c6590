/*
 * Holds a scene's root objects and counts each change to that list, so that an unload walk can
 * notice and restart.
 */
#include "engine/core/Scene.hpp"

#include "engine/core/GameObject.hpp"

namespace engine {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

// Defined here because destroying roots_ needs the complete GameObject type.
Scene::~Scene() = default;

GameObject* Scene::FindRoot(const std::string& name) const {
    for (const auto& r : roots_)
        if (r->Name() == name && !r->IsDestroyRequested()) return r.get();
    return nullptr;
}

std::unique_ptr<GameObject> Scene::TakeRoot(GameObject* go) {
    for (auto it = roots_.begin(); it != roots_.end(); ++it) {
        if (it->get() == go) {
            // Moved out first: erasing a slot that still owned the object would delete it.
            auto owned = std::move(*it);
            roots_.erase(it);
            ++rootEdits_;
            return owned;
        }
    }
    return nullptr;
}

void Scene::AddRoot(std::unique_ptr<GameObject> go) {
    roots_.push_back(std::move(go));
    ++rootEdits_;
}

}  // namespace engine
