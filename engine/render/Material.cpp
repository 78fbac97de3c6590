#include "engine/render/Material.hpp"

#include "engine/render/MaterialModes.hpp"
#include "engine/render/Texture.hpp"

namespace engine {

void Material::SetMode(std::string mode) {
    mode_ = std::move(mode);
    effectGeneration_ = 0;
}

const MaterialEffect* Material::Effect() const {
    const uint64_t g = MaterialModes::Generation();
    if (effectGeneration_ != g) {
        effect_ = MaterialModes::Find(mode_);
        effectGeneration_ = g;
    }
    return effect_;
}

Material::Property& Material::Slot(std::string_view name, Kind kind) {
    for (auto& p : properties_)
        if (p.name == name) {
            p.kind = kind;
            return p;
        }
    Property p;
    p.name = std::string(name);
    p.kind = kind;
    properties_.push_back(std::move(p));
    return properties_.back();
}

const Material::Property* Material::Find(std::string_view name) const {
    for (const auto& p : properties_)
        if (p.name == name) return &p;
    return nullptr;
}

void Material::SetFloat(std::string_view name, float value) { Slot(name, Kind::Float).f = value; }
void Material::SetInt(std::string_view name, int value) { Slot(name, Kind::Int).i = value; }
void Material::SetVector(std::string_view name, Vector4 value) { Slot(name, Kind::Vector).v = value; }
void Material::SetTexture(std::string_view name, Texture* texture) { Slot(name, Kind::Tex).t = texture; }

// A float read as an int and the other way round follow the value, as shader
// properties do.
float Material::GetFloat(std::string_view name) const {
    const Property* p = Find(name);
    if (!p) return 0;
    return p->kind == Kind::Int ? static_cast<float>(p->i) : p->f;
}
int Material::GetInt(std::string_view name) const {
    const Property* p = Find(name);
    if (!p) return 0;
    return p->kind == Kind::Float ? static_cast<int>(p->f) : p->i;
}
Vector4 Material::GetVector(std::string_view name) const {
    const Property* p = Find(name);
    return p && p->kind == Kind::Vector ? p->v : Vector4{};
}
Texture* Material::GetTexture(std::string_view name) const {
    const Property* p = Find(name);
    return p && p->kind == Kind::Tex ? p->t : nullptr;
}
bool Material::HasProperty(std::string_view name) const { return Find(name) != nullptr; }

std::unique_ptr<Material> Material::Clone() const {
    auto m = std::make_unique<Material>(mode_);
    m->properties_ = properties_;
    m->SetIdentity(Path(), Name());
    return m;
}

}  // namespace engine
