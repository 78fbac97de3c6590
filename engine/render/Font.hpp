#pragma once
// A font asset: a TrueType family from the system's DejaVu fonts, rasterised at the
// sizes text asks for.
//
// {"type": "Font", "family": "DejaVuSans"}
#include <map>
#include <memory>
#include <string>

#include "engine/core/Asset.hpp"
#include "engine/render/GlyphAtlas.hpp"

namespace engine {

class Font : public Asset {
public:
    static constexpr const char* FONT_FOLDER = "/usr/share/fonts/truetype/dejavu/";
    static constexpr const char* DEFAULT_FAMILY = "DejaVuSans";

    explicit Font(std::string family);
    // DejaVu Sans, shared by every text without a font of its own.
    static Font* Default();
    // Family names are plain names (letters, digits, '-'), never paths.
    static bool ValidFamily(const std::string& family);

    const std::string& Family() const { return family_; }
    std::string File() const { return FONT_FOLDER + family_ + ".ttf"; }
    // The glyphs at a pixel size (cached); null when the font cannot be opened.
    GlyphAtlas* Atlas(int pixelSize);

private:
    std::string family_;
    std::map<int, std::unique_ptr<GlyphAtlas>> atlases_;
    bool failed_ = false;
};

}  // namespace engine
