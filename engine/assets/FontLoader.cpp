// Font assets: {"type": "Font", "family": "DejaVuSans"}. A family that cannot be
// opened is a content error, found when the file loads rather than at the first text.
#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.hpp"
#include "engine/render/Font.hpp"

namespace engine {
namespace {
const bool fontRegistered = AssetDatabase::RegisterRawType(
    "Font", [](const nlohmann::json& doc, AssetLoadContext& ctx) -> std::unique_ptr<Asset> {
        std::string family = Font::DEFAULT_FAMILY;
        if (auto it = doc.find("family"); it != doc.end()) {
            if (!it->is_string() || !Font::ValidFamily(it->get<std::string>())) {
                ctx.Fail("family", "must be a font family name such as \"DejaVuSans\"");
                return nullptr;
            }
            family = it->get<std::string>();
        }
        auto font = std::make_unique<Font>(family);
        if (!font->Atlas(16)) {
            ctx.Fail("family", "no font file for \"" + family + "\"");
            return nullptr;
        }
        return font;
    });
}  // namespace
}  // namespace engine
