// Draw cost of a busy battle frame: 2,000 sorted sprites, 200 damage numbers and a
// full HUD drawn to a 1280x720 off-screen target, against a bare SDL loop that copies
// the same textures to the same kind of target. Prints ms per frame and the ratio.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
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
constexpr int WIDTH = 1280, HEIGHT = 720;
constexpr int SPRITES = 2000, NUMBERS = 200;
constexpr int WARMUP = 20, FRAMES = 300;
constexpr float ORTHO = 3.375f;

struct Mover {
    Transform* t;
    Vector2 pos, vel;
    int sprite;
    float rotation;
};

// One HUD element, as the bare loop draws it: a sprite or plain rectangle, maybe text.
struct HudItem {
    SDL_FRect rect;
    int sprite;  // -1: plain
    std::string text;
    int fontSize;
};

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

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
}  // namespace

int main() {
    Log::SetConsoleEnabled(false);
    ApplicationOptions options;
    Application::Configure(options);
    Screen::SetSize(WIDTH, HEIGHT);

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
        go->GetTransform()->SetPosition({p.x, p.y, 0.01f * p.y});
        auto* r = go->AddComponent<SpriteRenderer>();
        const int s = us(rng);
        r->SetSprite(sprites[static_cast<size_t>(s)]);
        r->SetSortingOrder(uorder(rng));
        r->SetFlipX(i % 2 == 0);
        orders.push_back(r->SortingOrder());
        movers.push_back({go->GetTransform(), p, {uv(rng), uv(rng)}, s, s == 2 ? 30.0f : 0.0f});
    }
    std::vector<Transform*> numbers;
    std::vector<std::string> numberTexts;
    for (int i = 0; i < NUMBERS; ++i) {
        auto* go = GameObject::Create("DamageText");
        go->GetTransform()->SetPosition({ux(rng), uy(rng), 0});
        auto* t = go->AddComponent<WorldText>();
        t->SetFontSize(32);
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
            if (m.pos.x < -6 || m.pos.x > 6) m.vel.x = -m.vel.x;
            if (m.pos.y < -ORTHO || m.pos.y > ORTHO) m.vel.y = -m.vel.y;
            m.t->SetPosition({m.pos.x, m.pos.y, 0.01f * m.pos.y});
            m.t->SetLocalRotation(m.t->LocalRotation() + m.rotation * dt);
        }
        for (Transform* t : numbers) t->SetPosition(t->Position() + Vector3{0, 0.5f * dt, 0});
    };

    auto engineTarget = RenderDevice::CreateOffscreen(WIDTH, HEIGHT);
    for (int i = 0; i < WARMUP; ++i) {
        step(1.0f / 60);
        Graphics::DrawScene(*engineTarget);
    }
    const auto e0 = std::chrono::steady_clock::now();
    for (int i = 0; i < FRAMES; ++i) {
        step(1.0f / 60);
        Graphics::DrawScene(*engineTarget);
    }
    const double engineMs = Ms(std::chrono::steady_clock::now() - e0) / FRAMES;
    {
        Texture shot(WIDTH, HEIGHT);
        engineTarget->ReadPixels(shot);
        Graphics::WritePng(shot, "bench_render_frame.png");
    }

    // The bare loop: the same textures and glyphs copied with SDL alone.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 32, SDL_PIXELFORMAT_RGBA8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    std::vector<SDL_Texture*> textures;
    for (Sprite* s : sprites) {
        const Texture& t = *s->GetTexture();
        SDL_Texture* tex = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC, t.Width(), t.Height());
        SDL_UpdateTexture(tex, nullptr, t.Pixels().data(), t.Width() * 4);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        textures.push_back(tex);
    }
    struct TextRun {
        GlyphAtlas* atlas;
        SDL_Texture* tex;
        std::vector<GlyphQuad> quads;
    };
    std::vector<std::pair<int, SDL_Texture*>> atlasTextures;
    auto atlasTexture = [&](GlyphAtlas* a) {
        for (auto& [size, tex] : atlasTextures)
            if (size == a->PixelSize()) return tex;
        const Texture& t = a->AtlasTexture();
        SDL_Texture* tex = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC, t.Width(), t.Height());
        SDL_UpdateTexture(tex, nullptr, t.Pixels().data(), t.Width() * 4);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        atlasTextures.push_back({a->PixelSize(), tex});
        return tex;
    };
    std::vector<TextRun> numberRuns, hudRuns;
    for (const std::string& s : numberTexts) {
        TextRun run{Font::Default()->Atlas(32), nullptr, {}};
        TextLayout::Build(*run.atlas, s, 0, TextAlignment::MiddleCenter, 0, 0, run.quads);
        run.tex = atlasTexture(run.atlas);
        numberRuns.push_back(std::move(run));
    }
    for (const HudItem& h : hud) {
        TextRun run{nullptr, nullptr, {}};
        if (!h.text.empty()) {
            run.atlas = Font::Default()->Atlas(h.fontSize);
            TextLayout::Build(*run.atlas, h.text, h.rect.w, TextAlignment::UpperLeft, h.rect.w, h.rect.h, run.quads);
            run.tex = atlasTexture(run.atlas);
        }
        hudRuns.push_back(std::move(run));
    }
    const float ppu = HEIGHT / (2 * ORTHO);
    auto toPx = [&](Vector2 w) { return Vector2{w.x * ppu + WIDTH / 2.0f, HEIGHT / 2.0f - w.y * ppu}; };
    auto drawRun = [&](const TextRun& run, float x, float y, float scale) {
        for (const GlyphQuad& q : run.quads) {
            const SDL_Rect src{q.srcX, q.srcY, static_cast<int>(q.width), static_cast<int>(q.height)};
            const SDL_FRect dst{x + q.x * scale, y + q.y * scale, q.width * scale, q.height * scale};
            SDL_RenderCopyF(sdl, run.tex, &src, &dst);
        }
    };
    auto bareFrame = [&] {
        SDL_SetRenderDrawColor(sdl, 25, 25, 30, 255);
        SDL_RenderClear(sdl);
        for (size_t i = 0; i < movers.size(); ++i) {
            const Mover& m = movers[i];
            Sprite* s = sprites[static_cast<size_t>(m.sprite)];
            const float k = ppu / s->PixelsPerUnit();
            const float w = s->Rect().width * k, h = s->Rect().height * k;
            const Vector2 p = toPx(m.pos);
            const SDL_FRect dst{p.x - w * s->Pivot().x, p.y - h * (1 - s->Pivot().y), w, h};
            const SDL_FPoint c{w * s->Pivot().x, h * (1 - s->Pivot().y)};
            SDL_RenderCopyExF(sdl, textures[static_cast<size_t>(m.sprite)], nullptr, &dst, -m.t->LocalRotation(), &c,
                              i % 2 == 0 ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
        }
        for (size_t i = 0; i < numbers.size(); ++i) {
            const Vector2 p = toPx(numbers[i]->Position().XY());
            drawRun(numberRuns[i], p.x - 20, p.y - 16, ppu / 100);
        }
        for (size_t i = 0; i < hud.size(); ++i) {
            const HudItem& h = hud[i];
            if (h.text.empty()) SDL_RenderCopyF(sdl, h.sprite >= 0 ? textures[static_cast<size_t>(h.sprite)] : textures[3], nullptr, &h.rect);
            else drawRun(hudRuns[i], h.rect.x, h.rect.y, 1);
        }
        SDL_RenderFlush(sdl);
    };
    for (int i = 0; i < WARMUP; ++i) {
        step(1.0f / 60);
        bareFrame();
    }
    const auto b0 = std::chrono::steady_clock::now();
    for (int i = 0; i < FRAMES; ++i) {
        step(1.0f / 60);
        bareFrame();
    }
    const double bareMs = Ms(std::chrono::steady_clock::now() - b0) / FRAMES;

    std::printf("render frame 1280x720: %d sprites (sorted), %d damage numbers, %zu HUD elements\n", SPRITES, NUMBERS, hud.size());
    std::printf("  engine:    %.3f ms per frame\n", engineMs);
    std::printf("  bare SDL:  %.3f ms per frame\n", bareMs);
    std::printf("  ratio:     %.2fx (target at most 1.5x)\n", engineMs / bareMs);

    for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
    for (auto& [size, t] : atlasTextures) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
    engineTarget.reset();
    Application::Reset();
    return 0;
}
