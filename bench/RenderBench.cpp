// Draw cost of a busy battle frame: 2,000 sorted sprites, 200 damage numbers and a
// full HUD at 1280x720, against a bare SDL loop that copies the same textures to the
// same target. Two targets: an off-screen surface (SDL's software renderer), and a
// window (SDL's GL renderer; present included, vsync off), skipped without a display.
// Engine and bare frames alternate pair by pair. Prints ms per frame, the ratio, and
// draw calls and texture switches per frame; the last off-screen frame goes to a PNG
// next to the benchmark in the build directory.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Screen.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Graphics.hpp"
#include "engine/render/RenderDevice.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/WorldText.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/render/Font.hpp"
#include "engine/render/GlyphAtlas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/TextLabel.hpp"
#include "engine/render/TextLayout.hpp"

using namespace engine;

namespace {
// The HUD rectangles, the bare loop's projection and the render targets are all laid out in these
// pixels.
constexpr int WIDTH = 1280, HEIGHT = 720;
constexpr int SPRITES = 2000, NUMBERS = 200;
// The first 20 pairs run in full but are left out of the figures; the means divide by FRAMES
// alone.
constexpr int WARMUP = 20, FRAMES = 300;
// Half the view's height in world units. 720 / (2 * 3.375) gives 106.67 pixels a unit, so 1280
// pixels span 12 units: this is why the scene is scattered over x from -6 to 6.
constexpr float ORTHO = 3.375f;

// A sprite shared by both loops: `step` moves `pos` and writes it to the transform, the bare loop
// reads `pos` directly but takes the rotation from the transform. `sprite` indexes the list of
// loaded sprites, and `rotation` is a speed in degrees per second.
struct Mover {
    Transform* t;
    Vector2 pos, vel;
    int sprite;
    float rotation;
};

// One HUD element, as the bare loop draws it: a sprite or plain rectangle, maybe text.
struct HudItem {
    // In pixels from the top left corner, y downwards, as SDL takes it; the engine's copy of the
    // item negates y.
    SDL_FRect rect;
    int sprite;  // -1: plain
    // Decides how the item is drawn: with a text, both loops draw only the glyphs and ignore
    // `sprite`; empty, they draw one picture.
    std::string text;
    int fontSize;
};

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Builds the one list from which both the engine's canvas and the bare loop's runs are made, so
// the two draw the same elements. It holds 43 items: 10 at the top, 6 slots of 3, 4 buttons of 3
// and 3 for the boss bar. Later items lie over earlier ones, so a background must come before its
// fill and its text.
std::vector<HudItem> HudLayout() {
    std::vector<HudItem> hud;
    hud.push_back({{0, 0, WIDTH, 16}, -1, "", 0});                 // exp bar background
    hud.push_back({{0, 0, WIDTH * 0.4f, 16}, -1, "", 0});          // exp fill
    hud.push_back({{20, 24, 240, 24}, 4, "", 0});                  // health frame
    hud.push_back({{24, 28, 160, 16}, -1, "", 0});                 // health fill
    hud.push_back({{WIDTH / 2.0f - 60, 24, 120, 40}, -1, "07:42", 32});
    hud.push_back({{WIDTH - 220, 24, 200, 32}, -1, "lv 12", 26});
    hud.push_back({{WIDTH - 220, 60, 32, 32}, 2, "", 0});
    hud.push_back({{WIDTH - 180, 60, 160, 32}, -1, "1,284", 26});
    hud.push_back({{WIDTH - 220, 96, 32, 32}, 3, "", 0});
    hud.push_back({{WIDTH - 180, 96, 160, 32}, -1, "312", 26});
    for (int i = 0; i < 6; ++i) {
        hud.push_back({{20.0f + i * 72, 60, 64, 64}, 4, "", 0});
        // The picture sits 4 pixels inside its 64 pixel frame on each side, and i % 4 keeps to
        // sprites 0 to 3, since 4 is the frame itself.
        hud.push_back({{24.0f + i * 72, 64, 56, 56}, i % 4, "", 0});
        hud.push_back({{20.0f + i * 72, 126, 64, 20}, -1, "lv. " + std::to_string(i + 1), 16});
    }
    for (int i = 0; i < 4; ++i) {
        hud.push_back({{WIDTH / 2.0f - 150 + i * 76, HEIGHT - 84.0f, 68, 68}, 4, "", 0});
        hud.push_back({{WIDTH / 2.0f - 140 + i * 76, HEIGHT - 74.0f, 48, 48}, i, "", 0});
        hud.push_back({{WIDTH / 2.0f - 100 + i * 76, HEIGHT - 40.0f, 20, 20}, -1, std::to_string(i + 1), 18});
    }
    hud.push_back({{WIDTH / 2.0f - 300, HEIGHT - 130.0f, 600, 20}, -1, "", 0});  // boss bar
    hud.push_back({{WIDTH / 2.0f - 300, HEIGHT - 130.0f, 420, 20}, -1, "", 0});
    hud.push_back({{WIDTH / 2.0f - 40, HEIGHT - 134.0f, 80, 24}, -1, "14,200", 20});
    return hud;
}

// A text as the bare loop draws it: glyph quads of one atlas.
struct TextRun {
    // Null for an item without text, whose `quads` are then empty too.
    GlyphAtlas* atlas;
    std::vector<GlyphQuad> quads;
};

// Counted by hand in BareScene::Draw, one call per copy, because the bare loop does not go through
// the engine's own counters.
struct BareStats {
    int drawCalls = 0;
    int textureSwitches = 0;
};

// The bare loop's SDL textures on one renderer: the sprites' and the glyph atlases'.
struct BareTextures {
    // Only declared here, as it reads members of BareScene, which is defined further down and
    // itself takes a BareTextures to draw.
    BareTextures(SDL_Renderer* sdl, const struct BareScene& scene);
    // There is no destructor, so the owner must call this while the renderer still lives: SDL
    // frees a renderer's textures along with it, and destroying them afterwards would touch freed
    // memory. The lists are emptied, so a second call does nothing.
    void Release() {
        for (SDL_Texture* t : sprites) SDL_DestroyTexture(t);
        for (auto& [atlas, t] : atlases) SDL_DestroyTexture(t);
        sprites.clear();
        atlases.clear();
    }
    // A linear search, enough for the few atlases in use. Null means the atlas has no texture yet,
    // which the constructor uses to copy each atlas once however many runs share it.
    SDL_Texture* Of(const GlyphAtlas* a) const {
        for (auto& [atlas, t] : atlases)
            if (atlas == a) return t;
        return nullptr;
    }
    std::vector<SDL_Texture*> sprites;
    std::vector<std::pair<const GlyphAtlas*, SDL_Texture*>> atlases;
};

// Takes the pixels as they are at this moment, so glyph atlases must have their texts laid out
// before they are copied. The row length is 4 bytes a pixel, matching the 32-bit format, and
// blending is set so that transparent parts leave the background visible. The caller owns the
// result.
SDL_Texture* Copy(SDL_Renderer* sdl, const Texture& t) {
    SDL_Texture* tex = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC, t.Width(), t.Height());
    SDL_UpdateTexture(tex, nullptr, t.Pixels().data(), t.Width() * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    return tex;
}

// The same frame with SDL alone: one copy per sprite and per glyph, no sorting.
struct BareScene {
    // All members are references to vectors in main, which must outlive this object. `numberRuns`
    // runs parallel to `numbers` and `hudRuns` to `hud`, index by index.
    const std::vector<Sprite*>& sprites;
    const std::vector<Mover>& movers;
    const std::vector<Transform*>& numbers;
    const std::vector<HudItem>& hud;
    const std::vector<TextRun>& numberRuns;
    const std::vector<TextRun>& hudRuns;

    // Draws back to front by hand: monsters in list order, then damage numbers, then the HUD. The
    // caller must flush or present, since SDL may only have queued the copies when this returns.
    BareStats Draw(SDL_Renderer* sdl, const BareTextures& tex) const {
        BareStats stats;
        SDL_Texture* last = nullptr;
        auto copied = [&](SDL_Texture* t) {
            ++stats.drawCalls;
            // `last` starts as null, so the first texture of a frame counts as a switch. Copies of
            // textures A, A, B, A make 4 calls and 3 switches.
            if (t != last) ++stats.textureSwitches;
            last = t;
        };
        SDL_SetRenderDrawColor(sdl, 25, 25, 30, 255);
        SDL_RenderClear(sdl);
        const float ppu = HEIGHT / (2 * ORTHO);
        // World to pixels with the camera at the origin; y is turned over because the world's
        // points up and SDL's down. (0, 0) lands on (640, 360), and (6, 3.375) on the top right
        // corner (1280, 0).
        auto toPx = [&](Vector2 w) { return Vector2{w.x * ppu + WIDTH / 2.0f, HEIGHT / 2.0f - w.y * ppu}; };
        auto drawRun = [&](const TextRun& run, float x, float y, float scale) {
            SDL_Texture* t = tex.Of(run.atlas);
            for (const GlyphQuad& q : run.quads) {
                // The source is cut from the atlas in its own pixels, unscaled; only the
                // destination is scaled.
                const SDL_Rect src{q.srcX, q.srcY, static_cast<int>(q.width), static_cast<int>(q.height)};
                const SDL_FRect dst{x + q.x * scale, y + q.y * scale, q.width * scale, q.height * scale};
                SDL_RenderCopyF(sdl, t, &src, &dst);
                copied(t);
            }
        };
        for (size_t i = 0; i < movers.size(); ++i) {
            const Mover& m = movers[i];
            Sprite* s = sprites[static_cast<size_t>(m.sprite)];
            // Screen pixels per sprite pixel: a sprite of 100 pixels a unit is enlarged by 106.67
            // / 100, about 1.07.
            const float k = ppu / s->PixelsPerUnit();
            const float w = s->Rect().width * k, h = s->Rect().height * k;
            const Vector2 p = toPx(m.pos);
            // The pivot is a fraction measured from the sprite's bottom, SDL's rectangle starts at
            // the top, hence 1 - y. With a pivot of (0.5, 0) and a height of 64, the top edge lies
            // 64 pixels above the position and the feet stand on it.
            const SDL_FRect dst{p.x - w * s->Pivot().x, p.y - h * (1 - s->Pivot().y), w, h};
            // The same pivot relative to the rectangle's corner, so that the sprite turns about
            // its pivot and not its middle.
            const SDL_FPoint c{w * s->Pivot().x, h * (1 - s->Pivot().y)};
            SDL_Texture* t = tex.sprites[static_cast<size_t>(m.sprite)];
            // SDL turns clockwise for positive degrees, so the engine's angle is negated. Every
            // second sprite is mirrored, by the same test on the index as in the engine's scene.
            SDL_RenderCopyExF(sdl, t, nullptr, &dst, -m.t->LocalRotation(), &c,
                              i % 2 == 0 ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
            copied(t);
        }
        for (size_t i = 0; i < numbers.size(); ++i) {
            const Vector2 p = toPx(numbers[i]->Position().XY());
            drawRun(numberRuns[i], p.x - 20, p.y - 16, ppu / 100);
        }
        for (size_t i = 0; i < hud.size(); ++i) {
            const HudItem& h = hud[i];
            if (h.text.empty()) {
                // A plain rectangle is drawn as a copy of sprite 3, so it costs one textured copy
                // like the other elements; its colour differs from the engine's picture, which
                // does not matter for the timing.
                SDL_Texture* t = tex.sprites[static_cast<size_t>(h.sprite >= 0 ? h.sprite : 3)];
                SDL_RenderCopyF(sdl, t, nullptr, &h.rect);
                copied(t);
            } else {
                drawRun(hudRuns[i], h.rect.x, h.rect.y, 1);
            }
        }
        return stats;
    }
};

// `scene.sprites` is copied in order, so a sprite's index is also its texture's index. Null
// atlases, from HUD items without text, are skipped.
BareTextures::BareTextures(SDL_Renderer* sdl, const BareScene& scene) {
    for (Sprite* s : scene.sprites) sprites.push_back(Copy(sdl, *s->GetTexture()));
    for (const auto* runs : {&scene.numberRuns, &scene.hudRuns})
        for (const TextRun& run : *runs)
            if (run.atlas && !Of(run.atlas)) atlases.push_back({run.atlas, Copy(sdl, run.atlas->AtlasTexture())});
}

struct Result {
    double engineMs = 0, bareMs = 0;              // mean
    double engineMedian = 0, bareMedian = 0;      // median: what a frame costs when the machine leaves it alone
    // Means per frame. RunPairs first sums into these and the two mean times, then divides.
    double engineCalls = 0, engineSwitches = 0, bareCalls = 0, bareSwitches = 0;
};

// Engine and bare frames interleaved pair by pair (which goes first alternates), on
// the same scene state, so that machine noise lands on both alike.
template <class Step, class Engine, class EngineStats, class Bare>
Result RunPairs(Step&& step, Engine&& engineFrame, EngineStats&& engineStats, Bare&& bareFrame) {
    using Clock = std::chrono::steady_clock;
    // The scene moves once per pair, before either loop draws. Drawing time alone is measured: the
    // step, the counters and the bookkeeping lie outside both clocks. `engineStats` is read after
    // both frames have run, so it must still describe the engine's last frame even when the bare
    // one came second.
    Result r;
    std::vector<double> engineTimes, bareTimes;
    for (int i = 0; i < WARMUP + FRAMES; ++i) {
        step(1.0f / 60);
        const bool measured = i >= WARMUP;
        Clock::duration e{}, b{};
        BareStats bs;
        auto runEngine = [&] {
            const auto t0 = Clock::now();
            engineFrame();
            e = Clock::now() - t0;
        };
        auto runBare = [&] {
            const auto t0 = Clock::now();
            bs = bareFrame();
            b = Clock::now() - t0;
        };
        // Going second may profit from warm caches or pay for the other's leftover work; over 300
        // measured pairs each loop goes first 150 times.
        if (i % 2 == 0) {
            runEngine();
            runBare();
        } else {
            runBare();
            runEngine();
        }
        if (!measured) continue;
        r.engineMs += Ms(e);
        r.bareMs += Ms(b);
        engineTimes.push_back(Ms(e));
        bareTimes.push_back(Ms(b));
        r.engineCalls += engineStats().drawCalls;
        r.engineSwitches += engineStats().textureSwitches;
        r.bareCalls += bs.drawCalls;
        r.bareSwitches += bs.textureSwitches;
    }
    // The medians are not in this list, as they are taken from single samples and need no
    // division.
    for (double* v : {&r.engineMs, &r.bareMs, &r.engineCalls, &r.engineSwitches, &r.bareCalls, &r.bareSwitches}) *v /= FRAMES;
    // Puts only the middle element in its place, which is cheaper than a full sort but leaves the
    // vector reordered. With 300 samples it takes index 150, the upper of the two middle ones. An
    // empty vector would be read out of bounds, so FRAMES must stay above zero.
    auto median = [](std::vector<double>& v) {
        std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    r.engineMedian = median(engineTimes);
    r.bareMedian = median(bareTimes);
    return r;
}

// Compares medians, so a few disturbed frames hardly move the ratio: 3 ms against 2 ms prints
// 1.50x. A `maxRatio` of 0 means there is no target to print; the target is shown for the reader
// and does not affect the exit code.
void Report(const char* title, const Result& r, double maxRatio) {
    std::printf("%s, %d frame pairs:\n", title, FRAMES);
    std::printf("  engine:    %7.3f ms per frame (median; mean %.3f), %6.1f draw calls, %6.1f texture switches\n",
                r.engineMedian, r.engineMs, r.engineCalls, r.engineSwitches);
    std::printf("  bare SDL:  %7.3f ms per frame (median; mean %.3f), %6.1f draw calls, %6.1f texture switches\n",
                r.bareMedian, r.bareMs, r.bareCalls, r.bareSwitches);
    const double ratio = r.engineMedian / r.bareMedian;
    if (maxRatio > 0) std::printf("  ratio:     %.2fx (target at most %.1fx)\n", ratio, maxRatio);
    else std::printf("  ratio:     %.2fx\n", ratio);
}

// Benchmark output goes next to the benchmark, in the build directory.
std::string OutputDir() {
    // Stays empty when SDL cannot tell the path, and the file then goes to the working directory.
    // Otherwise SDL's path ends in a separator, so a file name can be appended directly; the
    // string is SDL's allocation and is released with SDL_free.
    std::string dir;
    if (char* base = SDL_GetBasePath()) {
        dir = base;
        SDL_free(base);
    }
    return dir;
}

// A shown window on a real display (Xvfb counts); none, with the reason, without one.
SDL_Window* OpenBenchWindow(std::string& why) {
    // Checked before SDL starts, as SDL might otherwise settle for a driver that shows nothing.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        why = "no display; run under Xvfb, e.g. DISPLAY=:99";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = std::string("no display: ") + SDL_GetError();
        return nullptr;
    }
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // These drivers do open windows, but no display is behind them, so their figures would not
    // stand for what a player gets.
    if (driver == "offscreen" || driver == "dummy") {
        why = "no display (video driver " + driver + ")";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // On success the video subsystem stays up and the caller must shut it down after destroying
    // the window; each failure path has already done so where it was started.
    SDL_Window* w = SDL_CreateWindow("render bench", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, WIDTH, HEIGHT, SDL_WINDOW_SHOWN);
    if (!w) {
        why = std::string("cannot open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    return w;
}
}  // namespace

int main() {
    Log::SetConsoleEnabled(false);
    ApplicationOptions options;
    Application::Configure(options);
    Screen::SetSize(WIDTH, HEIGHT);

    // The order matters, since the rest of the program uses indices: monsters take 0 to 3, index 2
    // is the one that spins, 3 also serves the bare loop's plain rectangles, and 4 is the HUD's
    // frame.
    const char* paths[] = {"sprites/samples/hero.json", "sprites/samples/slime.json", "sprites/samples/gem.json",
                           "sprites/samples/spark.json", "sprites/samples/panel.json"};
    std::vector<Sprite*> sprites;
    for (const char* p : paths) {
        Sprite* s = AssetDatabase::Load<Sprite>(p);
        if (!s) {
            std::fprintf(stderr, "bench: cannot load %s\n", p);
            return 1;
        }
        sprites.push_back(s);
    }

    // A fixed seed repeats the same scene from run to run. All distributions draw from this one
    // generator, so an extra draw anywhere shifts every value after it and makes results
    // incomparable with earlier ones.
    std::mt19937 rng(42);
    std::uniform_real_distribution<float> ux(-6, 6), uy(-ORTHO, ORTHO), uv(-0.5f, 0.5f);
    std::uniform_int_distribution<int> us(0, 3), uorder(0, 3), udmg(1, 20000);

    // The engine's scene.
    auto* camGo = GameObject::Create("Camera");
    camGo->GetTransform()->SetPosition({0, 0, -10});
    camGo->AddComponent<Camera>()->SetOrthographicSize(ORTHO);
    std::vector<Mover> movers;
    std::vector<int> orders;
    for (int i = 0; i < SPRITES; ++i) {
        auto* go = GameObject::Create("Monster");
        const Vector2 p{ux(rng), uy(rng)};
        // Depth follows height: a monster at y = -3 gets z = -0.03. `step` applies the same
        // formula, so the two must change together.
        go->GetTransform()->SetPosition({p.x, p.y, 0.01f * p.y});
        auto* r = go->AddComponent<SpriteRenderer>();
        const int s = us(rng);
        r->SetSprite(sprites[static_cast<size_t>(s)]);
        r->SetSortingOrder(uorder(rng));
        r->SetFlipX(i % 2 == 0);
        orders.push_back(r->SortingOrder());
        // Velocities are up to half a unit a second on each axis; only sprite 2 turns, at 30
        // degrees a second.
        movers.push_back({go->GetTransform(), p, {uv(rng), uv(rng)}, s, s == 2 ? 30.0f : 0.0f});
    }
    std::vector<Transform*> numbers;
    std::vector<std::string> numberTexts;
    for (int i = 0; i < NUMBERS; ++i) {
        auto* go = GameObject::Create("DamageText");
        go->GetTransform()->SetPosition({ux(rng), uy(rng), 0});
        auto* t = go->AddComponent<WorldText>();
        t->SetFontSize(32);
        // Above the monsters' highest order of 3, which agrees with the bare loop drawing the
        // numbers after them.
        t->SetSortingOrder(10);
        numberTexts.push_back(std::to_string(udmg(rng)));
        t->SetText(numberTexts.back());
        numbers.push_back(go->GetTransform());
    }
    const std::vector<HudItem> hud = HudLayout();
    auto* canvasGo = GameObject::Create("HUD");
    canvasGo->AddComponent<Canvas>();
    for (const HudItem& h : hud) {
        auto* go = GameObject::Create("Item", canvasGo->GetTransform());
        auto* rt = go->AddComponent<RectTransform>();
        // Anchor and pivot both at the top left, so the layout's pixel position carries over with
        // y negated: the health frame at (20, 24) becomes (20, -24).
        rt->SetAnchors({0, 1}, {0, 1});
        rt->SetPivot({0, 1});
        rt->SetSizeDelta({h.rect.w, h.rect.h});
        rt->SetAnchoredPosition({h.rect.x, -h.rect.y});
        if (h.text.empty()) {
            auto* img = go->AddComponent<Image>();
            if (h.sprite >= 0) img->SetSprite(sprites[static_cast<size_t>(h.sprite)]);
            else img->SetColor({0.8f, 0.2f, 0.2f, 0.9f});
        } else {
            auto* l = go->AddComponent<TextLabel>();
            l->SetFontSize(static_cast<float>(h.fontSize));
            l->SetText(h.text);
        }
    }

    auto step = [&](float dt) {
        for (Mover& m : movers) {
            m.pos += m.vel * dt;
            // A mover may step just past the edge before it turns. As each call uses the same dt,
            // the next step takes it back about as far as it went out; with a varying dt it could
            // stay outside and flip on each step.
            if (m.pos.x < -6 || m.pos.x > 6) m.vel.x = -m.vel.x;
            if (m.pos.y < -ORTHO || m.pos.y > ORTHO) m.vel.y = -m.vel.y;
            m.t->SetPosition({m.pos.x, m.pos.y, 0.01f * m.pos.y});
            m.t->SetLocalRotation(m.t->LocalRotation() + m.rotation * dt);
        }
        for (Transform* t : numbers) t->SetPosition(t->Position() + Vector3{0, 0.5f * dt, 0});
    };

    // The bare loop: the same textures and glyphs copied with SDL alone.
    std::vector<TextRun> numberRuns, hudRuns;
    for (const std::string& s : numberTexts) {
        // The same size as the WorldText above, so both loops draw glyphs of equal size.
        TextRun run{Font::Default()->Atlas(32), {}};
        TextLayout::Build(*run.atlas, s, 0, TextAlignment::MiddleCenter, 0, 0, run.quads);
        numberRuns.push_back(std::move(run));
    }
    for (const HudItem& h : hud) {
        // An item without text still gets an empty run, which keeps `hudRuns` aligned with `hud`.
        TextRun run{nullptr, {}};
        if (!h.text.empty()) {
            run.atlas = Font::Default()->Atlas(h.fontSize);
            TextLayout::Build(*run.atlas, h.text, h.rect.w, TextAlignment::UpperLeft, h.rect.w, h.rect.h, run.quads);
        }
        hudRuns.push_back(std::move(run));
    }
    const BareScene bare{sprites, movers, numbers, hud, numberRuns, hudRuns};

    std::printf("render frame %dx%d: %d sprites (sorted), %d damage numbers, %zu HUD elements\n", WIDTH, HEIGHT, SPRITES,
                NUMBERS, hud.size());

    // Off screen: the software renderer into a surface, for both loops.
    {
        auto engineTarget = RenderDevice::CreateOffscreen(WIDTH, HEIGHT);
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 32, SDL_PIXELFORMAT_RGBA8888);
        SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
        if (!engineTarget || !surface || !sdl) {
            std::fprintf(stderr, "bench: cannot make the off-screen targets: %s\n", SDL_GetError());
            return 1;
        }
        // Made after the runs above, so that the atlases already hold their glyphs.
        BareTextures tex(sdl, bare);
        const Result r = RunPairs(
            step, [&] { Graphics::DrawScene(*engineTarget); }, [&] { return engineTarget->Stats(); },
            [&] {
                const BareStats s = bare.Draw(sdl, tex);
                // SDL queues its copies; without the flush the bare loop would be timed for
                // filling the queue and not for drawing.
                SDL_RenderFlush(sdl);
                return s;
            });
        Report("off-screen (software renderer)", r, 1.5);
        // The bare loop has a surface of its own, so this target still holds the engine's last
        // frame.
        Texture shot(WIDTH, HEIGHT);
        engineTarget->ReadPixels(shot);
        const std::string png = OutputDir() + "bench_render_frame.png";
        if (Graphics::WritePng(shot, png)) std::printf("  frame written to %s\n", png.c_str());
        // Textures first, then their renderer, then the surface the renderer draws into.
        tex.Release();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }

    // In a window: what players get (SDL's GL renderer), present included, vsync off.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    std::string why;
    SDL_Window* window = OpenBenchWindow(why);
    if (!window) {
        std::printf("windowed: skipped (%s)\n", why.c_str());
    } else {
        auto device = RenderDevice::CreateForWindow(window, false);
        if (!device) {
            std::printf("windowed: skipped (no renderer: %s)\n", SDL_GetError());
        } else {
            SDL_RendererInfo info{};
            SDL_GetRendererInfo(device->Sdl(), &info);
            Screen::SetSize(device->Width(), device->Height());
            // A texture belongs to the renderer that made it, so the window needs its own set.
            BareTextures tex(device->Sdl(), bare);
            // Both loops draw to the same window and each presents inside its own timing, so each
            // pays for its own swap. The movers and numbers carry on from where the off-screen run
            // left them.
            const Result r = RunPairs(
                step,
                [&] {
                    Graphics::DrawScene(*device);
                    device->Present();
                },
                [&] { return device->Stats(); },
                [&] {
                    const BareStats s = bare.Draw(device->Sdl(), tex);
                    SDL_RenderPresent(device->Sdl());
                    return s;
                });
            // `info` was zeroed, so a failed query leaves the name null and prints "?".
            const std::string title = std::string("windowed (") + (info.name ? info.name : "?") + " renderer, " +
                                      std::to_string(device->Width()) + "x" + std::to_string(device->Height()) + ")";
            Report(title.c_str(), r, 0);
            std::printf("  engine target: at most 8 ms per frame: %s\n", r.engineMedian <= 8 ? "met" : "NOT met");
            // The reverse of creation: textures, the device with its renderer, the window, then
            // the video subsystem.
            tex.Release();
            device.reset();
        }
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Comes last because the bare scene points at the engine's transforms, sprites and atlases
    // until both runs are done.
    Application::Reset();
    return 0;
}
