#pragma once
// Pages that many small sprites share, so that a frame full of them draws from one
// texture. A packed rectangle keeps a one-pixel border copied from its own edge, so
// that filtering at the edge never reaches a neighbour on the page. Pages are never freed while
// the process runs: sprites keep pointers to them.
//
// Each page keeps a small block of opaque white in its bottom right corner (its white
// point), so that plain colours drawn among packed sprites can come from the same page.
#include <memory>
#include <optional>
#include <vector>

#include "engine/render/Texture.hpp"

namespace engine {

struct RectInt;

struct AtlasPlacement {
    Texture* page = nullptr;
    int x = 0, y = 0;  // the copied rectangle's top left on the page
};

class SpriteAtlas {
public:
    static constexpr int PAGE_SIDE = 1024;
    // Larger pictures keep their own texture (a page would be mostly theirs).
    static constexpr int MAX_PACKED_SIDE = 256;
    // The side of the white block; nothing is packed over it.
    static constexpr int WHITE_SIDE = 4;

    // Copies a rectangle of a texture onto a page; none when it is too large. The
    // border comes from the texture's pixels around the rectangle inside `within` (a
    // trimmed sprite's transparent neighbours), its own edge beyond.
    static std::optional<AtlasPlacement> Pack(const Texture& source, const RectInt& rect, const RectInt& within);
    static std::vector<const Texture*> Pages();

private:
    struct Page {
        std::unique_ptr<Texture> texture;
        int penX = 0, penY = 0, shelfHeight = 0;
    };
    static std::vector<Page>& State();
};

}  // namespace engine
