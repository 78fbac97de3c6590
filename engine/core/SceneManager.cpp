#include "engine/core/SceneManager.hpp"

#include <cstdlib>
#include <map>
#include <optional>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Transform.hpp"

namespace engine {
namespace {
struct Registration {
    std::string name;
    SceneManager::Builder builder;
};

struct SceneState {
    std::map<int, Registration> registry;
    std::unique_ptr<Scene> active = std::make_unique<Scene>("Untitled", -1);
    std::unique_ptr<Scene> persistent = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    std::optional<int> pending;
};

void TearDownAtExit();

// Never destroyed by a static destructor: those run in the reverse order of first use,
// so the lists that the objects' hooks use (cameras, renderers, routines) could go
// first. Whatever way the process ends, objects still alive are torn down by
// TearDownAtExit instead, and every engine state their hooks touch is never destroyed.
SceneState& S() {
    static SceneState& s = *[] {
        auto* made = new SceneState;
        std::atexit(TearDownAtExit);
        return made;
    }();
    return s;
}

void ForEachIn(GameObject* go, const std::function<bool(Component*)>& visit, bool& stop) {
    if (stop || !go->ActiveInHierarchy() || go->IsDestroyRequested()) return;
    for (size_t i = 0; i < go->ComponentCount() && !stop; ++i) {
        Component* c = go->ComponentAt(i);
        if (c->IsActiveAndEnabled() && visit(c)) stop = true;
    }
    for (size_t i = 0; i < go->ChildCount() && !stop; ++i) ForEachIn(go->Child(i), visit, stop);
}

void Unload(Scene& scene) {
    // Hooks may move roots in or out: then start over (a root done runs no hook again).
    size_t i = 0;
    while (i < scene.RootCount()) {
        const uint32_t edits = scene.RootEdits();
        Runtime::TearDown(scene.Root(i));
        i = scene.RootEdits() == edits ? i + 1 : 0;
    }
}
// As Application::Reset tears objects down: scenes (disable and destroy hooks), then
// the hook lists and routines.
void TearDownAtExit() {
    SceneManager::Reset();
    Runtime::Reset();
    Scheduler::Reset();
}
}  // namespace

void SceneManager::Register(int buildIndex, std::string name, Builder builder) {
    S().registry[buildIndex] = {std::move(name), std::move(builder)};
}

bool SceneManager::IsRegistered(int buildIndex) { return S().registry.count(buildIndex) > 0; }

int SceneManager::BuildIndexOf(const std::string& name) {
    for (const auto& [index, reg] : S().registry)
        if (reg.name == name) return index;
    return -1;
}

bool SceneManager::LoadScene(int buildIndex) {
    if (!IsRegistered(buildIndex)) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not registered.");
        return false;
    }
    S().pending = buildIndex;
    return true;
}

bool SceneManager::LoadScene(const std::string& name) {
    for (const auto& [index, reg] : S().registry) {
        if (reg.name == name) {
            S().pending = index;
            return true;
        }
    }
    Log::Error("Scene '" + name + "' is not registered.");
    return false;
}

bool SceneManager::LoadSceneNow(int buildIndex) {
    auto& s = S();
    auto it = s.registry.find(buildIndex);
    if (it == s.registry.end()) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not registered.");
        return false;
    }
    // The old scene's hooks run first, then its objects go; the new scene is built
    // with creation hooks running as its objects appear.
    Runtime::ProcessDestroyQueue();
    Unload(*s.active);
    Runtime::ProcessDestroyQueue();
    s.active = std::make_unique<Scene>(it->second.name, buildIndex);
    if (it->second.builder) it->second.builder(*s.active);
    return true;
}

void SceneManager::ProcessPendingLoad() {
    auto& s = S();
    if (!s.pending) return;
    const int index = *s.pending;
    s.pending.reset();
    LoadSceneNow(index);
}

Scene& SceneManager::ActiveScene() { return *S().active; }
Scene& SceneManager::PersistentScene() { return *S().persistent; }

void SceneManager::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    GameObject* root = object;
    while (root->Parent()) root = root->Parent();
    Scene* from = root->GetScene();
    auto& s = S();
    if (!from || from == s.persistent.get()) return;
    auto owned = from->TakeRoot(root);
    if (!owned) return;
    root->SetSceneRecursive(s.persistent.get());
    s.persistent->AddRoot(std::move(owned));
    // One asked to stay by its own destroy hook during an unload still goes.
    Runtime::Reparented(root);
}

void SceneManager::ForEachActiveComponent(const std::function<bool(Component*)>& visit) {
    auto& s = S();
    bool stop = false;
    for (size_t i = 0; i < s.active->RootCount() && !stop; ++i) ForEachIn(s.active->Root(i), visit, stop);
    for (size_t i = 0; i < s.persistent->RootCount() && !stop; ++i) ForEachIn(s.persistent->Root(i), visit, stop);
}

void SceneManager::Reset() {
    auto& s = S();
    Unload(*s.active);
    Unload(*s.persistent);
    Runtime::ProcessDestroyQueue();
    s.active = std::make_unique<Scene>("Untitled", -1);
    s.persistent = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    s.pending.reset();
}

void SceneManager::ClearRegistry() { S().registry.clear(); }

}  // namespace engine
