#pragma once
// Keeps a registry of object pools by template: pre-warms each new one, drops empty
// ones on a repeating schedule, and every 30 seconds checks the heap against the
// device's memory, shrinking large pools and freeing unused data when it is high.
// The registry does not own the pools: an entry whose pool is gone is skipped.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/ComponentOperations.hpp"
#include "game/device/ObjectPool.hpp"

namespace engine {
class Template;
}

namespace Nocthar {

class ObjectPoolOptimizer : public engine::Component {
public:
    void OnEnable() override;
    void OnUpdate() override;
    void Reflect(engine::Reflector& r) override;

    // Ignored when the template is registered already.
    void RegisterPool(const engine::Template* prefab, const std::shared_ptr<ObjectPool>& pool);
    std::string GetPoolStatistics() const;
    void ForceCleanup();

    bool enablePoolOptimization = true;
    int maxPoolSize = 100;
    float cleanupInterval = 60;
    bool enablePreWarming = true;
    int preWarmCount = 10;
    bool enableMemoryOptimization = true;
    float memoryThreshold = 0.8f;  // share of the device's memory
    bool enablePoolShrinking = true;
    float cleanupTimer = 0;
    // In registration order.
    std::vector<std::pair<const engine::Template*, std::weak_ptr<ObjectPool>>> managedPools;

    static constexpr float MEMORY_CHECK_INTERVAL = 30;

private:
    void PreWarmPool(ObjectPool& pool);
    void CleanupUnusedPools();
    void CheckMemoryUsage();
    void ApplyMemoryOptimizations();

    bool initialized_ = false;
    static inline const bool operations_ =
        engine::ComponentOperations::Register<ObjectPoolOptimizer>("CleanupUnusedPools", &ObjectPoolOptimizer::CleanupUnusedPools);
};

}  // namespace Nocthar
