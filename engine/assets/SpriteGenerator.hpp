#pragma once
// Sprites made from text sources when content loads; each file gives a sprite that
// owns its texture ("file.json#texture" names the texture).
//
// A pixel-art grid: one character per pixel, each mapped to a colour by the palette.
//   {"type": "PixelArt", "pixelsPerUnit": 16, "pivot": [0.5, 0],
//    "palette": {".": "transparent", "k": "#202020", "r": "#d03030ff"},
//    "rows": ["..kk..", ".krrk.", ...]}
//
// A drawing recipe: shapes painted in order over a background, edges smoothed.
//   {"type": "SpriteRecipe", "width": 32, "height": 32, "pixelsPerUnit": 100,
//    "pivot": [0.5, 0.5], "background": "transparent",
//    "shapes": [{"shape": "circle", "x": 16, "y": 16, "radius": 12, "color": "#40a0ff"},
//               {"shape": "rect", "x": 0, "y": 0, "width": 4, "height": 4, "color": "#fff"}]}
// Shapes: rect (x, y, width, height), circle (x, y, radius), ellipse (x, y, rx, ry),
// ring (x, y, radius, thickness), line (x0, y0, x1, y1, thickness), polygon (points
// [[x, y], ...]), checker (size, color, color2: the whole image) and noise (amount,
// seed: lightens and darkens opaque pixels). Coordinates are pixels from the top left.
//
// Either kind may be a sheet of frames, each a sprite of its own ("file.json#name"):
//   "frameSize": [16, 16]                    a grid, frames "0", "1", ... in reading order
//   "frames": {"idle": [0, 0, 16, 16], ...}  named rectangles [x, y, width, height]
// Generated sprites (each frame of a sheet) are packed onto the shared atlas pages.
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Asset.hpp"
#include "engine/core/Math.hpp"

namespace engine {

class Sprite;

class SpriteGenerator {
public:
    static std::unique_ptr<Sprite> FromPixelArt(const nlohmann::json& doc, AssetLoadContext& ctx);
    static std::unique_ptr<Sprite> FromRecipe(const nlohmann::json& doc, AssetLoadContext& ctx);

    // "#RGB", "#RRGGBB", "#RRGGBBAA" or "transparent"; as 0xRRGGBBAA.
    static std::optional<uint32_t> ParseColor(const std::string& text);
};

}  // namespace engine
