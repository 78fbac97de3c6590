#pragma once
// How a renderer draws: a render mode (by name: "Normal", or one a game registered
// with MaterialModes) and named float, int, vector and texture properties. A material is a shared content asset: setting a property on it shows
// on every renderer that uses it. A renderer that needs its own copy asks for one.
//
// {"type": "Material", "renderMode": "Normal", "floats": {"_Wipe": 0},
//  "ints": {"_Resetting": 0}, "vectors": {"_ResetOffset": [0, 0, 0, 0]},
//  "textures": {"_MainTex": "sprites/ground.json#texture"}}
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.hpp"
#include "engine/core/Math.hpp"

namespace engine {

class MaterialEffect;
class Texture;

class Material : public Asset {
public:
    Material() = default;
    explicit Material(std::string mode) : mode_(std::move(mode)) {}

    const std::string& Mode() const { return mode_; }
    void SetMode(std::string mode);
    // The effect of the mode; none for "Normal" (the texture tinted by the renderer's
    // colour) or a mode that no one registered.
    const MaterialEffect* Effect() const;

    // Names are looked up as views, so that a name longer than the short-string buffer
    // ("_TempResetOffset") costs no allocation on the per-frame reads and writes.
    void SetFloat(std::string_view name, float value);
    void SetInt(std::string_view name, int value);
    void SetVector(std::string_view name, Vector4 value);
    void SetTexture(std::string_view name, Texture* texture);
    // An absent property reads as 0, a zero vector or no texture.
    float GetFloat(std::string_view name) const;
    int GetInt(std::string_view name) const;
    Vector4 GetVector(std::string_view name) const;
    Texture* GetTexture(std::string_view name) const;
    bool HasProperty(std::string_view name) const;

    Texture* MainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(Texture* texture) { SetTexture("_MainTex", texture); }

    // An unshared copy with the same mode and properties.
    std::unique_ptr<Material> Clone() const;

private:
    enum class Kind : uint8_t { Float, Int, Vector, Tex };
    struct Property {
        std::string name;
        Kind kind;
        float f = 0;
        int i = 0;
        Vector4 v;
        Texture* t = nullptr;
    };
    Property& Slot(std::string_view name, Kind kind);
    const Property* Find(std::string_view name) const;

    std::string mode_ = "Normal";
    mutable const MaterialEffect* effect_ = nullptr;
    mutable uint64_t effectGeneration_ = 0;
    // A handful of properties each: a flat list beats a map.
    std::vector<Property> properties_;
};

}  // namespace engine
