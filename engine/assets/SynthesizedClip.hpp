#pragma once
// Registers a content type whose file holds synthesis parameters and whose asset is
// the AudioClip they make: the parameters are read strictly, checked by their own
// Validate, and a broken source is reported with its file and skipped.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/core/JsonReader.hpp"

namespace engine {

template <class Params, class Synthesize>
bool RegisterSynthesizedClip(const std::string& type, Synthesize synthesize) {
    return AssetDatabase::RegisterRawType(
        type, [synthesize](const nlohmann::json& doc, AssetLoadContext& ctx) -> std::unique_ptr<Asset> {
            Params p;
            JsonReader reader(doc, ctx, true);
            p.Reflect(reader);
            if (!ctx.Ok()) return nullptr;
            std::vector<std::string> errors;
            p.Validate(errors);
            for (const auto& e : errors) ctx.AddError(ctx.File() + ": " + e);
            if (!ctx.Ok()) return nullptr;
            return std::make_unique<AudioClip>(static_cast<int>(p.sampleRate), synthesize(p));
        });
}

}  // namespace engine
