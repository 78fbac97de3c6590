#pragma once
// Content assets by path under the content folder. Each path loads once and every
// reader gets the same shared instance. An asset that fails to load (unreadable,
// not JSON, unknown type, a field of the wrong type, a broken reference, a broken
// content rule) is reported with file, field and reason, and left out: Load gives
// null, and so does every later Load of it.
//
// A file is a JSON object with a "type" naming a registered asset type; its other keys
// are the asset's fields. "file.json#part" names a part of a file (a sprite of a
// sheet, say).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Asset.hpp"
#include "engine/core/Reflect.hpp"

namespace engine {

class AssetDatabase {
public:
    // Creates the asset for a file of a type; the default reads the fields by Reflect.
    using Loader = std::function<std::unique_ptr<Asset>(const nlohmann::json& doc, AssetLoadContext& ctx)>;

    static bool RegisterType(const std::string& type, Loader loader);
    template <class T>
    static bool RegisterType(const std::string& type) {
        return RegisterType(type, [](const nlohmann::json&, AssetLoadContext&) { return std::make_unique<T>(); });
    }
    // Loaders that build the whole asset themselves (textures, sounds) read the fields
    // on their own: their asset's Reflect is not run.
    static bool RegisterRawType(const std::string& type, Loader loader);

    static void SetContentRoot(std::string root);
    static const std::string& ContentRoot();

    static Asset* LoadAny(const std::string& path);
    template <class T>
    static T* Load(const std::string& path) {
        Asset* a = LoadAny(path);
        T* t = dynamic_cast<T*>(a);
        if (a && !t) ReportWrongType(path, typeid(T).name());
        return t;
    }
    // An asset made in code, registered under a path so that content can name it.
    static Asset* Add(const std::string& path, std::unique_ptr<Asset> asset);

    // Every ".json" file under a content folder, sorted.
    static std::vector<std::string> List(const std::string& folder);
    // The errors of every failed load since the last Clear.
    static const std::vector<std::string>& Errors();
    // Forgets every loaded asset (tests).
    static void Clear();

private:
    static void ReportWrongType(const std::string& path, const char* expected);
};

}  // namespace engine

// Registers a data-asset type (a class with Reflect) under its name.
#define ENGINE_REGISTER_ASSET(Type) \
    static const bool engine_registered_asset_##Type = ::engine::AssetDatabase::RegisterType<Type>(#Type)
