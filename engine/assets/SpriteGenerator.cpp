/*
 * Builds sprites from JSON, either from rows of characters looked up in a palette or by painting a
 * list of shapes over a background. Both entry points read the shared fields first, fill a new
 * Texture with 0xRRGGBBAA pixels and hand it over to a Sprite. Outlined shapes go through Paint,
 * which measures how much of each pixel is covered and mixes the colour in with Blend, while
 * checker and noise walk the whole image themselves. Bad input is reported to the load context
 * under its field name, and the sprite is then given up as null.
 */
#include "engine/assets/SpriteGenerator.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "engine/assets/AssetDatabase.hpp"
#include "engine/core/JsonChecks.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/Texture.hpp"

namespace engine {
namespace {

constexpr int MAX_SIDE = 4096;
// Shape coordinates and sizes stay within this, so that every pixel bound computed from
// them fits an int; a shape that far outside the image draws nothing anyway.
constexpr double COORD_LIMIT = 16.0 * MAX_SIDE;
constexpr int64_t MAX_SEED = 0xFFFFFFFFll;

// An absent optional key counts as success and leaves out untouched, so the default set by the
// caller stands.
bool ReadNumber(const nlohmann::json& doc, const char* key, float& out, AssetLoadContext& ctx, bool required) {
    auto it = doc.find(key);
    if (it == doc.end()) {
        if (required) ctx.Fail(key, "missing");
        return !required;
    }
    if (!it->is_number()) {
        ctx.Fail(key, "must be a number");
        return false;
    }
    const auto f = JsonToFloat(*it);
    if (!f) {
        ctx.Fail(key, "is out of the range of a float");
        return false;
    }
    out = *f;
    return true;
}

// Gives no value for anything JsonToNumber refuses under the limit of 16 x 4096 = 65536; the
// caller reports it, since only the caller knows the field name.
std::optional<float> Coordinate(const nlohmann::json& v) {
    const auto d = JsonToNumber(v, COORD_LIMIT);
    if (!d) return std::nullopt;
    return static_cast<float>(*d);
}

// Takes [x, y] or {"x": ..., "y": ...}. On failure out keeps its old value and nothing is reported
// here.
bool ReadVector2(const nlohmann::json& v, Vector2& out) {
    std::optional<float> x, y;
    if (v.is_array() && v.size() == 2) {
        x = Coordinate(v[0]), y = Coordinate(v[1]);
    } else if (v.is_object() && v.contains("x") && v.contains("y")) {
        x = Coordinate(v["x"]), y = Coordinate(v["y"]);
    }
    if (!x || !y) return false;
    out = {*x, *y};
    return true;
}

// The fields every generated sprite shares.
bool ReadSpriteFields(const nlohmann::json& doc, AssetLoadContext& ctx, float& ppu, Vector2& pivot) {
    if (!ReadNumber(doc, "pixelsPerUnit", ppu, ctx, false)) return false;
    if (ppu <= 0) {
        ctx.Fail("pixelsPerUnit", "must be above 0");
        return false;
    }
    // Without a pivot the caller's default stays in place.
    if (auto it = doc.find("pivot"); it != doc.end() && !ReadVector2(*it, pivot)) {
        ctx.Fail("pivot", "must be [x, y], each within " + std::to_string(static_cast<int>(COORD_LIMIT)));
        return false;
    }
    return true;
}

bool ReadColor(const nlohmann::json& v, const std::string& field, uint32_t& out, AssetLoadContext& ctx) {
    std::optional<uint32_t> c;
    // A value that is not a string leaves c empty and so gets the same message as text that does
    // not parse.
    if (v.is_string()) c = SpriteGenerator::ParseColor(v.get<std::string>());
    if (!c) {
        ctx.Fail(field, "must be a colour such as \"#ff8800\" or \"#ff880080\"");
        return false;
    }
    out = *c;
    return true;
}

// Source-over with a coverage factor.
void Blend(uint32_t& dst, uint32_t src, float coverage) {
    // Alpha is the low byte. Opaque red 0xFF0000FF at coverage 0.5 over opaque black gives sa =
    // 0.5 and oa = 1, so red becomes 127.5, rounded to 128, and the pixel 0x800000FF.
    const float sa = static_cast<float>(src & 0xFF) / 255.0f * coverage;
    if (sa <= 0) return;
    const float da = static_cast<float>(dst & 0xFF) / 255.0f;
    const float oa = sa + da * (1 - sa);
    auto channel = [&](int shift) {
        const float s = static_cast<float>((src >> shift) & 0xFF);
        const float d = static_cast<float>((dst >> shift) & 0xFF);
        // Pixels hold colour not multiplied by alpha, so each side is weighted by its alpha and
        // the sum divided by the result's. Over a fully transparent pixel this keeps the source
        // colour whole and lowers only the alpha, so smoothed edges do not darken.
        const float o = oa > 0 ? (s * sa + d * da * (1 - sa)) / oa : 0;
        return static_cast<uint32_t>(std::clamp(o + 0.5f, 0.0f, 255.0f));
    };
    dst = (channel(24) << 24) | (channel(16) << 16) | (channel(8) << 8) | static_cast<uint32_t>(oa * 255.0f + 0.5f);
}

// Paints a shape given by an inside test over its bounding box, 4x4 samples a pixel.
void Paint(Texture& tex, float x0, float y0, float x1, float y1, uint32_t color, const std::function<bool(float, float)>& inside) {
    auto& px = tex.MutablePixels();
    // Clipping the box to the image keeps the pixel index below in range; a box far outside leaves
    // an empty loop.
    const int ix0 = std::max(0, static_cast<int>(std::floor(x0))), iy0 = std::max(0, static_cast<int>(std::floor(y0)));
    const int ix1 = std::min(tex.Width() - 1, static_cast<int>(std::ceil(x1))), iy1 = std::min(tex.Height() - 1, static_cast<int>(std::ceil(y1)));
    for (int y = iy0; y <= iy1; ++y)
        for (int x = ix0; x <= ix1; ++x) {
            // Samples sit at 0.125, 0.375, 0.625 and 0.875 along each axis. A rect starting at x =
            // 0.5 takes the last two columns of pixel 0, which is 8 hits of 16 and a coverage of
            // 0.5.
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    if (inside(x + (sx + 0.5f) / 4, y + (sy + 0.5f) / 4)) ++hits;
            if (hits) Blend(px[static_cast<size_t>(y) * tex.Width() + x], color, hits / 16.0f);
        }
}

bool PaintShape(Texture& tex, const nlohmann::json& s, const std::string& field, AssetLoadContext& ctx) {
    if (!s.is_object() || !s.contains("shape") || !s["shape"].is_string()) {
        ctx.Fail(field, "a shape needs a \"shape\" name");
        return false;
    }
    const std::string kind = s["shape"].get<std::string>();
    // Reports under a path such as shapes[2].radius. The callers chain it with || and return at
    // the first failure, so the uninitialised floats they pass are read only after each has been
    // set.
    auto num = [&](const char* key, float& out) {
        const auto v = s.contains(key) ? Coordinate(s[key]) : std::nullopt;
        if (!v) {
            ctx.Fail(field + "." + key, "must be a number from -" + std::to_string(static_cast<int>(COORD_LIMIT)) +
                                            " to " + std::to_string(static_cast<int>(COORD_LIMIT)));
            return false;
        }
        out = *v;
        return true;
    };
    // A shape without a colour is opaque white.
    uint32_t color = 0xFFFFFFFFu;
    if (s.contains("color") && !ReadColor(s["color"], field + ".color", color, ctx)) return false;
    if (kind == "rect") {
        float x, y, w, h;
        if (!num("x", x) || !num("y", y) || !num("width", w) || !num("height", h)) return false;
        // The right and bottom edges are excluded, so of two rects that share an edge only one
        // claims a sample lying on it.
        Paint(tex, x, y, x + w, y + h, color, [=](float px, float py) { return px >= x && px < x + w && py >= y && py < y + h; });
    } else if (kind == "circle" || kind == "ellipse") {
        float x, y, rx, ry;
        if (!num("x", x) || !num("y", y)) return false;
        if (kind == "circle") {
            if (!num("radius", rx)) return false;
            ry = rx;
        } else if (!num("rx", rx) || !num("ry", ry)) {
            return false;
        }
        // An empty circle or ellipse is accepted and draws nothing; returning here also keeps the
        // test below from dividing by 0.
        if (rx <= 0 || ry <= 0) return true;
        Paint(tex, x - rx, y - ry, x + rx, y + ry, color, [=](float px, float py) {
            const float dx = (px - x) / rx, dy = (py - y) / ry;
            return dx * dx + dy * dy <= 1;
        });
    } else if (kind == "ring") {
        float x, y, r, t;
        if (!num("x", x) || !num("y", y) || !num("radius", r) || !num("thickness", t)) return false;
        Paint(tex, x - r, y - r, x + r, y + r, color, [=](float px, float py) {
            const float d = std::sqrt((px - x) * (px - x) + (py - y) * (py - y));
            // Thickness runs inward from the radius: radius 12 with thickness 3 fills distances 9
            // to 12. A thickness of at least the radius fills the whole disc.
            return d <= r && d >= r - t;
        });
    } else if (kind == "line") {
        float ax, ay, bx, by, t;
        if (!num("x0", ax) || !num("y0", ay) || !num("x1", bx) || !num("y1", by) || !num("thickness", t)) return false;
        const float half = t * 0.5f;
        Paint(tex, std::min(ax, bx) - half, std::min(ay, by) - half, std::max(ax, bx) + half, std::max(ay, by) + half, color,
              [=](float px, float py) {
                  const float dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
                  // u is the point on the segment nearest the sample, 0 at the start and 1 at the
                  // end. Clamping it gives the line round ends, and a line of zero length becomes
                  // a dot as wide as the thickness.
                  const float u = len2 > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / len2, 0.0f, 1.0f) : 0;
                  const float cx = ax + u * dx - px, cy = ay + u * dy - py;
                  return cx * cx + cy * cy <= half * half;
              });
    } else if (kind == "polygon") {
        std::vector<Vector2> pts;
        // A missing list, or one that is not an array, leaves pts empty and is caught by the count
        // check below.
        if (s.contains("points") && s["points"].is_array())
            for (const auto& p : s["points"]) {
                Vector2 v;
                if (!ReadVector2(p, v)) {
                    ctx.Fail(field + ".points", "must be a list of [x, y], each within " +
                                                    std::to_string(static_cast<int>(COORD_LIMIT)));
                    return false;
                }
                pts.push_back(v);
            }
        if (pts.size() < 3) {
            ctx.Fail(field + ".points", "a polygon needs at least 3 points");
            return false;
        }
        // The starting values lie beyond COORD_LIMIT, so the first point replaces them all.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (auto p : pts) {
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
        // Capturing pts by reference works because Paint makes its last call to the test before it
        // returns.
        Paint(tex, x0, y0, x1, y1, color, [&pts](float px, float py) {
            bool in = false;
            // Even-odd rule: each edge crossed to the right of the sample flips the answer, so
            // areas a polygon overlaps twice become holes. j trails i and starts at the last
            // point, which closes the outline.
            for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                // The two ends must lie on different sides of py, which also skips horizontal
                // edges and so keeps the division below from being by 0.
                if ((pts[i].y > py) != (pts[j].y > py) &&
                    px < (pts[j].x - pts[i].x) * (py - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
                    in = !in;
            }
            return in;
        });
    } else if (kind == "checker") {
        float size;
        if (!num("size", size)) return false;
        if (size < 1) {
            ctx.Fail(field + ".size", "must be at least 1");
            return false;
        }
        uint32_t color2 = 0x000000FFu;
        if (s.contains("color2") && !ReadColor(s["color2"], field + ".color2", color2, ctx)) return false;
        auto& px = tex.MutablePixels();
        for (int y = 0; y < tex.Height(); ++y)
            for (int x = 0; x < tex.Width(); ++x) {
                // With size 8, pixel (9, 3) falls in cell 1 + 0, odd, and takes color2; pixel (9,
                // 9) falls in cell 1 + 1, even, and takes color.
                const bool odd = (static_cast<int>(x / size) + static_cast<int>(y / size)) % 2 != 0;
                // Blending at full coverage, instead of storing the colour, lets the background
                // show through a translucent one.
                Blend(px[static_cast<size_t>(y) * tex.Width() + x], odd ? color2 : color, 1);
            }
    } else if (kind == "noise") {
        float amount;
        int64_t seed = 1;
        if (!num("amount", amount)) return false;
        if (s.contains("seed")) {
            const auto given = JsonToInt(s["seed"], 0, MAX_SEED);
            if (!given) {
                ctx.Fail(field + ".seed", IntRangeText(0, MAX_SEED));
                return false;
            }
            seed = *given;
        }
        auto& px = tex.MutablePixels();
        // The + 1 keeps seed 0 from giving a zero state, which xorshift could never leave.
        uint32_t state = static_cast<uint32_t>(seed) * 2654435761u + 1;
        for (auto& p : px) {
            // The state moves on before transparent pixels are skipped, so the value a pixel gets
            // depends on its place and the seed, not on what is painted around it.
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            if ((p & 0xFF) == 0) continue;
            // The remainder runs from 0 to 2000, which maps to -1 to 1. An amount of 0.2 gives k
            // from 0.8 to 1.2, and one k serves all three colour channels while alpha stays as it
            // was.
            const float k = 1 + amount * ((state % 2001) / 1000.0f - 1);
            auto ch = [&](int shift) {
                return static_cast<uint32_t>(std::clamp(static_cast<float>((p >> shift) & 0xFF) * k, 0.0f, 255.0f)) << shift;
            };
            p = ch(24) | ch(16) | ch(8) | (p & 0xFF);
        }
    } else {
        ctx.Fail(field + ".shape", "unknown shape \"" + kind + "\"");
        return false;
    }
    return true;
}

// Initialising this constant is what performs the registration; nothing reads its value here.
const bool pixelArtRegistered = AssetDatabase::RegisterRawType(
    "PixelArt", [](const nlohmann::json& doc, AssetLoadContext& ctx) -> std::unique_ptr<Asset> {
        return SpriteGenerator::FromPixelArt(doc, ctx);
    });
const bool recipeRegistered = AssetDatabase::RegisterRawType(
    "SpriteRecipe", [](const nlohmann::json& doc, AssetLoadContext& ctx) -> std::unique_ptr<Asset> {
        return SpriteGenerator::FromRecipe(doc, ctx);
    });

}  // namespace

std::optional<uint32_t> SpriteGenerator::ParseColor(const std::string& text) {
    if (text == "transparent") return 0u;
    if (text.size() < 2 || text[0] != '#') return std::nullopt;
    std::string hex = text.substr(1);
    // Digits are checked first because stoul would accept a sign, leading spaces or an "0x"
    // prefix, and would throw on text without digits.
    for (char c : hex)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    // "#f80" doubles to ff8800, then gains full alpha and comes out as 0xFF8800FF. Any other
    // length, such as four digits, is refused below.
    if (hex.size() == 3) hex = {hex[0], hex[0], hex[1], hex[1], hex[2], hex[2]};
    if (hex.size() == 6) hex += "ff";
    if (hex.size() != 8) return std::nullopt;
    return static_cast<uint32_t>(std::stoul(hex, nullptr, 16));
}

std::unique_ptr<Sprite> SpriteGenerator::FromPixelArt(const nlohmann::json& doc, AssetLoadContext& ctx) {
    float ppu = 100;
    Vector2 pivot{0.5f, 0.5f};
    if (!ReadSpriteFields(doc, ctx, ppu, pivot)) return nullptr;
    std::map<char, uint32_t> palette;
    auto pal = doc.find("palette");
    if (pal == doc.end() || !pal->is_object()) {
        ctx.Fail("palette", "must map single characters to colours");
        return nullptr;
    }
    for (auto& [key, value] : pal->items()) {
        // Size counts bytes, so a character outside ASCII is refused; the rows are looked up byte
        // by byte and could not match it.
        if (key.size() != 1) {
            ctx.Fail("palette." + key, "a palette key is one character");
            return nullptr;
        }
        uint32_t c;
        if (!ReadColor(value, "palette." + key, c, ctx)) return nullptr;
        palette[key[0]] = c;
    }
    auto rows = doc.find("rows");
    if (rows == doc.end() || !rows->is_array() || rows->empty()) {
        ctx.Fail("rows", "must be a non-empty list of strings");
        return nullptr;
    }
    const size_t height = rows->size();
    size_t width = 0;
    // This first pass checks every row before the texture is made; row 0 sets the width that the
    // others must have.
    for (size_t y = 0; y < height; ++y) {
        const auto& row = (*rows)[y];
        if (!row.is_string() || row.get<std::string>().empty()) {
            ctx.Fail("rows[" + std::to_string(y) + "]", "must be a non-empty string");
            return nullptr;
        }
        const size_t w = row.get<std::string>().size();
        if (y == 0) width = w;
        else if (w != width) {
            ctx.Fail("rows[" + std::to_string(y) + "]", "has " + std::to_string(w) + " pixels, row 0 has " + std::to_string(width));
            return nullptr;
        }
    }
    // Checked before the sizes are narrowed to int for the texture.
    if (width > MAX_SIDE || height > MAX_SIDE) {
        ctx.Fail("rows", "larger than " + std::to_string(MAX_SIDE) + " pixels");
        return nullptr;
    }
    auto tex = std::make_unique<Texture>(static_cast<int>(width), static_cast<int>(height));
    auto& px = tex->MutablePixels();
    for (size_t y = 0; y < height; ++y) {
        const std::string row = (*rows)[y].get<std::string>();
        for (size_t x = 0; x < width; ++x) {
            auto it = palette.find(row[x]);
            if (it == palette.end()) {
                ctx.Fail("rows[" + std::to_string(y) + "]", std::string("character '") + row[x] + "' is not in the palette");
                return nullptr;
            }
            // Row 0 of the text is the start of the pixel array, and the equal row widths checked
            // above keep this index within it.
            px[y * width + x] = it->second;
        }
    }
    auto sprite = std::make_unique<Sprite>();
    sprite->SetOwned(std::move(tex), pivot, ppu);
    return sprite;
}

std::unique_ptr<Sprite> SpriteGenerator::FromRecipe(const nlohmann::json& doc, AssetLoadContext& ctx) {
    float ppu = 100;
    Vector2 pivot{0.5f, 0.5f};
    if (!ReadSpriteFields(doc, ctx, ppu, pivot)) return nullptr;
    float w = 0, h = 0;
    if (!ReadNumber(doc, "width", w, ctx, true) || !ReadNumber(doc, "height", h, ctx, true)) return nullptr;
    // Both sides are checked together and reported under "width".
    if (w < 1 || h < 1 || w > MAX_SIDE || h > MAX_SIDE) {
        ctx.Fail("width", "width and height must be 1 to " + std::to_string(MAX_SIDE));
        return nullptr;
    }
    // Fractional sizes are cut down, so a width of 32.7 gives 32 pixels.
    auto tex = std::make_unique<Texture>(static_cast<int>(w), static_cast<int>(h));
    if (auto bg = doc.find("background"); bg != doc.end()) {
        uint32_t c;
        if (!ReadColor(*bg, "background", c, ctx)) return nullptr;
        // The background is stored, not blended, so a translucent one keeps exactly the alpha it
        // was given.
        std::fill(tex->MutablePixels().begin(), tex->MutablePixels().end(), c);
    }
    if (auto shapes = doc.find("shapes"); shapes != doc.end()) {
        if (!shapes->is_array()) {
            ctx.Fail("shapes", "must be a list");
            return nullptr;
        }
        // List order is paint order: later shapes cover earlier ones, and noise changes only what
        // was painted before it. The first bad shape abandons the sprite, and the half-painted
        // texture is freed with tex.
        for (size_t i = 0; i < shapes->size(); ++i)
            if (!PaintShape(*tex, (*shapes)[i], "shapes[" + std::to_string(i) + "]", ctx)) return nullptr;
    }
    auto sprite = std::make_unique<Sprite>();
    sprite->SetOwned(std::move(tex), pivot, ppu);
    return sprite;
}

}  // namespace engine
