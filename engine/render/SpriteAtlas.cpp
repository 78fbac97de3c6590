/*
 * Copies small rectangles onto shared pages, filling each page in rows from the top left. Pack
 * tries only the last page, closing its shelf when the rectangle does not fit there, and otherwise
 * adds a page. Each cell is the rectangle plus its border, and the page's pen moves past the whole
 * cell.
 */
#include "engine/render/SpriteAtlas.hpp"

#include <algorithm>
#include <string>

#include "engine/render/Sprite.hpp"

namespace engine {

std::vector<SpriteAtlas::Page>& SpriteAtlas::State() {
    // The list may move its Page entries as it grows, but the textures stay put behind their
    // pointers, so placements given out earlier remain valid.
    static std::vector<Page> pages;
    return pages;
}

std::vector<const Texture*> SpriteAtlas::Pages() {
    std::vector<const Texture*> out;
    for (const Page& p : State()) out.push_back(p.texture.get());
    return out;
}

std::optional<AtlasPlacement> SpriteAtlas::Pack(const Texture& source, const RectInt& rect, const RectInt& within) {
    if (rect.width <= 0 || rect.height <= 0 || rect.width > MAX_PACKED_SIDE || rect.height > MAX_PACKED_SIDE)
        return std::nullopt;
    if (rect.x < 0 || rect.y < 0 || rect.x + rect.width > source.Width() || rect.y + rect.height > source.Height())
        return std::nullopt;
    // The border's source: around the rectangle as far as `within` and the texture go.
    const int lx = std::max({within.x, 0, rect.x - 1}), ly = std::max({within.y, 0, rect.y - 1});
    // The last column and row the border may read, inclusive, while lx and ly are the first.
    const int hx = std::min({within.x + within.width, source.Width(), rect.x + rect.width + 1}) - 1;
    const int hy = std::min({within.y + within.height, source.Height(), rect.y + rect.height + 1}) - 1;
    const int w = rect.width + 2, h = rect.height + 2;  // with the border
    auto& pages = State();
    Page* page = nullptr;
    constexpr int WHITE_FROM = PAGE_SIDE - WHITE_SIDE;
    auto fits = [&](const Page& p) {
        // Ends are exclusive: a cell ending at 1020 on either axis misses the white block, and one
        // past 1020 on both would cover it.
        return p.penX + w <= PAGE_SIDE && p.penY + h <= PAGE_SIDE && !(p.penX + w > WHITE_FROM && p.penY + h > WHITE_FROM);
    };
    // Shelf packing: the last page's current shelf, a new shelf below it, or a new page.
    if (!pages.empty()) {
        Page& last = pages.back();
        // A 256-wide picture takes 258 pixels, so three fill a shelf to 774 and a fourth would end
        // at 1032, past 1024; it starts the next shelf at x 0.
        if (!fits(last)) {
            last.penX = 0;
            last.penY += last.shelfHeight;
            last.shelfHeight = 0;
        }
        if (fits(last)) page = &last;
    }
    if (!page) {
        pages.push_back({std::make_unique<Texture>(PAGE_SIDE, PAGE_SIDE), 0, 0, 0});
        page = &pages.back();
        Texture& t = *page->texture;
        t.SetIdentity("(sprite atlas)", "page " + std::to_string(pages.size() - 1));
        for (int y = WHITE_FROM; y < PAGE_SIDE; ++y)
            for (int x = WHITE_FROM; x < PAGE_SIDE; ++x) t.SetPixel(x, y, 0xFFFFFFFFu);
        t.SetWhitePoint(PAGE_SIDE - WHITE_SIDE * 0.5f, PAGE_SIDE - WHITE_SIDE * 0.5f);
    }
    const int ox = page->penX, oy = page->penY;
    auto& px = page->texture->MutablePixels();
    for (int y = -1; y <= rect.height; ++y) {
        // The clamp fills the border. With a rectangle starting at row 10, y = -1 reads row 9 if
        // `within` reaches that far, else row 10 again. The inner min and max keep the rectangle's
        // own rows readable even when `within` is smaller.
        const int sy = std::clamp(rect.y + y, std::min(ly, rect.y), std::max(hy, rect.y + rect.height - 1));
        for (int x = -1; x <= rect.width; ++x) {
            const int sx = std::clamp(rect.x + x, std::min(lx, rect.x), std::max(hx, rect.x + rect.width - 1));
            px[static_cast<size_t>(oy + 1 + y) * PAGE_SIDE + ox + 1 + x] = source.Pixel(sx, sy);
        }
    }
    page->penX += w;
    // The tallest cell sets where the next shelf starts.
    page->shelfHeight = std::max(page->shelfHeight, h);
    return AtlasPlacement{page->texture.get(), ox + 1, oy + 1};
}

}  // namespace engine
