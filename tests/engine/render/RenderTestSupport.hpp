#pragma once
// Small scenes drawn off screen: a camera, solid-colour sprites made in code, and
// pixel reads of the rendered frame (row 0 at the top).
#include <memory>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Screen.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Graphics.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MaterialModes.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/Texture.hpp"
#include "support/EngineTest.hpp"

namespace testing_support {

constexpr uint32_t RED = 0xFF0000FFu;
constexpr uint32_t GREEN = 0x00FF00FFu;
constexpr uint32_t BLUE = 0x0000FFFFu;
constexpr uint32_t WHITE = 0xFFFFFFFFu;
constexpr uint32_t BLACK = 0x000000FFu;

// Two modes that exercise the general sprite styling: a silhouette, and a crop from
// the top by "_Crop" (above 1: the draw is dropped).
struct TestEffects {
    static constexpr const char* SILHOUETTE = "TestSilhouette";
    static constexpr const char* CROP = "TestCrop";
    struct Silhouette : engine::MaterialEffect {
        bool Shape(const engine::Material&, engine::DrawStyle& style) const override {
            style.silhouette = true;
            return true;
        }
    };
    struct Crop : engine::MaterialEffect {
        bool Shape(const engine::Material& m, engine::DrawStyle& style) const override {
            style.cropTop = m.GetFloat("_Crop");
            return style.cropTop <= 1;
        }
    };
};
inline const bool testEffectsRegistered =
    engine::MaterialModes::Register(TestEffects::SILHOUETTE, std::make_unique<TestEffects::Silhouette>()) &&
    engine::MaterialModes::Register(TestEffects::CROP, std::make_unique<TestEffects::Crop>());

class RenderTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Screen::SetSize(200, 100);
    }

    // A camera at (x, y) showing orthoSize units above and below its centre.
    engine::Camera* MakeCamera(float x = 0, float y = 0, float orthoSize = 5, engine::Color bg = engine::Color::Black()) {
        auto* go = engine::GameObject::Create("Camera");
        go->GetTransform()->SetPosition({x, y, -10});
        auto* cam = go->AddComponent<engine::Camera>();
        cam->SetOrthographicSize(orthoSize);
        cam->SetBackgroundColor(bg);
        return cam;
    }

    // A sprite of w x h pixels: the left half one colour, the right half another.
    engine::Sprite* MakeSprite(int w, int h, uint32_t left, uint32_t right, float ppu, engine::Vector2 pivot = {0.5f, 0.5f}) {
        auto tex = std::make_unique<engine::Texture>(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) tex->SetPixel(x, y, x < w / 2 ? left : right);
        auto sprite = std::make_unique<engine::Sprite>();
        sprite->SetOwned(std::move(tex), pivot, ppu);
        sprites.push_back(std::move(sprite));
        return sprites.back().get();
    }

    engine::SpriteRenderer* MakeRenderer(engine::Sprite* sprite, engine::Vector3 pos, int order = 0) {
        auto* go = engine::GameObject::Create("Sprite");
        go->GetTransform()->SetPosition(pos);
        auto* r = go->AddComponent<engine::SpriteRenderer>();
        r->SetSprite(sprite);
        r->SetSortingOrder(order);
        return r;
    }

    std::unique_ptr<engine::Texture> Render() {
        auto image = engine::Graphics::RenderFrame();
        EXPECT_TRUE(image);
        return image;
    }

    static uint32_t At(const engine::Texture& image, int x, int y) { return image.Pixel(x, y); }
    static int Channel(uint32_t px, int index) { return static_cast<int>((px >> (24 - 8 * index)) & 0xFF); }

    std::vector<std::unique_ptr<engine::Sprite>> sprites;
};

}  // namespace testing_support
