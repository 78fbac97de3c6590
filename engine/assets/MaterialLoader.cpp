// Material assets: a render mode ("Normal" or a registered one) and named properties
// by kind; textures by path.
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.hpp"
#include "engine/core/JsonChecks.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MaterialModes.hpp"
#include "engine/render/Texture.hpp"

namespace engine {
namespace {
// Goes on after a bad property, so that one load reports all the faults in a file. Only at the end
// does any recorded error turn the result into null and drop the half-filled material.
std::unique_ptr<Material> ReadMaterial(const nlohmann::json& doc, AssetLoadContext& ctx) {
    auto m = std::make_unique<Material>();
    if (auto it = doc.find("renderMode"); it != doc.end()) {
        const std::string mode = it->is_string() ? it->get<std::string>() : "";
        if (MaterialModes::IsKnown(mode)) m->SetMode(mode);
        else ctx.Fail("renderMode", "unknown render mode \"" + mode + "\"");
    }
    // Runs read for each property under one key; a missing key is no error. For "alpha" under
    // "floats", read gets "floats.alpha" for messages and "alpha" for the material.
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
        // An empty result covers both a value that is no number and one too large; is_number tells
        // them apart for the message.
        if (const auto f = JsonToFloat(v)) m->SetFloat(name, *f);
        else ctx.Fail(field, v.is_number() ? "is out of the range of a float" : "must be a number");
    });
    group("ints", [&](const std::string& field, const std::string& name, const nlohmann::json& v) {
        // Bounds are held in 64 bits, so 3000000000 is refused before the cast to int could change
        // it. A value written 1.0 counts as a float and is refused as well.
        constexpr int64_t lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
        if (!v.is_number_integer()) ctx.Fail(field, "must be an integer");
        else if (const auto i = JsonToInt(v, lo, hi)) m->SetInt(name, static_cast<int>(*i));
        else ctx.Fail(field, IntRangeText(lo, hi));
    });
    group("vectors", [&](const std::string& field, const std::string& name, const nlohmann::json& v) {
        if (!v.is_array() || v.size() < 2 || v.size() > 4) {
            ctx.Fail(field, "must be an array of 2 to 4 numbers");
            return;
        }
        // Components not given stay 0: [1, 0.5] becomes (1, 0.5, 0, 0), and three numbers leave
        // the fourth at 0, not 1.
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
        // May start a nested load. The database owns the texture, the material only points to it.
        // A null set here never gets out, since the recorded error drops the material.
        Texture* t = AssetDatabase::Load<Texture>(v.get<std::string>());
        if (!t) ctx.Fail(field, "cannot load texture \"" + v.get<std::string>() + "\"");
        m->SetTexture(name, t);
    });
    if (!ctx.Ok()) return nullptr;
    return m;
}

const bool materialRegistered = AssetDatabase::RegisterRawType(
    "Material", [](const nlohmann::json& doc, AssetLoadContext& ctx) -> std::unique_ptr<Asset> { return ReadMaterial(doc, ctx); });
}  // namespace
}  // namespace engine
