#pragma once
// A template object: a content asset describing an object tree. Instantiating builds
// a fresh tree (references inside the template point at the new objects, asset
// references are shared), keeps the template's active flag and runs the creation
// hooks when the new tree is active. The template's identity is the asset's.
//
// {"type": "Template", "root": {"name": "Bolt", "active": true, "layer": 8,
//   "position": [0, 0, 0], "rotation": 0, "scale": [1, 1, 1],
//   "components": [{"type": "Projectile", "maxDistance": 12, "body": "#Body"}],
//   "children": [{"name": "Body", "components": [...]}]}}
//
// "#Body/Glow" names an object by its path from the root ("#" is the root itself); a
// component field takes the first component of its type on that object.
#include <cstddef>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Asset.hpp"
#include "engine/core/Math.hpp"

namespace engine {

class GameObject;
class Transform;

class Template : public Asset {
public:
    // Levels of "children" below the root; deeper trees are a content error.
    static constexpr size_t MAX_DEPTH = 64;
    // What a document may nest in all (each level of children is an object in a list);
    // the asset database refuses deeper ones before copying them.
    static constexpr size_t MAX_JSON_DEPTH = 4 * MAX_DEPTH;

    Template() = default;
    explicit Template(nlohmann::json root) : root_(std::move(root)) {}

    // A template made in code (tests, scene builders); null with the errors logged when
    // it is not valid.
    static std::unique_ptr<Template> FromJson(const std::string& text, const std::string& name = "template");

    const nlohmann::json& Root() const { return root_; }
    void SetRoot(nlohmann::json root) { root_ = std::move(root); }

    // Builds the tree without placing it (no hooks); null with errors in ctx.
    std::unique_ptr<GameObject> Build(AssetLoadContext& ctx) const;
    // Checks the whole template as the asset database loads it.
    void Validate(AssetLoadContext& ctx) override;

private:
    nlohmann::json root_;
};

// Instantiates under parent (nullptr: a root of the active scene). The new root keeps
// the template's local position, rotation and scale. Null (errors logged) when the
// template cannot be built.
GameObject* Instantiate(const Template& tmpl, Transform* parent = nullptr);
GameObject* Instantiate(const Template& tmpl, Vector3 position, Transform* parent = nullptr);

// Layer names used by templates ("layer": "Monster"); the physics settings fill them.
class LayerNames {
public:
    static void Set(int layer, std::string name);
    static int Find(const std::string& name);  // -1 when unknown
    static const std::string& Get(int layer);
};

}  // namespace engine
