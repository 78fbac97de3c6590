#pragma once
// The engine's bookkeeping of components: which ones get which hooks this frame,
// the components waiting for their start, and the deferred destruction queue.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Component;
class GameObject;

class Runtime {
public:
    static void ActivateComponent(Component* c);
    static void DeactivateComponent(Component* c);

    static void StartPending();
    static void RunUpdate();
    static void RunPhysicsStep();
    static void RunLateUpdate();

    static void RequestDestroy(GameObject* go);
    static void RequestDestroy(Component* c);
    static void ProcessDestroyQueue();
    // Runs the disable and destroy hooks of a whole subtree (scene unload, destroy).
    static void TearDown(GameObject* go);
    // After a re-parenting: an object marked with a destroyed ancestor that no longer
    // has one is queued on its own, so that it still goes at the end of the frame.
    static void Reparented(GameObject* go);

    static size_t UpdateCount();
    static void Reset();

private:
    static void Forget(Component* c);
    static void MarkDestroyed(GameObject* go);
    static void Unqueue(GameObject* go);
};

}  // namespace engine
