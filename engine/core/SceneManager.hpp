#pragma once
// Scenes by build index and name, built by code that the game registers. A load is
// deferred to the end of the frame; objects marked persistent survive it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.hpp"

namespace engine {

class Component;

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    static void Register(int buildIndex, std::string name, Builder builder);
    static bool IsRegistered(int buildIndex);
    // The build index registered under a name; -1 when none is.
    static int BuildIndexOf(const std::string& name);

    // Requests a load at the end of the current frame; the last request wins.
    static bool LoadScene(int buildIndex);
    static bool LoadScene(const std::string& name);
    // Loads at once (start-up and tests).
    static bool LoadSceneNow(int buildIndex);

    static Scene& ActiveScene();
    static Scene& PersistentScene();
    static void DontDestroyOnLoad(GameObject* object);

    // The first enabled component of type T on an active object of a loaded scene.
    template <class T>
    static T* FindObjectOfType() {
        T* found = nullptr;
        ForEachActiveComponent([&](Component* c) {
            if (auto* t = dynamic_cast<T*>(c)) {
                found = t;
                return true;
            }
            return false;
        });
        return found;
    }
    template <class T>
    static std::vector<T*> FindObjectsOfType() {
        std::vector<T*> all;
        ForEachActiveComponent([&](Component* c) {
            if (auto* t = dynamic_cast<T*>(c)) all.push_back(t);
            return false;
        });
        return all;
    }

    // Application only.
    static void ProcessPendingLoad();
    static void Reset();
    static void ClearRegistry();

private:
    // Visits enabled components on active objects, persistent scene last; stops when
    // the visitor returns true.
    static void ForEachActiveComponent(const std::function<bool(Component*)>& visit);
};

}  // namespace engine
