#include "engine/render/Renderer.hpp"

#include "engine/core/Reflect.hpp"
#include "engine/core/Transform.hpp"

namespace engine {
namespace {
std::vector<Renderer*>& List() {
    // Never destroyed: objects still alive at exit are torn down after static
    // destructors may already have run (see SceneManager), and their hooks use this.
    static auto& list = *new std::vector<Renderer*>;
    return list;
}
size_t& Existing() {
    static size_t count = 0;
    return count;
}
uint64_t NextSerial() {
    static uint64_t next = 0;
    return ++next;
}
}  // namespace

// The list has room for every renderer there is, made as each is made (pools fill at
// load), so that switching one on in play never allocates.
Renderer::Renderer() : serial_(NextSerial()) {
    auto& l = List();
    if (l.capacity() < ++Existing()) l.reserve(2 * Existing());
}
Renderer::~Renderer() {
    if (listIndex_ >= 0) Renderer::OnDisable();
    --Existing();
}

const std::vector<Renderer*>& Renderer::Enabled() { return List(); }

void Renderer::OnEnable() {
    if (listIndex_ >= 0) return;
    auto& l = List();
    listIndex_ = static_cast<int32_t>(l.size());
    l.push_back(this);
}

void Renderer::OnDisable() {
    if (listIndex_ < 0) return;
    auto& l = List();
    Renderer* last = l.back();
    l[static_cast<size_t>(listIndex_)] = last;
    last->listIndex_ = listIndex_;
    l.pop_back();
    listIndex_ = -1;
}

void Renderer::SetSharedMaterial(Material* material) {
    shared_ = material;
    instance_.reset();
}

Material* Renderer::GetMaterial() {
    if (!instance_) instance_ = shared_ ? shared_->Clone() : std::make_unique<Material>();
    return instance_.get();
}

Bounds Renderer::GetBounds() const { return {GetTransform()->Position(), {}}; }

void Renderer::Reflect(Reflector& r) {
    r("sortingOrder", sortingOrder_);
    r("material", shared_);
}

}  // namespace engine
