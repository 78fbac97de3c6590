#pragma once
// The base of every content asset (blueprints, templates, sprites, sounds, tables).
// Assets are shared: every reference to one path is the same instance.
#include <string>
#include <vector>

namespace engine {

class Reflector;

class AssetLoadContext;

class Asset {
public:
    virtual ~Asset() = default;
    const std::string& Path() const { return path_; }
    // The asset's name: its file name without folders and extension, or its
    // sub-asset name.
    const std::string& Name() const { return name_; }

    // Stored fields, read from the asset's JSON.
    virtual void Reflect(Reflector&) {}
    // Content rules checked after the fields are read; report with ctx.Fail.
    virtual void Validate(AssetLoadContext&) {}
    // A named part of this asset ("file.json#part").
    virtual Asset* SubAsset(const std::string&) { return nullptr; }

    void SetIdentity(std::string path, std::string name) {
        path_ = std::move(path);
        name_ = std::move(name);
    }

private:
    std::string path_;
    std::string name_;
};

// What a loader or a validation reports about the asset being loaded.
class AssetLoadContext {
public:
    explicit AssetLoadContext(std::string file) : file_(std::move(file)) {}
    const std::string& File() const { return file_; }
    void Fail(const std::string& field, const std::string& reason) {
        errors_.push_back(file_ + ": " + (field.empty() ? std::string("(asset)") : field) + ": " + reason);
    }
    void AddError(std::string full) { errors_.push_back(std::move(full)); }
    const std::vector<std::string>& Errors() const { return errors_; }
    bool Ok() const { return errors_.empty(); }

private:
    std::string file_;
    std::vector<std::string> errors_;
};

}  // namespace engine
