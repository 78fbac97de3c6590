/*
 * Keeps a material's named properties in a flat list and builds materials from JSON. Setters go
 * through Slot, which finds or appends the named entry and marks its kind; getters go through Find
 * and check that kind before they pick a value. The loader registered at the end runs FromJson,
 * which reports bad fields to the load context and hands back a material only if the context is
 * still in order at the end. Textures are held as plain pointers, so copies of a material share
 * them.
 */
#include "engine/render/Material.hpp"

#include <limits>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.hpp"
#include "engine/core/JsonChecks.hpp"
#include "engine/render/Texture.hpp"

namespace engine {

// Only the name decides the match, so setting with another kind retypes the entry: SetInt("_Wipe",
// 1) after SetFloat("_Wipe", 0) leaves one entry, now an Int. The reference holds only until the
// next append, which may move the list; the setters write through it at once.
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
    // The cast drops the fraction: 2.9 reads as 2 and -2.9 as -2.
    return p->kind == Kind::Float ? static_cast<int>(p->f) : p->i;
}
Vector4 Material::GetVector(std::string_view name) const {
    const Property* p = Find(name);
    // Vectors and textures are not converted: a property of another kind reads as if it were
    // absent.
    return p && p->kind == Kind::Vector ? p->v : Vector4{};
}
Texture* Material::GetTexture(std::string_view name) const {
    const Property* p = Find(name);
    return p && p->kind == Kind::Tex ? p->t : nullptr;
}
bool Material::HasProperty(std::string_view name) const { return Find(name) != nullptr; }

// The list is copied by value, so later sets on the copy leave the shared material alone.
std::unique_ptr<Material> Material::Clone() const {
    auto m = std::make_unique<Material>(mode_);
    m->properties_ = properties_;
    m->SetIdentity(Path(), Name());
    return m;
}

// raw must point to a parsed nlohmann::json document, as the registered loader passes it.
std::unique_ptr<Material> Material::FromJson(const void* raw, AssetLoadContext& ctx) {
    const auto& doc = *static_cast<const nlohmann::json*>(raw);
    auto m = std::make_unique<Material>();
    if (auto it = doc.find("renderMode"); it != doc.end()) {
        const std::string mode = it->is_string() ? it->get<std::string>() : "";
        if (mode == "Normal") m->mode_ = RenderMode::Normal;
        else if (mode == "WhiteFlash") m->mode_ = RenderMode::WhiteFlash;
        else if (mode == "Wipe") m->mode_ = RenderMode::Wipe;
        else if (mode == "EndlessBackground") m->mode_ = RenderMode::EndlessBackground;
        else ctx.Fail("renderMode", "unknown render mode \"" + mode + "\"");
    }
    // Reads one optional object of properties. A missing key is no error; the reader gets the full
    // field path, such as "floats._Wipe", for its messages.
    auto group = [&](const char* key, auto&& read) {
        auto it = doc.find(key);
        if (it == doc.end()) return;
        if (!it->is_object()) {
            ctx.Fail(key, "must be an object of named properties");
            return;
        }
        for (auto& [name, value] : it->items()) read(std::string(key) + "." + name, name, value);
    };
    group("floats", [&](const std::string& field, const std::string& name, const nlohmann::json& v) {
        if (const auto f = JsonToFloat(v)) m->SetFloat(name, *f);
        else ctx.Fail(field, v.is_number() ? "is out of the range of a float" : "must be a number");
    });
    group("ints", [&](const std::string& field, const std::string& name, const nlohmann::json& v) {
        constexpr int64_t lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
        // The JSON type counts, not the value: 3.0 is a floating-point number and is refused here.
        if (!v.is_number_integer()) ctx.Fail(field, "must be an integer");
        else if (const auto i = JsonToInt(v, lo, hi)) m->SetInt(name, static_cast<int>(*i));
        else ctx.Fail(field, IntRangeText(lo, hi));
    });
    group("vectors", [&](const std::string& field, const std::string& name, const nlohmann::json& v) {
        if (!v.is_array() || v.size() < 2 || v.size() > 4) {
            ctx.Fail(field, "must be an array of 2 to 4 numbers");
            return;
        }
        // Components left out stay 0: [1, 2] becomes (1, 2, 0, 0).
        float c[4] = {0, 0, 0, 0};
        for (size_t i = 0; i < v.size(); ++i) {
            const auto f = JsonToFloat(v[i]);
            if (!f) {
                ctx.Fail(field, "must be an array of 2 to 4 numbers, each within the range of a float");
                return;
            }
            c[i] = *f;
        }
        m->SetVector(name, {c[0], c[1], c[2], c[3]});
    });
    group("textures", [&](const std::string& field, const std::string& name, const nlohmann::json& v) {
        if (!v.is_string()) {
            ctx.Fail(field, "must be a texture path");
            return;
        }
        Texture* t = AssetDatabase::Load<Texture>(v.get<std::string>());
        if (!t) ctx.Fail(field, "cannot load texture \"" + v.get<std::string>() + "\"");
        m->SetTexture(name, t);
    });
    // Checked only after all the groups, so that one load can report the bad fields of each of
    // them.
    if (!ctx.Ok()) return nullptr;
    return m;
}

namespace {
const bool materialRegistered = AssetDatabase::RegisterRawType(
    "Material", [](const nlohmann::json& doc, AssetLoadContext& ctx) -> std::unique_ptr<Asset> {
        return Material::FromJson(&doc, ctx);
    });
}  // namespace

}  // namespace engine
