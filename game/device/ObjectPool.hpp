#pragma once
// What the pool optimizer asks of an object pool. No pool of the game implements it;
// whoever registers a pool keeps it alive (the optimizer only looks it up).
namespace engine {
class GameObject;
}

namespace Nocthar {

class ObjectPool {
public:
    virtual ~ObjectPool() = default;
    // Objects held.
    virtual int Count() const = 0;
    virtual void Clear() = 0;
    virtual engine::GameObject* Get() = 0;
    virtual void Return(engine::GameObject* obj) = 0;
    virtual void Shrink(int maxSize) = 0;
};

}  // namespace Nocthar
