/*
 * RegisterPool fills managedPools, and the upkeep methods walk that list, locking each weak
 * pointer before they touch its pool. Upkeep runs on two clocks: a repeating call begun in
 * OnEnable runs CleanupUnusedPools, while OnUpdate adds up frame time for CheckMemoryUsage.
 * ForceCleanup and GetPoolStatistics run on request and consult none of the switches.
 */
#include "game/device/ObjectPoolOptimizer.hpp"

#include <algorithm>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/RepeatingCall.hpp"
#include "engine/core/Template.hpp"
#include "engine/core/Time.hpp"
#include "engine/device/DeviceInfo.hpp"
#include "engine/localization/CultureInfo.hpp"
#include "engine/settings/Memory.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(ObjectPoolOptimizer);

void ObjectPoolOptimizer::OnEnable() {
    // With the switch off, initialized_ stays false, so a later enable can still start the
    // schedule.
    if (initialized_ || !enablePoolOptimization) return;
    initialized_ = true;
    // The call is found by name: the string must match the one registered through
    // ComponentOperations in the header.
    engine::RepeatingCall::Start(*this, "CleanupUnusedPools", cleanupInterval, cleanupInterval);
    engine::Log::Info("Object pool optimizer initialized");
}

void ObjectPoolOptimizer::OnUpdate() {
    if (!enablePoolOptimization) return;
    cleanupTimer += engine::Time::DeltaTime();
    // The timer also runs while memory optimization is off, so switching it on after 30 seconds or
    // more brings a check on the next update.
    if (cleanupTimer >= MEMORY_CHECK_INTERVAL && enableMemoryOptimization) {
        CheckMemoryUsage();
        cleanupTimer = 0;
    }
}

void ObjectPoolOptimizer::CheckMemoryUsage() {
    if (!enableMemoryOptimization) return;
    const int64_t deviceMb = engine::DeviceInfo::Facts().SystemMemorySize();
    // A device that reports no memory gives no share to compare.
    if (deviceMb <= 0) return;
    // With 4096 MB of device memory and a threshold of 0.8, the optimizations start above 3276.8
    // MB of heap in use.
    const double share =
        static_cast<double>(engine::Memory::HeapBytesInUse()) / (static_cast<double>(deviceMb) * 1024.0 * 1024.0);
    if (share > memoryThreshold) {
        ApplyMemoryOptimizations();
        engine::Log::Info("High memory usage detected: " + engine::CultureInfo::Current().FormatPercent(share, 1) +
                          ", applying optimizations");
    }
}

void ObjectPoolOptimizer::ApplyMemoryOptimizations() {
    engine::Memory::Collect();
    // Locking keeps the pool alive during the call. At a limit of 100, a pool of 130 is shrunk and
    // one of exactly 100 is left alone.
    for (auto& [prefab, weak] : managedPools)
        if (auto pool = weak.lock(); pool && pool->Count() > maxPoolSize) pool->Shrink(maxPoolSize);
    engine::Memory::UnloadUnusedAssets();
}

void ObjectPoolOptimizer::RegisterPool(const engine::Template* prefab, const std::shared_ptr<ObjectPool>& pool) {
    if (!enablePoolOptimization) return;
    // A linear search keeps one entry per template while the list stays in registration order.
    const bool known = std::any_of(managedPools.begin(), managedPools.end(), [&](const auto& e) { return e.first == prefab; });
    if (known) return;
    managedPools.emplace_back(prefab, pool);
    if (enablePreWarming && pool) PreWarmPool(*pool);
}

void ObjectPoolOptimizer::PreWarmPool(ObjectPool& pool) {
    // The objects taken are given back, so the pool holds them ready (clearing it
    // instead would leave them outside any pool).
    std::vector<engine::GameObject*> taken;
    // A negative count would turn into a huge size_t, so it is clamped to 0; the loop below then
    // takes nothing.
    taken.reserve(static_cast<size_t>(std::max(0, preWarmCount)));
    // All objects are taken before the first goes back; returning each at once could hand out the
    // same one again and again.
    for (int i = 0; i < preWarmCount; ++i) taken.push_back(pool.Get());
    for (engine::GameObject* obj : taken)
        if (obj) pool.Return(obj);
}

void ObjectPoolOptimizer::CleanupUnusedPools() {
    if (!enablePoolShrinking) return;
    // The templates are gathered first because erasing from managedPools inside the loop over it
    // would invalidate its iterators.
    std::vector<const engine::Template*> unused;
    for (const auto& [prefab, weak] : managedPools)
        if (auto pool = weak.lock(); pool && pool->Count() == 0) unused.push_back(prefab);
    for (const engine::Template* prefab : unused) {
        std::erase_if(managedPools, [&](const auto& e) { return e.first == prefab; });
        engine::Log::Info("Removed unused pool for: " + (prefab ? prefab->Name() : std::string()));
    }
}

std::string ObjectPoolOptimizer::GetPoolStatistics() const {
    long long total = 0;
    for (const auto& [prefab, weak] : managedPools)
        if (auto pool = weak.lock()) total += pool->Count();
    // The pool figure counts entries, even those whose pool is gone: entries holding 5, 0 and an
    // expired pool give 3 pools and 5 objects.
    return "Pools: " + std::to_string(managedPools.size()) + ", Total Objects: " + std::to_string(total);
}

// Clears the living pools but leaves their entries registered; those then at a count of 0 are
// dropped by the next CleanupUnusedPools.
void ObjectPoolOptimizer::ForceCleanup() {
    for (auto& [prefab, weak] : managedPools)
        if (auto pool = weak.lock()) pool->Clear();
    engine::Memory::Collect();
    engine::Memory::UnloadUnusedAssets();
}

void ObjectPoolOptimizer::Reflect(engine::Reflector& r) {
    r("enablePoolOptimization", enablePoolOptimization);
    r("maxPoolSize", maxPoolSize);
    r("cleanupInterval", cleanupInterval);
    r("enablePreWarming", enablePreWarming);
    r("preWarmCount", preWarmCount);
    r("enableMemoryOptimization", enableMemoryOptimization);
    r("memoryThreshold", memoryThreshold);
    r("enablePoolShrinking", enablePoolShrinking);
}

}  // namespace Nocthar
