/*
 * Turns one JSON document into the string tables of a locale and looks texts up in them. The
 * loader, registered under its type name during static initialisation, fills a fresh asset through
 * friend access and reports problems to the load context as it goes on. Find then walks two nested
 * maps, table first and entry second.
 */
#include "engine/localization/LocaleStrings.hpp"

#include "engine/assets/AssetDatabase.hpp"

namespace engine {

// The result points into the asset's own map, so it lives no longer than the asset.
const std::string* LocaleStrings::Find(std::string_view table, std::string_view entry) const {
    auto t = tables_.find(table);
    if (t == tables_.end()) return nullptr;
    auto e = t->second.find(entry);
    return e == t->second.end() ? nullptr : &e->second;
}

struct LocaleStringsLoader {
    static std::unique_ptr<Asset> Load(const nlohmann::json& doc, AssetLoadContext& ctx) {
        auto asset = std::make_unique<LocaleStrings>();
        auto text = [&](const char* key, std::string& out, bool required) {
            auto it = doc.find(key);
            if (it == doc.end()) {
                if (required) ctx.Fail(key, "missing");
                return;
            }
            if (!it->is_string()) {
                ctx.Fail(key, "not a text");
                return;
            }
            out = it->get<std::string>();
        };
        text("locale", asset->locale_.code, true);
        text("name", asset->locale_.name, false);
        text("font", asset->locale_.fontPath, false);
        // The Ok test keeps a missing or non-text locale, reported above, from being reported
        // again as empty.
        if (asset->locale_.code.empty() && ctx.Ok()) ctx.Fail("locale", "empty");
        auto tables = doc.find("tables");
        if (tables == doc.end() || !tables->is_object()) {
            ctx.Fail("tables", "an object of tables is needed");
        } else {
            for (const auto& [tableName, entries] : tables->items()) {
                if (!entries.is_object()) {
                    ctx.Fail("tables." + tableName, "not an object of entries");
                    continue;
                }
                // Created even when it gets no entries, so HasTable is true for an empty table.
                auto& table = asset->tables_[tableName];
                for (const auto& [key, value] : entries.items()) {
                    if (!value.is_string()) {
                        ctx.Fail("tables." + tableName + "." + key, "not a text");
                        continue;
                    }
                    table[key] = value.get<std::string>();
                }
            }
        }
        // One bad entry rejects the whole asset, but only after the others were checked too.
        if (!ctx.Ok()) return nullptr;
        return asset;
    }
};

namespace {
const bool registered = AssetDatabase::RegisterRawType("LocaleStrings", &LocaleStringsLoader::Load);
}

}  // namespace engine
