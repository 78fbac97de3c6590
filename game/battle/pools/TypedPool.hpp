#pragma once
// A pool of one pooled type on the engine's object pool: an element is made from the
// template as a child of the pool's own object and bound once (Bind), activated at
// every take and deactivated at every return, which ends its routines. A second
// return without a take in between is refused; beyond maxSize kept elements a
// returned one is destroyed.
//
// A pool without a template, or whose template lacks the element, hands out nothing:
// the spawners check for that.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/ObjectPool.hpp"
#include "engine/core/Template.hpp"
#include "game/battle/pools/Pool.hpp"

namespace Nocthar {

template <class T>
class TypedPool : public Pool {
public:
    void Init(EntityManager* manager, Character* player, engine::Template* templateObject, bool check,
              int32_t capacity, int32_t max) override {
        Pool::Init(manager, player, templateObject, check, capacity, max);
        pool.reset();
        pool.emplace([this] { return CreatePooledItem(); }, [](T* e) { OnTakeFromPool(e); },
                     [](T* e) { OnReturnedToPool(e); }, [](T* e) { OnDestroyPooledItem(e); }, collectionCheck,
                     defaultCapacity, maxSize);
    }

    // An active element, or null when this pool cannot make one.
    T* Get() {
        if (!pool || !CanCreate()) return pool && pool->CountInactive() > 0 ? pool->Get() : nullptr;
        return pool->Get();
    }
    // False when refused (already returned).
    bool Release(T* element) { return pool && element && pool->Release(element); }

    void Prewarm(int32_t count) override {
        if (!pool || !CanCreate()) return;
        made.clear();
        made.reserve(static_cast<size_t>(std::max(0, count - pool->CountAll())));
        while (pool->CountAll() < count && pool->CountInactive() + static_cast<int>(made.size()) < maxSize) {
            T* e = pool->Get();
            if (!e) break;
            made.push_back(e);
        }
        for (T* e : made) pool->Release(e);
        made.clear();
        made.shrink_to_fit();
    }

    int CountAll() const override { return pool ? pool->CountAll() : 0; }
    int CountActive() const { return pool ? pool->CountActive() : 0; }
    int CountInactive() const { return pool ? pool->CountInactive() : 0; }

protected:
    // Hands the element the references it keeps for all its lives.
    virtual void Bind(T* element) = 0;

    T* CreatePooledItem() {
        // Made active so that its creation hooks run before it is bound.
        engine::GameObject* go = engine::Instantiate(*prefab, GetTransform());
        if (!go) return nullptr;
        go->SetActive(true);
        T* element = go->GetComponent<T>();
        if (!element) {
            engine::Log::Error("Pool template \"" + prefab->Path() + "\" has no component of the pooled type.");
            broken = true;
            engine::Destroy(go);
            return nullptr;
        }
        Bind(element);
        return element;
    }
    static void OnTakeFromPool(T* element) { element->GetGameObject()->SetActive(true); }
    static void OnReturnedToPool(T* element) { element->GetGameObject()->SetActive(false); }
    static void OnDestroyPooledItem(T* element) { engine::Destroy(element->GetGameObject()); }

private:
    bool CanCreate() const { return prefab && !broken; }

    std::optional<engine::ObjectPool<T>> pool;
    bool broken = false;  // the template lacks the element: reported once
    std::vector<T*> made;  // scratch of Prewarm
};

}  // namespace Nocthar
