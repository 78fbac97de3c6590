/*
 * Turns content paths into shared Asset pointers, parsing a JSON file the first time it is asked
 * for. LoadAny and the resolver given to JsonReader both enter through Resolve, which cleans the
 * path and splits off a part name, and then LoadFile, which consults the slots, picks a loader by
 * the "type" key, reads the fields and validates. A reference met among the fields comes back into
 * Resolve, so loads nest. All state sits in one DbState without a lock, so calls must not overlap
 * between threads.
 */
#include "engine/assets/AssetDatabase.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "engine/core/JsonChecks.hpp"
#include "engine/core/JsonReader.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Template.hpp"

namespace engine {
namespace {
namespace fs = std::filesystem;

struct TypeEntry {
    AssetDatabase::Loader loader;
    bool raw;
};

// What is known of one path. The failed flag outlives the load and keeps later requests from
// reading the file again, until Add or Clear.
struct Slot {
    std::unique_ptr<Asset> asset;
    bool failed = false;
    // Between the start of its load and its end; while a raw loader runs, the slot has
    // no asset yet, and a reference back to it is a cycle.
    bool loading = false;
};

// The maps are std::map because LoadFile holds references into them while nested loads insert
// other keys; such references stay valid there.
struct DbState {
    std::map<std::string, TypeEntry> types;
    std::map<std::string, Slot> assets;
    // Assets that failed after others took their address stay allocated here.
    std::vector<std::unique_ptr<Asset>> graveyard;
    std::vector<std::string> errors;
    // The files being loaded, outermost first: the chain a cycle is reported with.
    std::vector<std::string> chain;
    std::string root = NOCTHAR_CONTENT_DIR;
    bool resolverInstalled = false;
};

// A static inside a function is built at first use, so registrations made during static
// initialisation of other source files find it ready.
DbState& D() {
    static DbState d;
    return d;
}

std::string Normalize(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    while (path.rfind("./", 0) == 0) path.erase(0, 2);
    while (!path.empty() && path.front() == '/') path.erase(0, 1);
    return path;
}

// The file part of a content path with "." and ".." folded in, so that one file has
// one key; nullopt when it climbs out of the content folder.
std::optional<std::string> InsideRoot(const std::string& file) {
    if (file.empty()) return file;
    // Works on the text alone: "ui/../a.json" gives "a.json", while "ui/../../a.json" gives
    // "../a.json" and is refused below.
    std::string folded = fs::path(file).lexically_normal().generic_string();
    if (folded == ".." || folded.rfind("../", 0) == 0) return std::nullopt;
    if (folded == ".") folded.clear();
    return folded;
}

void Report(const std::vector<std::string>& errors) {
    for (const auto& e : errors) {
        Log::Error("Content error: " + e);
        D().errors.push_back(e);
    }
}

void InstallResolver();

// Failures go two ways: Report records the full reason when a load breaks, and errorsOut gets one
// line for the caller at each failing call, also when the slot had failed earlier.
Asset* LoadFile(const std::string& path, std::vector<std::string>& errorsOut) {
    auto& d = D();
    auto found = d.assets.find(path);
    if (found != d.assets.end()) {
        if (found->second.failed) {
            errorsOut.push_back(path + ": (asset): failed to load");
            return nullptr;
        }
        if (!found->second.asset && found->second.loading) {
            // Its loader is still making it and has come back to it: without this the
            // load would recurse until the stack ran out.
            std::string cycle;
            // With the chain x, a, b and the path a, the text becomes "a -> b -> a"; x only led to
            // the cycle and is left out.
            for (auto it = std::find(d.chain.begin(), d.chain.end(), path); it != d.chain.end(); ++it)
                cycle += *it + " -> ";
            AssetLoadContext cyc(path);
            cyc.Fail("", "a reference cycle: " + cycle + path);
            Report(cyc.Errors());
            errorsOut.push_back(path + ": (asset): a reference cycle");
            return nullptr;
        }
        // In a reference cycle this can be an asset whose fields are still being read: its address
        // may be stored, but its contents must not be relied on yet.
        return found->second.asset.get();
    }
    d.chain.push_back(path);
    // Takes the path off the chain at every return below, and also if a loader throws.
    struct ChainEntry {
        ~ChainEntry() { D().chain.pop_back(); }
    } chainEntry;
    AssetLoadContext ctx(path);
    const fs::path file = fs::path(d.root) / path;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        ctx.Fail("", "cannot read the file");
        Report(ctx.Errors());
        d.assets[path].failed = true;
        errorsOut.push_back(path + ": (asset): cannot read the file");
        return nullptr;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    // The last argument turns parse exceptions off; bad text gives a discarded value, tested
    // below.
    nlohmann::json doc = nlohmann::json::parse(ss.str(), nullptr, false);
    std::string type;
    if (doc.is_discarded() || !doc.is_object()) {
        ctx.Fail("", "not a JSON object");
    } else if (!doc.contains("type") || !doc["type"].is_string()) {
        ctx.Fail("type", "missing asset type");
    } else {
        type = doc["type"].get<std::string>();
        if (!d.types.count(type)) ctx.Fail("type", "unknown asset type \"" + type + "\"");
    }
    if (!ctx.Ok()) {
        Report(ctx.Errors());
        d.assets[path].failed = true;
        errorsOut.push_back(path + ": (asset): failed to load");
        return nullptr;
    }
    const TypeEntry& te = d.types[type];
    // Set before the loader runs, because the loader may ask for other files that lead back to
    // this one.
    d.assets[path].loading = true;
    std::unique_ptr<Asset> asset = te.loader(doc, ctx);
    if (!asset) {
        // A loader may return null without giving a reason; this makes sure that one is recorded.
        if (ctx.Ok()) ctx.Fail("", "the loader made no asset");
        Report(ctx.Errors());
        d.assets[path].loading = false;
        d.assets[path].failed = true;
        errorsOut.push_back(path + ": (asset): failed to load");
        return nullptr;
    }
    std::string name = fs::path(path).stem().string();
    asset->SetIdentity(path, name);
    Asset* raw = asset.get();
    // Registered before its fields are read, so that references can form cycles.
    Slot& slot = d.assets[path];
    slot.asset = std::move(asset);
    if (!te.raw) {
        JsonReader reader(doc, ctx, true);
        raw->Reflect(reader);
    }
    // Skipped after a field error, so that Validate does not judge an asset that was only partly
    // read.
    if (ctx.Ok()) raw->Validate(ctx);
    Slot& after = d.assets[path];
    after.loading = false;
    if (!ctx.Ok()) {
        Report(ctx.Errors());
        after.failed = true;
        // In a cycle a -> b -> a, b already holds the address of a when a fails. Moving the asset
        // here instead of destroying it keeps that pointer valid until Clear.
        d.graveyard.push_back(std::move(after.asset));
        errorsOut.push_back(path + ": (asset): failed to load");
        return nullptr;
    }
    return raw;
}

// Gives the asset of a file, or the named part for "file#part". Only the file half is folded and
// checked against the content folder.
Asset* Resolve(const std::string& rawPath, std::vector<std::string>& errors) {
    InstallResolver();
    std::string path = Normalize(rawPath);
    const size_t hash = path.find('#');
    const auto file = InsideRoot(path.substr(0, hash));
    if (!file) {
        AssetLoadContext ctx(rawPath);
        ctx.Fail("", "the path leads out of the content folder");
        Report(ctx.Errors());
        errors.push_back(rawPath + ": (asset): outside the content folder");
        return nullptr;
    }
    if (hash == std::string::npos) return LoadFile(*file, errors);
    // Joined again from the folded file, so that the '#' stands at file->size():
    // "ui/../s.json#hero" becomes "s.json#hero", with the '#' at 6 and the part "hero" from 7.
    path = *file + path.substr(hash);
    Asset* asset = LoadFile(*file, errors);
    if (!asset) return nullptr;
    const size_t at = file->size();
    Asset* part = asset->SubAsset(path.substr(at + 1));
    if (!part) errors.push_back(path + ": (asset): no part \"" + path.substr(at + 1) + "\"");
    return part;
}

// Runs its body once. Both registering and resolving call it, so the resolver is in place
// whichever happens first.
void InstallResolver() {
    auto& d = D();
    if (d.resolverInstalled) return;
    d.resolverInstalled = true;
    JsonReader::SetDefaultAssetResolver([](const std::string& p, const AssetTypeInfo& type, std::string& error) -> Asset* {
        std::vector<std::string> errors;
        Asset* a = Resolve(p, errors);
        if (!a) {
            error = "cannot load \"" + p + "\"";
            return nullptr;
        }
        // A wrong type fails only the field that asked; the asset stays loaded for others.
        if (!type.is(a)) {
            error = "\"" + p + "\" is not of the field's asset type";
            return nullptr;
        }
        return a;
    });
}

// Each Fail is followed by a null return, so LoadFile reports that reason and not its general one.
const bool templateRegistered =
    AssetDatabase::RegisterRawType("Template", [](const nlohmann::json& doc, AssetLoadContext& ctx) -> std::unique_ptr<Asset> {
        auto it = doc.find("root");
        if (it == doc.end() || !it->is_object()) {
            ctx.Fail("root", "a template needs a root object");
            return nullptr;
        }
        // Checked before the copy below, which recurses through the document.
        if (!JsonDepthAtMost(*it, Template::MAX_JSON_DEPTH)) {
            ctx.Fail("root", "nested deeper than " + std::to_string(Template::MAX_JSON_DEPTH) + " levels");
            return nullptr;
        }
        return std::make_unique<Template>(*it);
    });
}  // namespace

// Returns true so that a static bool can run it as its initialiser. Registering a name again
// replaces its earlier loader.
bool AssetDatabase::RegisterType(const std::string& type, Loader loader) {
    D().types[type] = {std::move(loader), false};
    InstallResolver();
    return true;
}

bool AssetDatabase::RegisterRawType(const std::string& type, Loader loader) {
    D().types[type] = {std::move(loader), true};
    InstallResolver();
    return true;
}

// Slots are keyed relative to the root and are kept, so a path already loaded still gives the old
// asset until Clear.
void AssetDatabase::SetContentRoot(std::string root) { D().root = std::move(root); }
const std::string& AssetDatabase::ContentRoot() { return D().root; }

Asset* AssetDatabase::LoadAny(const std::string& path) {
    std::vector<std::string> errors;
    return Resolve(path, errors);
}

// Takes ownership and overrides whatever the path held, including a failed load, whose flag it
// clears.
Asset* AssetDatabase::Add(const std::string& path, std::unique_ptr<Asset> asset) {
    // Keyed as a load would key it, so that content naming it finds it.
    const std::string p = InsideRoot(Normalize(path)).value_or(Normalize(path));
    asset->SetIdentity(p, fs::path(p).stem().string());
    Slot& slot = D().assets[p];
    // The replaced asset is kept alive because others may still point to it.
    if (slot.asset) D().graveyard.push_back(std::move(slot.asset));
    slot.asset = std::move(asset);
    slot.failed = false;
    return slot.asset.get();
}

// Searches subfolders too and gives paths relative to the content root, ready for Load: "ui"
// yields "ui/a.json". A folder that is missing or outside the root gives an empty list.
std::vector<std::string> AssetDatabase::List(const std::string& folder) {
    std::vector<std::string> out;
    const auto inside = InsideRoot(Normalize(folder));
    if (!inside) return out;
    const fs::path base = fs::path(D().root) / *inside;
    std::error_code ec;
    if (!fs::is_directory(base, ec)) return out;
    for (auto it = fs::recursive_directory_iterator(base, ec); it != fs::recursive_directory_iterator(); ++it) {
        if (it->is_regular_file() && it->path().extension() == ".json")
            out.push_back(fs::relative(it->path(), D().root).generic_string());
    }
    // Directory iteration has no fixed order; sorting makes the result repeat.
    std::sort(out.begin(), out.end());
    return out;
}

const std::vector<std::string>& AssetDatabase::Errors() { return D().errors; }

// Destroys the assets, so every pointer handed out before is dead afterwards. It must not run
// during a load. Registered types, the content root and the resolver stay.
void AssetDatabase::Clear() {
    auto& d = D();
    d.assets.clear();
    d.graveyard.clear();
    d.errors.clear();
}

void AssetDatabase::ReportWrongType(const std::string& path, const char* expected) {
    Log::Error("Content error: " + path + ": (asset): is not a " + std::string(expected));
}

}  // namespace engine
