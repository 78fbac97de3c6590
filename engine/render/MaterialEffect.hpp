#pragma once
// What a material's render mode does to the drawing of what uses it. The engine draws
// the "Normal" mode itself; a game registers its own modes by name (MaterialModes),
// built from the general drawing calls (DrawStyle here, WorldDraw for whole quads).
#include "engine/core/Math.hpp"

namespace engine {

class Material;
struct RenderContext;

// How a sprite or a textured quad is about to be drawn, for an effect to change.
struct DrawStyle {
    Color tint = Color::White();
    // Plain white in the shape of the picture, its alpha kept.
    bool silhouette = false;
    // The share of the picture hidden from its top down, 0 to 1, in whole texels.
    float cropTop = 0;
};

// A quad renderer's rectangle in world units and its colour.
struct QuadArea {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    Color tint = Color::White();
};

class MaterialEffect {
public:
    virtual ~MaterialEffect() = default;
    // Before a sprite (or a quad's texture) is drawn; false: nothing is drawn.
    virtual bool Shape(const Material&, DrawStyle&) const { return true; }
    // Draws a quad renderer's rectangle itself (true), or leaves it to Shape and the
    // plain textured quad (false).
    virtual bool DrawQuad(RenderContext&, const Material&, const QuadArea&) const { return false; }
};

}  // namespace engine
