#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// A loaded scene: its name, build index and root objects.
class Scene {
public:
    Scene(std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    int BuildIndex() const { return buildIndex_; }
    size_t RootCount() const { return roots_.size(); }
    GameObject* Root(size_t i) const { return roots_[i].get(); }
    GameObject* FindRoot(const std::string& name) const;
    uint32_t RootEdits() const { return rootEdits_; }

private:
    friend class GameObject;
    friend class Transform;
    friend class SceneManager;
    friend class Runtime;
    std::unique_ptr<GameObject> TakeRoot(GameObject* go);
    void AddRoot(std::unique_ptr<GameObject> go);

    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    uint32_t rootEdits_ = 0;  // counts changes of roots_, so a walk over them can tell
};

}  // namespace engine
