#pragma once
// Reads reflected fields from a JSON value. Absent keys leave fields as they are;
// other keys are ignored. In strict mode (content) a value of the wrong type is an
// error reported with its field path; otherwise (records) it leaves the field as is.
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Reflect.hpp"

namespace engine {

class JsonReader : public Reflector {
public:
    // Resolves "#path" references inside a template tree.
    using ObjectResolver = std::function<GameObject*(const std::string& path)>;
    // Resolves asset paths; returns nullptr and sets error on failure.
    using AssetResolver = std::function<Asset*(const std::string& path, const AssetTypeInfo&, std::string& error)>;

    JsonReader(const nlohmann::json& root, AssetLoadContext& ctx, bool strict);
    void SetObjectResolver(ObjectResolver r) { objects_ = std::move(r); }
    void SetAssetResolver(AssetResolver r) { assets_ = std::move(r); }
    // The asset resolver the asset database installs for every reader.
    static void SetDefaultAssetResolver(AssetResolver r);

    bool Reading() const override { return true; }
    void Bool(const char* name, bool& v) override;
    void Int(const char* name, int64_t& v, int64_t min = std::numeric_limits<int64_t>::min(),
             int64_t max = std::numeric_limits<int64_t>::max()) override;
    void Float(const char* name, double& v, bool single) override;
    void String(const char* name, std::string& v) override;
    void Floats(const char* name, float* v, int n, const char* const* keys) override;
    void Enum(const char* name, int64_t& v, const std::vector<EnumEntry>* names) override;
    void ObjectRef(const char* name, GameObject*& v) override;
    void ComponentRef(const char* name, Component*& v, const ComponentTypeInfo& type) override;
    void AssetRef(const char* name, Asset*& v, const AssetTypeInfo& type) override;
    bool BeginObject(const char* name) override;
    void EndObject() override;
    bool BeginArray(const char* name, size_t& size) override;
    void EndArray() override;
    void Fail(const char* name, const std::string& reason) override;

    // The value a field name refers to in the current object or array (nullptr: absent).
    const nlohmann::json* Peek(const char* name);
    // Consumes a field (or the next array element) that a custom visit read via Peek;
    // the field path for error messages is returned.
    std::string Skip(const char* name);

private:
    struct Frame {
        const nlohmann::json* node;
        size_t next = 0;  // next array element
        std::string path;
    };
    const nlohmann::json* Take(const char* name, std::string& fieldPath);
    void Mismatch(const std::string& fieldPath, const char* expected);
    void OutOfFloatRange(const std::string& fieldPath);

    std::vector<Frame> stack_;
    AssetLoadContext& ctx_;
    bool strict_;
    ObjectResolver objects_;
    AssetResolver assets_;
};

}  // namespace engine
