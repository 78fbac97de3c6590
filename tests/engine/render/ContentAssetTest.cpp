/*
 * Loads sprites, materials, fonts and templates from JSON content and checks the objects they
 * become, or the logged error when a file is wrong. Tests use either the project's content folder
 * or a scratch folder that Scratch fills with files written on the spot. The asset database is
 * shared by the whole process, so TearDown has to clear it and restore its root before the next
 * test. Faulty files give a null asset and a log line that names the file and the field.
 */
#include <filesystem>
#include <fstream>

#include "engine/assets/AssetDatabase.hpp"
#include "engine/assets/SpriteGenerator.hpp"
#include "engine/core/Template.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/RenderTestSupport.hpp"
#include "engine/render/Font.hpp"

using namespace engine;
using namespace testing_support;

class ContentAssetTest : public RenderTest {
protected:
    // Clears the cache before the root goes back, so that no asset loaded from the scratch folder
    // is served to a later test under the same path.
    void TearDown() override {
        AssetDatabase::Clear();
        AssetDatabase::SetContentRoot(NOCTHAR_CONTENT_DIR);
        // Only tests that called Scratch have a folder to remove.
        if (!scratch.empty()) std::filesystem::remove_all(scratch);
        RenderTest::TearDown();
    }
    // A content folder of its own with one file.
    void Scratch(const std::string& name, const std::string& text) {
        // The first call makes the folder and points the database at it; later calls just add
        // files. From then on paths are looked up there, so a test must load the project's own
        // assets before calling this.
        if (scratch.empty()) {
            // The process id keeps test processes that run side by side out of each other's
            // folder.
            scratch = std::filesystem::temp_directory_path() / ("nocthar-content-" + std::to_string(::getpid()));
            std::filesystem::create_directories(scratch);
            AssetDatabase::Clear();
            AssetDatabase::SetContentRoot(scratch.string());
        }
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the next load.
        std::ofstream(scratch / name) << text;
    }
    // A logged line containing the text.
    bool Logged(const std::string& part) const {
        for (const auto& e : log.Entries())
            if (e.text.find(part) != std::string::npos) return true;
        return false;
    }
    // Empty until Scratch is first called, which both Scratch and TearDown use as the sign that no
    // folder exists.
    std::filesystem::path scratch;
};

TEST_F(ContentAssetTest, PixelArtGridBecomesASpriteWithItsPaletteColours) {
    Sprite* hero = AssetDatabase::Load<Sprite>("sprites/samples/hero.json");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->Rect().width, 14);
    EXPECT_EQ(hero->Rect().height, 14);
    EXPECT_FLOAT_EQ(hero->PixelsPerUnit(), 32);
    EXPECT_FLOAT_EQ(hero->Pivot().y, 0);
    const Texture* tex = hero->GetTexture();
    // Pixel values are packed as red, green, blue, alpha from the highest byte down, and row 0 is
    // the top row of the grid.
    EXPECT_EQ(tex->Pixel(0, 0), 0u);            // '.' transparent
    EXPECT_EQ(tex->Pixel(4, 0), 0x6b3b1fffu);   // 'h'
    EXPECT_EQ(tex->Pixel(3, 13), 0x1b1b24ffu);  // 'k'
    // The "#texture" suffix reaches the texture behind a sprite, and it must be the same object,
    // not a second copy.
    EXPECT_EQ(AssetDatabase::Load<Texture>("sprites/samples/hero.json#texture"), tex);
}

TEST_F(ContentAssetTest, RecipeShapesArePaintedInOrder) {
    Sprite* gem = AssetDatabase::Load<Sprite>("sprites/samples/gem.json");
    ASSERT_NE(gem, nullptr);
    const Texture* t = gem->GetTexture();
    EXPECT_EQ(t->Pixel(8, 12), 0xFFFFFFFFu);  // inside the diamond
    EXPECT_EQ(t->Pixel(1, 1), 0u);            // outside it
    // The lowest byte is alpha, so a value strictly between 0 and 255 means partial cover.
    EXPECT_GT(t->Pixel(1, 8) & 0xFF, 0u);     // a smoothed edge is partly covered
    EXPECT_LT(t->Pixel(1, 8) & 0xFF, 255u);

    // The second rectangle starts at column 1 and is 2 wide. Column 0 stays red, column 1 is blue
    // over red, column 2 is blue over the background, and column 3 is bare background.
    Scratch("r.json", R"({"type": "SpriteRecipe", "width": 4, "height": 2, "background": "#000000",
        "shapes": [{"shape": "rect", "x": 0, "y": 0, "width": 2, "height": 2, "color": "#ff0000"},
                   {"shape": "rect", "x": 1, "y": 0, "width": 2, "height": 2, "color": "#0000ff80"}]})");
    Sprite* s = AssetDatabase::Load<Sprite>("r.json");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetTexture()->Pixel(0, 0), 0xFF0000FFu);
    // Alpha 0x80 is 128 of 255, so blue becomes 128 (0x80) and red keeps 255 - 128 = 127 (0x7F).
    // Painted in the other order, this pixel would be plain red.
    EXPECT_EQ(s->GetTexture()->Pixel(1, 0), 0x7F0080FFu);  // half blue over red
    EXPECT_EQ(s->GetTexture()->Pixel(2, 1), 0x000080FFu);  // half blue over black
    EXPECT_EQ(s->GetTexture()->Pixel(3, 1), 0x000000FFu);
}

TEST_F(ContentAssetTest, SpriteSheetsCutFramesByGridOrByName) {
    // Four 2x2 frames of one colour each, in reading order.
    Scratch("walk.json", R"({"type": "PixelArt", "pixelsPerUnit": 2, "pivot": [0.5, 0], "frameSize": [2, 2],
        "palette": {"r": "#ff0000", "g": "#00ff00", "b": "#0000ff", "w": "#ffffff"},
        "rows": ["rrgg", "rrgg", "bbww", "bbww"]})");
    Sprite* sheet = AssetDatabase::Load<Sprite>("walk.json");
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->FrameCount(), 4u);
    // Frames are numbered left to right, then top to bottom, so the 4x4 grid gives red, green,
    // blue, white.
    const uint32_t colours[] = {RED, GREEN, BLUE, WHITE};
    for (int i = 0; i < 4; ++i) {
        Sprite* f = AssetDatabase::Load<Sprite>("walk.json#" + std::to_string(i));
        ASSERT_NE(f, nullptr) << i;
        // A frame reached by path and the one reached through its sheet must be the same object.
        EXPECT_EQ(f, sheet->Frame(static_cast<size_t>(i)));
        EXPECT_EQ(f->Rect().width, 2);
        // The frames share the sheet's texture and differ only in their rectangles.
        EXPECT_EQ(f->GetTexture(), sheet->GetTexture());
        EXPECT_EQ(f->GetTexture()->Pixel(f->Rect().x, f->Rect().y), colours[i]) << i;
        EXPECT_FLOAT_EQ(f->Pivot().y, 0);
        // 2 pixels at 2 pixels per unit make 1 unit.
        EXPECT_FLOAT_EQ(f->WorldSize().x, 1);
        // Each frame is drawn from its own place on an atlas page.
        const SpritePart part = f->DrawPart();
        EXPECT_TRUE(f->Packed());
        // The place on the atlas page differs from the frame's place in the sheet, but the pixel
        // found there must have the same colour.
        EXPECT_EQ(part.texture->Pixel(part.sourceX, part.sourceY), colours[i]) << i;
    }
    // Four frames end at index 3, so the next index gives null and not the last frame.
    EXPECT_EQ(AssetDatabase::Load<Sprite>("walk.json#4"), nullptr);

    // A named frame is given as x, y, width, height. "right" starts at (4, 1), inside the blue
    // half, and is 3 high.
    Scratch("named.json", R"({"type": "SpriteRecipe", "width": 8, "height": 4, "background": "#ff0000",
        "shapes": [{"shape": "rect", "x": 4, "y": 0, "width": 4, "height": 4, "color": "#0000ff"}],
        "frames": {"left": [0, 0, 4, 4], "right": [4, 1, 4, 3]}})");
    Sprite* right = AssetDatabase::Load<Sprite>("named.json#right");
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->Rect().x, 4);
    EXPECT_EQ(right->Rect().height, 3);
    EXPECT_EQ(right->Name(), "right");
    EXPECT_EQ(right->GetTexture()->Pixel(right->Rect().x, right->Rect().y), BLUE);
    EXPECT_NE(AssetDatabase::Load<Sprite>("named.json#left"), nullptr);
    EXPECT_EQ(AssetDatabase::Load<Sprite>("named.json#up"), nullptr);
}

// A faulty source text and the field that the logged message must name right after the file name.
struct BadSource {
    const char* text;
    const char* field;
};

class BadSpriteSourceTest : public ContentAssetTest, public ::testing::WithParamInterface<BadSource> {};

// Runs once for each listed source. Both halves matter: the asset must be null, and the log must
// point at the field, so that a content error can be found.
TEST_P(BadSpriteSourceTest, IsReportedWithItsFieldAndSkipped) {
    Scratch("bad.json", GetParam().text);
    EXPECT_EQ(AssetDatabase::Load<Sprite>("bad.json"), nullptr);
    EXPECT_TRUE(Logged(std::string("bad.json: ") + GetParam().field)) << GetParam().field;
}

// Each row breaks one rule. A row of the grid may use only palette characters and must be as long
// as the first. A frame size must be whole and divide the grid: 3 columns cannot be cut by 2. A
// named frame must lie inside: x 1 plus width 2 passes a 2-wide grid. "texture" is refused as a
// frame name because "#texture" already means the sheet's texture, and frames cannot be given both
// by size and by name. The lambda names the cases by index, since test names allow no brackets or
// dots.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSpriteSourceTest,
    ::testing::Values(
        BadSource{R"({"type": "PixelArt", "palette": {"a": "#fff"}, "rows": ["ab"]})", "rows[0]"},
        BadSource{R"({"type": "PixelArt", "palette": {"a": "#fff"}, "rows": ["aa", "a"]})", "rows[1]"},
        BadSource{R"({"type": "PixelArt", "palette": {"a": "white"}, "rows": ["a"]})", "palette.a"},
        BadSource{R"({"type": "PixelArt", "palette": {"ab": "#fff"}, "rows": ["a"]})", "palette.ab"},
        BadSource{R"({"type": "PixelArt", "pixelsPerUnit": 0, "palette": {"a": "#fff"}, "rows": ["a"]})", "pixelsPerUnit"},
        BadSource{R"({"type": "PixelArt", "palette": {"a": "#fff"}, "rows": ["aaa"], "frameSize": [2, 1]})", "frameSize"},
        BadSource{R"({"type": "PixelArt", "palette": {"a": "#fff"}, "rows": ["aa"], "frameSize": [3, 1]})", "frameSize"},
        BadSource{R"({"type": "PixelArt", "palette": {"a": "#fff"}, "rows": ["aa"], "frameSize": [0.5, 1]})", "frameSize"},
        BadSource{R"({"type": "PixelArt", "palette": {"a": "#fff"}, "rows": ["aa"], "frames": {"x": [1, 0, 2, 1]}})", "frames.x"},
        BadSource{R"({"type": "PixelArt", "palette": {"a": "#fff"}, "rows": ["aa"], "frames": {"x": [0, 0, -1, 1]}})", "frames.x"},
        BadSource{R"({"type": "PixelArt", "palette": {"a": "#fff"}, "rows": ["aa"], "frames": {"texture": [0, 0, 1, 1]}})",
                  "frames.texture"},
        BadSource{R"({"type": "PixelArt", "palette": {"a": "#fff"}, "rows": ["aa"], "frames": {}})", "frames"},
        BadSource{R"({"type": "PixelArt", "palette": {"a": "#fff"}, "rows": ["aa"], "frameSize": [1, 1],
                     "frames": {"x": [0, 0, 1, 1]}})", "frames"},
        BadSource{R"({"type": "SpriteRecipe", "width": 4})", "height"},
        BadSource{R"({"type": "SpriteRecipe", "width": 4, "height": 99999})", "width"},
        BadSource{R"({"type": "SpriteRecipe", "width": 4, "height": 4, "shapes": [{"shape": "star"}]})", "shapes[0].shape"},
        BadSource{R"({"type": "SpriteRecipe", "width": 4, "height": 4, "shapes": [{"shape": "circle", "x": 1}]})", "shapes[0].y"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(ContentAssetTest, MaterialReadsItsModeAndNamedProperties) {
    Material* m = AssetDatabase::Load<Material>("materials/background.json");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Mode(), "EndlessBackground");
    // The material refers to the shared texture that a direct load returns, so comparing pointers
    // is enough.
    EXPECT_EQ(m->MainTexture(), AssetDatabase::Load<Texture>("sprites/samples/ground.json#texture"));
    EXPECT_EQ(m->GetInt("_Resetting"), 0);
    EXPECT_FLOAT_EQ(m->GetVector("_ShockwaveColor").w, 0.45f);
    EXPECT_TRUE(m->HasProperty("_TempResetOffset"));
    EXPECT_FALSE(m->HasProperty("_Missing"));
    // A missing property reads as 0, the same as one stored as 0; only HasProperty tells them
    // apart.
    EXPECT_FLOAT_EQ(m->GetFloat("_Missing"), 0);
    // One shared instance per path.
    EXPECT_EQ(AssetDatabase::Load<Material>("materials/background.json"), m);
    Material* wipe = AssetDatabase::Load<Material>("materials/death_wipe.json");
    ASSERT_NE(wipe, nullptr);
    EXPECT_EQ(wipe->Mode(), "Wipe");

    // Has two faults at once. Both must be logged, so reading goes on after the first, though the
    // result is still null.
    Scratch("m.json", R"({"type": "Material", "renderMode": "Glow", "floats": {"_A": "x"}})");
    EXPECT_EQ(AssetDatabase::Load<Material>("m.json"), nullptr);
    EXPECT_TRUE(Logged("m.json: renderMode"));
    EXPECT_TRUE(Logged("m.json: floats._A"));
}

TEST_F(ContentAssetTest, FontAssetNamesAFamilyNeverAPath) {
    Font* f = AssetDatabase::Load<Font>("fonts/DejaVuSans.json");
    ASSERT_NE(f, nullptr);
    EXPECT_NE(f->Atlas(24), nullptr);
    // A family that looks like a path has to be refused with an error on its field, not opened as
    // a file.
    Scratch("f.json", R"({"type": "Font", "family": "../../../etc/passwd"})");
    EXPECT_EQ(AssetDatabase::Load<Font>("f.json"), nullptr);
    EXPECT_TRUE(Logged("f.json: family"));
}

TEST_F(ContentAssetTest, TemplatesBuildRenderersFromTheirContentFields) {
    // Asset fields hold content paths, which have to be resolved to loaded objects by the time the
    // template is instantiated.
    auto tmpl = Template::FromJson(R"({"type": "Template", "root": {"name": "Slime", "position": [2, 0, 0.5],
        "components": [{"type": "SpriteRenderer", "sprite": "sprites/samples/slime.json", "flipX": true,
                        "color": [1, 0.5, 0.5, 1], "sortingOrder": 3, "material": "materials/white_flash.json"}]}})");
    ASSERT_NE(tmpl, nullptr);
    GameObject* go = Instantiate(*tmpl);
    ASSERT_NE(go, nullptr);
    auto* r = go->GetComponent<SpriteRenderer>();
    ASSERT_NE(r, nullptr);
    // The renderer holds the same sprite that a direct load returns, not a copy made for this
    // object.
    EXPECT_EQ(r->GetSprite(), AssetDatabase::Load<Sprite>("sprites/samples/slime.json"));
    EXPECT_TRUE(r->FlipX());
    EXPECT_EQ(r->SortingOrder(), 3);
    EXPECT_FLOAT_EQ(r->GetColor().g, 0.5f);
    ASSERT_NE(r->SharedMaterial(), nullptr);
    EXPECT_EQ(r->SharedMaterial()->Mode(), "WhiteFlash");
    // 32 px at 100 a unit: 0.32 units, standing on its bottom-centre pivot.
    EXPECT_FLOAT_EQ(r->GetBounds().Size().y, 0.32f);
    // The object stands at y 0 and the pivot is at the sprite's bottom edge, so the centre lies
    // half the height above it: 0.32 / 2.
    EXPECT_FLOAT_EQ(r->GetBounds().center.y, 0.16f);
}
