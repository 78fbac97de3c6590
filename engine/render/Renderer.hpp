#pragma once
// The base of everything drawn in the world. Enabled renderers on active objects are
// drawn back to front: by sorting order, then by depth z (a smaller z is in front).
//
// The material: a renderer shares its material asset; GetMaterial gives the renderer
// an unshared copy (made once from the shared one) for properties of its own.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/render/Bounds.hpp"
#include "engine/render/Material.hpp"

namespace engine {

struct RenderContext;

class Renderer : public Component {
public:
    Renderer();
    ~Renderer() override;

    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    Material* SharedMaterial() const { return shared_; }
    // Drops an unshared copy made earlier.
    void SetSharedMaterial(Material* material);
    // This renderer's own copy of its material (made on first call).
    Material* GetMaterial();
    // The material drawn with: the own copy when there is one, else the shared one.
    Material* ActiveMaterial() const { return instance_ ? instance_.get() : shared_; }

    virtual Bounds GetBounds() const;
    // A cheap test made before the frame's draws are sorted: false when the renderer
    // surely draws nothing in the camera's view (true when it cannot tell).
    virtual bool MayBeVisible(const RenderContext&) const { return true; }
    virtual void Draw(RenderContext& ctx) = 0;

    // The renderers drawn this frame, in no order.
    static const std::vector<Renderer*>& Enabled();
    // Creation order, the last tie-breaker of the draw order.
    uint64_t Serial() const { return serial_; }

    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    int sortingOrder_ = 0;
    Material* shared_ = nullptr;
    std::unique_ptr<Material> instance_;
    uint64_t serial_;
    int32_t listIndex_ = -1;
};

}  // namespace engine
