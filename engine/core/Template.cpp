/*
 * Turns a JSON description of an object tree into objects in two passes. The first walk creates
 * the objects and their components detached and queues each one whose fields are still unread. The
 * second reads those fields once the whole tree exists, so a reference may name an object that
 * comes later in the document. Problems are gathered in the load context without stopping the
 * walk, and a single one discards the tree. Instantiating then places the finished tree, or logs
 * the gathered errors.
 */
#include "engine/core/Template.hpp"

#include <array>
#include <map>

#include "engine/core/Component.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/JsonChecks.hpp"
#include "engine/core/JsonReader.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"

namespace engine {
namespace {

// Built on first use, so a call made during another file's static initialisation finds it ready.
// Slots 1 to 31 start empty.
std::array<std::string, 32>& Layers() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        return n;
    }();
    return names;
}

// A component whose fields wait for the second pass. The pointers lead into the template's
// document and the tree being built, so both must outlive the list.
struct Pending {
    const nlohmann::json* node;
    Component* component;
    std::string path;
};

// Null only when the node is not an object. A bad field or component is recorded and skipped, so
// one run can report several errors.
std::unique_ptr<GameObject> BuildNode(const nlohmann::json& node, const std::string& path, size_t depth,
                                      AssetLoadContext& ctx, std::vector<Pending>& pending,
                                      std::map<std::string, GameObject*>& byPath) {
    if (!node.is_object()) {
        ctx.Fail(path, "expected an object");
        return nullptr;
    }
    std::string name = "GameObject";
    if (auto it = node.find("name"); it != node.end()) {
        if (it->is_string()) name = it->get<std::string>();
        else ctx.Fail(path + ".name", "expected a string");
    }
    auto go = GameObject::MakeDetached(name);
    if (auto it = node.find("active"); it != node.end()) {
        if (it->is_boolean()) go->SetActive(it->get<bool>());
        else ctx.Fail(path + ".active", "expected a boolean");
    }
    if (auto it = node.find("layer"); it != node.end()) {
        if (const auto layer = JsonToInt(*it, 0, 31)) {
            go->SetLayer(static_cast<int>(*layer));
        } else if (it->is_string() && LayerNames::Find(it->get<std::string>()) >= 0) {
            go->SetLayer(LayerNames::Find(it->get<std::string>()));
        } else {
            ctx.Fail(path + ".layer", "expected a layer number 0-31 or a layer name");
        }
    }
    // Position, rotation and scale sit in the object's own node, so the transform is queued with
    // that node, ahead of the object's components and children.
    pending.push_back({&node, go->GetTransform(), path});
    if (auto it = node.find("components"); it != node.end()) {
        if (!it->is_array()) {
            ctx.Fail(path + ".components", "expected a list");
        } else {
            for (size_t i = 0; i < it->size(); ++i) {
                const auto& cj = (*it)[i];
                const std::string cpath = path + ".components[" + std::to_string(i) + "]";
                auto t = cj.is_object() ? cj.find("type") : cj.end();
                if (!cj.is_object() || t == cj.end() || !t->is_string()) {
                    ctx.Fail(cpath, "a component needs a \"type\"");
                    continue;
                }
                auto comp = ComponentRegistry::Create(t->get<std::string>());
                if (!comp) {
                    ctx.Fail(cpath, "unknown component type \"" + t->get<std::string>() + "\"");
                    continue;
                }
                Component* raw = go->AddComponent(std::move(comp));
                pending.push_back({&cj, raw, cpath});
            }
        }
    }
    byPath[path] = go.get();
    if (auto it = node.find("children"); it != node.end()) {
        if (!it->is_array()) {
            ctx.Fail(path + ".children", "expected a list");
        } else if (depth >= Template::MAX_DEPTH && !it->empty()) {
            // The root is depth 0, so objects at depth 64 are still built; an empty list on them
            // passes.
            ctx.Fail(path + ".children", "nested deeper than " + std::to_string(Template::MAX_DEPTH) + " levels");
        } else {
            for (size_t i = 0; i < it->size(); ++i) {
                const auto& child = (*it)[i];
                std::string childName = child.is_object() && child.contains("name") && child["name"].is_string()
                                            ? child["name"].get<std::string>()
                                            : "GameObject";
                // The root's path is empty, so no slash is put before its children: "Body", then
                // "Body/Glow".
                const std::string childPath = path.empty() ? childName : path + "/" + childName;
                auto c = BuildNode(child, childPath, depth + 1, ctx, pending, byPath);
                if (c) go->AdoptDetached(std::move(c));
            }
        }
    }
    return go;
}
}  // namespace

std::unique_ptr<Template> Template::FromJson(const std::string& text, const std::string& name) {
    // With exceptions off, malformed text comes back as a discarded value, which is tested below.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    AssetLoadContext ctx(name);
    auto t = std::make_unique<Template>();
    t->SetIdentity(name, name);
    if (j.is_discarded()) {
        Log::Error(name + ": not valid JSON");
        return nullptr;
    }
    // Moved, not copied: a copy of a deeply nested document recurses.
    if (j.is_object() && j.contains("root")) t->root_ = std::move(j["root"]);
    else t->root_ = std::move(j);
    // A trial build, so content errors surface here and not at the first instantiation.
    t->Validate(ctx);
    if (!ctx.Ok()) {
        for (const auto& e : ctx.Errors()) Log::Error(e);
        return nullptr;
    }
    return t;
}

std::unique_ptr<GameObject> Template::Build(AssetLoadContext& ctx) const {
    std::vector<Pending> pending;
    std::map<std::string, GameObject*> byPath;
    auto root = BuildNode(root_, "", 0, ctx, pending, byPath);
    if (!root) return nullptr;
    GameObject* rootRaw = root.get();
    auto resolve = [&](const std::string& p) -> GameObject* {
        if (p.empty()) return rootRaw;
        return rootRaw->Find(p);
    };
    // Runs only after the walk has finished, since a field may refer to any object of the tree.
    for (const Pending& p : pending) {
        JsonReader reader(*p.node, ctx, true);
        reader.SetObjectResolver(resolve);
        p.component->Reflect(reader);
    }
    if (!ctx.Ok()) return nullptr;
    return root;
}

void Template::Validate(AssetLoadContext& ctx) {
    if (!root_.is_object()) {
        ctx.Fail("root", "a template needs a root object");
        return;
    }
    // The tree is thrown away at once; only the errors left in ctx matter.
    Build(ctx);
}

GameObject* Instantiate(const Template& tmpl, Transform* parent) {
    AssetLoadContext ctx(tmpl.Path());
    auto tree = tmpl.Build(ctx);
    if (!tree) {
        for (const auto& e : ctx.Errors()) Log::Error(e);
        return nullptr;
    }
    return GameObject::Place(std::move(tree), parent);
}

GameObject* Instantiate(const Template& tmpl, Vector3 position, Transform* parent) {
    AssetLoadContext ctx(tmpl.Path());
    auto tree = tmpl.Build(ctx);
    if (!tree) {
        for (const auto& e : ctx.Errors()) Log::Error(e);
        return nullptr;
    }
    // The position is a world one, depth included: under an unturned, unscaled parent at x = 10, a
    // world x of 12 becomes a local 2. It is set before placing, so creation hooks already see it.
    tree->GetTransform()->SetLocalPosition(parent ? parent->InverseTransformPoint(position) : position);
    return GameObject::Place(std::move(tree), parent);
}

void LayerNames::Set(int layer, std::string name) {
    // A layer outside 0-31 is ignored here, whereas Get wraps it: 32 reads slot 0.
    if (layer >= 0 && layer < 32) Layers()[static_cast<size_t>(layer)] = std::move(name);
}
int LayerNames::Find(const std::string& name) {
    // Unset slots hold empty names, so an empty name must not match. Of duplicates, the lowest
    // layer wins.
    for (int i = 0; i < 32; ++i)
        if (!name.empty() && Layers()[static_cast<size_t>(i)] == name) return i;
    return -1;
}
const std::string& LayerNames::Get(int layer) { return Layers()[static_cast<size_t>(layer & 31)]; }

}  // namespace engine
