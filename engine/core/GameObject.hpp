#pragma once
// A scene object: a name, an active flag, a layer, a transform, components and
// children. A GameObject owns its children and its components; a Scene owns its roots.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Component;
class Transform;
class Scene;

// A small number for each type asked for by GetComponent, given on first use.
uint32_t NextComponentTypeId();
template <class T>
uint32_t ComponentTypeId() {
    static const uint32_t id = NextComponentTypeId();
    return id;
}

class GameObject {
public:
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    // A new object, active, under parent or else a root of the active scene.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    int Layer() const { return layer_; }
    void SetLayer(int layer);
    // Counts layer changes of every object: the physics looks at the layers of its
    // colliders again only when it moves on.
    static uint64_t LayerEdits() { return layerEdits_; }
    // Counts every change of any object's children (made, placed, moved, taken away):
    // the UI lays out again only when its elements' places in the tree may differ.
    static uint64_t HierarchyEdits() { return hierarchyEdits_; }

    Transform* GetTransform() const { return transform_; }
    Scene* GetScene() const { return scene_; }
    GameObject* Parent() const { return parent_; }
    size_t ChildCount() const { return children_.size(); }
    GameObject* Child(size_t i) const { return children_[i].get(); }
    // A direct child by name, or a path of names separated by '/'.
    GameObject* Find(std::string_view path) const;
    bool IsDestroyRequested() const { return destroyRequested_; }

    // Moves on whenever the object is taken from a pool, returned to one or destroyed;
    // an ObjectRef captured before then reads null.
    uint32_t Generation() const;
    // Pools call this at every take and return; it covers the object's components and
    // everything below it, which are parts of the pooled thing.
    void BumpGeneration();

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    // Adds a component made elsewhere (the component registry).
    Component* AddComponent(std::unique_ptr<Component> component);

    // The first component that is a T. The answers for the last few types asked are
    // kept (a miss too) until a component is added or removed, so the types read every
    // frame cost a compare instead of a scan of casts.
    template <class T>
    T* GetComponent() const {
        const uint32_t type = ComponentTypeId<T>();
        for (const Lookup& l : lookups_)
            if (l.type == type) return static_cast<T*>(const_cast<void*>(l.found));
        T* found = nullptr;
        for (const auto& c : components_)
            if ((found = dynamic_cast<T*>(c.get()))) break;
        Remember(type, found);
        return found;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    // This object first, then its descendants in pre-order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& child : children_) {
            if (!includeInactive && !child->activeSelf_) continue;
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        GetComponents<T>(out);
        for (const auto& child : children_) {
            if (!includeInactive && !child->activeSelf_) continue;
            child->GetComponentsInChildren<T>(out, includeInactive);
        }
    }
    // This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent(bool includeInactive = true) const {
        for (const GameObject* o = this; o; o = o->parent_) {
            if (!includeInactive && !o->ActiveInHierarchy()) continue;
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }

    size_t ComponentCount() const { return components_.size(); }
    Component* ComponentAt(size_t i) const { return components_[i].get(); }
    // The contact hooks (Component::ContactHook bits) that its components may still
    // take, and for one hook (bit k of the mask) which of the first 64 components may
    // take it (bit i for component i); the physics module skips the rest.
    static constexpr size_t CONTACT_LISTENER_BITS = 64;
    uint8_t ContactHooks() const { return contactMask_; }
    uint64_t ContactListeners(int k) const { return contactListeners_[static_cast<size_t>(k)]; }
    // A hint for loops over many objects' contacts.
    void PrefetchContactListener(int k) const { __builtin_prefetch(firstListeners_[static_cast<size_t>(k)]); }
    // The first component that may take contact hook k (the lowest bit of
    // ContactListeners(k)), kept here so that delivery reaches it without the list.
    Component* FirstContactListener(int k) const { return firstListeners_[static_cast<size_t>(k)]; }

private:
    friend class Transform;
    friend class Scene;
    friend class SceneManager;
    friend class Runtime;
    friend class Component;
    template <class>
    friend class ObjectRef;

    GameObject(std::string name);
public:
    // An object outside every scene (never active) until it is placed; templates build
    // their trees this way before any hook runs.
    static std::unique_ptr<GameObject> MakeDetached(std::string name);
    // Places a detached tree under parent (or as a root of the active scene) and runs
    // the creation hooks when it becomes active.
    static GameObject* Place(std::unique_ptr<GameObject> detached, Transform* parent);
    // Adds a detached child to a detached parent.
    void AdoptDetached(std::unique_ptr<GameObject> child);

private:
    void Attach(std::unique_ptr<Component> c);
    void SetSceneRecursive(Scene* scene);
    // Takes this object out of its parent's children or its scene's roots.
    std::unique_ptr<GameObject> DetachFromOwner();
    void PropagateActive(bool parentActive);
    void PropagateToChildren(bool active);
    bool ParentActive() const;
    void Remember(uint32_t type, const void* found) const;
    void ForgetLookups() const;
    // Takes a component out of the list (the destruction queue); the kept answers and
    // the contact bits follow.
    std::unique_ptr<Component> RemoveComponent(Component* c);
    // A component found it lacks some contact hook.
    void ContactHooksDropped(const Component* c);
    void NoteContactHooks(size_t i, uint8_t hooks);
    void RecountContactHooks();

    std::string name_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyRequested_ = false;
    int32_t destroySlot_ = -1;  // its place in the destruction queue, -1 when not queued
    uint32_t childEdits_ = 0;   // counts changes of children_, so a walk over them can tell
    int layer_ = 0;
    static inline uint64_t layerEdits_ = 0;
    static inline uint64_t hierarchyEdits_ = 0;
    uint32_t refSlot_;          // its generation in ObjectSlots
    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::array<uint64_t, 6> contactListeners_{};
    std::array<Component*, 6> firstListeners_{};
    uint8_t contactMask_ = 0;
    mutable uint8_t nextLookup_ = 0;
    struct Lookup {
        uint32_t type = 0;  // 0: unused
        const void* found = nullptr;
    };
    mutable std::array<Lookup, 4> lookups_{};
    std::vector<std::unique_ptr<GameObject>> children_;
};

// Deferred to the end of the frame; from the request on, the object gets no more
// hooks or routines.
void Destroy(GameObject* object);
void Destroy(Component* component);

}  // namespace engine
