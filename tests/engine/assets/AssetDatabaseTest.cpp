// The asset database against hostile content: reference cycles through loaders,
// trees nested past any sensible depth, numbers no field can hold, and paths that
// climb out of the content folder.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Template.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Sprite.hpp"
#include "support/EngineTest.hpp"
#include "support/SmallStack.hpp"
#include "support/TempDir.hpp"

using namespace engine;
using namespace testing_support;

namespace {
// A reflected asset that may point at an asset of any kind.
struct LinkAsset : Asset {
    // Holds a plain pointer that this asset does not own. The JSON gives a path, and reading the
    // field turns it into the asset loaded from there.
    Asset* other = nullptr;
    void Reflect(Reflector& r) override { r("other", other); }
};
ENGINE_REGISTER_ASSET(LinkAsset);

// A raw loader that loads what its file names before its own asset exists, as the
// material loader does with its textures.
const bool rawLinkRegistered = AssetDatabase::RegisterRawType(
    "RawLinkAsset", [](const nlohmann::json& doc, AssetLoadContext& ctx) -> std::unique_ptr<Asset> {
        // This calls back into the database while the outer load is still running, so a file that
        // leads back here finds no asset to point at yet. A document without "other" skips the
        // load and succeeds.
        if (doc.contains("other") && !AssetDatabase::LoadAny(doc["other"].get<std::string>())) {
            ctx.Fail("other", "cannot load it");
            return nullptr;
        }
        // The link is not stored, so other stays null. The tests need only the nested load itself.
        return std::make_unique<LinkAsset>();
    });

// The one-byte underlying type sets the accepted range of 0 to 255. Cut down to a byte, 257 would
// become 1 and pass for B.
enum class Plain : uint8_t { A, B };

// Has a field for each kind of number the reader must check: an enum, signed and unsigned integers
// of different widths, float, double and a vector of floats. The error cases below name these
// fields.
struct RangeAsset : Asset {
    Plain plain = Plain::A;
    int32_t count = 0;
    uint16_t small = 0;
    int64_t big = 0;
    float scale = 0;
    double precise = 0;
    Vector2 offset;
    void Reflect(Reflector& r) override {
        r("plain", plain);
        r("count", count);
        r("small", small);
        r("big", big);
        r("scale", scale);
        r("precise", precise);
        r("offset", offset);
    }
};
ENGINE_REGISTER_ASSET(RangeAsset);

// {"children": [{"children": [...]}]}, levels deep, as text (parsing it does not recurse).
std::string NestedChildren(int levels) {
    // One level gives {"name": "n", "children": [{}]}: the outermost object is not counted as a
    // level, and the innermost one is empty and has no name.
    std::string text;
    for (int i = 0; i < levels; ++i) text += R"({"name": "n", "children": [)";
    text += "{}";
    for (int i = 0; i < levels; ++i) text += "]}";
    return text;
}
}  // namespace

class AssetDatabaseTest : public EngineTest {
protected:
    // The cache is emptied before the root changes, because assets are found by path and one kept
    // from another root could answer for a file of the same name here.
    void SetUp() override {
        EngineTest::SetUp();
        AssetDatabase::Clear();
        AssetDatabase::SetContentRoot(dir / "content");
    }
    // Root and cache are shared by the whole process, so both are put back for the tests that
    // follow. The temporary folder is a member and outlives this call.
    void TearDown() override {
        AssetDatabase::Clear();
        AssetDatabase::SetContentRoot(NOCTHAR_CONTENT_DIR);
        EngineTest::TearDown();
    }
    // Writes below content/, the root set in SetUp. A test that needs a file outside the root
    // calls dir.Write itself.
    void Content(const std::string& name, const std::string& text) { dir.Write("content/" + name, text); }
    // Finds the text anywhere in an entry, so an expected message may leave out its beginning or
    // stop before its end.
    bool Logged(const std::string& part) const {
        for (const auto& e : log.Entries())
            if (e.text.find(part) != std::string::npos) return true;
        return false;
    }
    TempDir dir;
};

TEST_F(AssetDatabaseTest, ReferenceCyclesThroughLoadersAreContentErrors) {
    // The files to write, the one to load first, and the message expected. The chain in the
    // message starts at the file loaded first.
    struct Case {
        std::vector<std::pair<const char*, const char*>> files;
        const char* load;
        const char* error;
    };
    // A file naming itself, two files naming each other, and a cycle through two kinds of loader.
    // In the second case b.json writes "./a.json" but the message says a.json, so the cycle is
    // found on the tidied path and not on the spelling.
    const Case cases[] = {
        {{{"m.json", R"({"type": "Material", "textures": {"_MainTex": "m.json"}})"}},
         "m.json",
         "m.json: (asset): a reference cycle: m.json -> m.json"},
        {{{"a.json", R"({"type": "Material", "textures": {"_MainTex": "b.json"}})"},
          {"b.json", R"({"type": "Material", "textures": {"_MainTex": "./a.json"}})"}},
         "a.json",
         "a.json: (asset): a reference cycle: a.json -> b.json -> a.json"},
        // Through an asset of another kind, whose own slot exists while it reads.
        {{{"r.json", R"({"type": "RawLinkAsset", "other": "n.json"})"},
          {"n.json", R"({"type": "LinkAsset", "other": "r.json"})"}},
         "r.json",
         "r.json: (asset): a reference cycle: r.json -> n.json -> r.json"},
    };
    for (const Case& c : cases) {
        // Drops the assets and failures of the previous case, which would otherwise answer for
        // files of the same name.
        AssetDatabase::Clear();
        for (const auto& [name, text] : c.files) Content(name, text);
        // A value that is neither null nor a real asset: if the load never ran, the null check
        // below would fail instead of passing by accident. It is never dereferenced.
        Asset* loaded = reinterpret_cast<Asset*>(1);
        ASSERT_TRUE(RunOnSmallStack([&] { loaded = AssetDatabase::LoadAny(c.load); }));
        EXPECT_EQ(loaded, nullptr) << c.load;
        EXPECT_TRUE(Logged(c.error)) << c.error;
        // Failed for good, like any broken asset.
        EXPECT_EQ(AssetDatabase::LoadAny(c.load), nullptr);
    }
    // References between reflected assets still form cycles freely.
    AssetDatabase::Clear();
    // Here x already has its slot while its fields are read, so when y asks for x.json it gets
    // that same pointer. The chain x, y, x therefore ends where it began instead of loading again.
    Content("x.json", R"({"type": "LinkAsset", "other": "y.json"})");
    Content("y.json", R"({"type": "LinkAsset", "other": "x.json"})");
    auto* x = AssetDatabase::Load<LinkAsset>("x.json");
    ASSERT_NE(x, nullptr);
    ASSERT_NE(x->other, nullptr);
    EXPECT_EQ(static_cast<LinkAsset*>(x->other)->other, x);
}

TEST_F(AssetDatabaseTest, TemplatesNestedTooDeepAreRefusedWithoutRecursingThroughThem) {
    // Far beyond the limit of 64, so code that went down one call per level would need 20000
    // nested calls on the small stack.
    const std::string deep = NestedChildren(20000);
    Content("deep.json", R"({"type": "Template", "root": )" + deep + "}");
    // Starts as a non-null marker, so the null expected below must come from Load. fromText starts
    // empty and relies on its log message to show that FromJson ran.
    Template* fromFile = reinterpret_cast<Template*>(1);
    std::unique_ptr<Template> fromText;
    ASSERT_TRUE(RunOnSmallStack([&] {
        fromFile = AssetDatabase::Load<Template>("deep.json");
        fromText = Template::FromJson(R"({"root": )" + deep + "}", "deep-text");
    }));
    EXPECT_EQ(fromFile, nullptr);
    EXPECT_TRUE(Logged("deep.json: root: nested deeper than"));
    EXPECT_EQ(fromText, nullptr);
    // Text has no file name, so the second argument of FromJson stands in front of the message.
    // The path after it is made of the node names, each "n" here.
    EXPECT_TRUE(Logged("deep-text: n/n/n"));
    EXPECT_TRUE(Logged("nested deeper than 64 levels"));

    // The limit itself: 64 levels of children build, 65 do not.
    auto ok = Template::FromJson(R"({"root": )" + NestedChildren(Template::MAX_DEPTH) + "}");
    EXPECT_NE(ok, nullptr);
    EXPECT_EQ(Template::FromJson(R"({"root": )" + NestedChildren(Template::MAX_DEPTH + 1) + "}"), nullptr);
}

TEST_F(AssetDatabaseTest, NumbersOutOfTheirFieldsRangeAreContentErrorsWithFileAndField) {
    // One document with one bad value, and the start of the message it must produce, from the
    // field's path onwards.
    struct Case {
        const char* text;
        const char* error;
    };
    // Many values are chosen so that a plain conversion would hide the error. 4294967297 is 2^32 +
    // 1 and would become 1 in 32 bits, and 18446744073709551615 would become -1 in a signed 64-bit
    // field. 9.3e18 lies just above the int64 maximum of about 9.22e18, and 1e39 just above the
    // float maximum of about 3.4e38. Vectors are tried both as a list and as an object, since the
    // two name the bad part differently: offset[1] and offset.x.
    const Case cases[] = {
        {R"({"type": "RangeAsset", "count": 4294967297})", "count: must be a whole number from -2147483648 to 2147483647"},
        {R"({"type": "RangeAsset", "count": 1e300})", "count: must be a whole number from -2147483648 to 2147483647"},
        {R"({"type": "RangeAsset", "small": -1})", "small: must be a whole number from 0 to 65535"},
        {R"({"type": "RangeAsset", "plain": 257})", "plain: must be a whole number from 0 to 255"},
        {R"({"type": "RangeAsset", "big": 18446744073709551615})", "big: must be a whole number from -9223372036854775808"},
        {R"({"type": "RangeAsset", "big": 9.3e18})", "big: must be a whole number from -9223372036854775808"},
        {R"({"type": "RangeAsset", "scale": 1e300})", "scale: is out of the range of a float"},
        {R"({"type": "RangeAsset", "offset": [1, -1e300]})", "offset[1]: is out of the range of a float"},
        {R"({"type": "RangeAsset", "offset": {"x": 1e39}})", "offset.x: is out of the range of a float"},
        {R"({"type": "Template", "root": {"layer": 4294967297}})", ".layer: expected a layer number 0-31"},
        {R"({"type": "Template", "root": {"layer": -1}})", ".layer: expected a layer number 0-31"},
        {R"({"type": "Material", "ints": {"_I": 4294967297}})", "ints._I: must be a whole number from -2147483648"},
        {R"({"type": "Material", "floats": {"_F": 1e300}})", "floats._F: is out of the range of a float"},
        {R"({"type": "Material", "vectors": {"_V": [0, 1e300]}})", "vectors._V: must be an array of 2 to 4 numbers"},
        {R"({"type": "SpriteRecipe", "width": 1e300, "height": 4})", "width: is out of the range of a float"},
        {R"({"type": "SpriteRecipe", "width": 4, "height": 4, "pivot": [0, 1e300]})", "pivot: must be [x, y]"},
        {R"({"type": "SpriteRecipe", "width": 4, "height": 4,
             "shapes": [{"shape": "rect", "x": 1e30, "y": 0, "width": 2, "height": 2}]})",
         "shapes[0].x: must be a number from -65536 to 65536"},
        {R"({"type": "SpriteRecipe", "width": 4, "height": 4,
             "shapes": [{"shape": "rect", "x": 0, "y": 0, "width": 2, "height": -1e300}]})",
         "shapes[0].height: must be a number from -65536 to 65536"},
        {R"({"type": "SpriteRecipe", "width": 4, "height": 4,
             "shapes": [{"shape": "polygon", "points": [[0, 0], [1e20, 0], [0, 1]]}]})",
         "shapes[0].points: must be a list of [x, y]"},
        {R"({"type": "SpriteRecipe", "width": 4, "height": 4, "shapes": [{"shape": "noise", "amount": 1, "seed": -1}]})",
         "shapes[0].seed: must be a whole number from 0 to 4294967295"},
        {R"({"type": "SpriteRecipe", "width": 4, "height": 4,
             "shapes": [{"shape": "noise", "amount": 1, "seed": 4294967296}]})",
         "shapes[0].seed: must be a whole number from 0 to 4294967295"},
    };
    for (const Case& c : cases) {
        AssetDatabase::Clear();
        Content("n.json", c.text);
        EXPECT_EQ(AssetDatabase::LoadAny("n.json"), nullptr) << c.text;
        // The added prefix ties the message to the file, so the check covers file, field and
        // reason together.
        EXPECT_TRUE(Logged(std::string("Content error: n.json: ") + c.error)) << c.error;
    }

    // The ends of each range still load, exactly.
    AssetDatabase::Clear();
    // 3.4e38 is just under the float maximum. precise accepts the same 1e300 that scale refuses
    // above, so the limit follows the type of the field.
    Content("edge.json", R"({"type": "RangeAsset", "plain": 1, "count": -2147483648, "small": 65535, "big": 9223372036854775807,
        "scale": 3.4e38, "precise": 1e300, "offset": [-3.4e38, 7.0]})");
    auto* edge = AssetDatabase::Load<RangeAsset>("edge.json");
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(edge->plain, Plain::B);
    EXPECT_EQ(edge->count, INT32_MIN);
    EXPECT_EQ(edge->small, 65535);
    EXPECT_EQ(edge->big, INT64_MAX);
    EXPECT_FLOAT_EQ(edge->scale, 3.4e38f);
    EXPECT_DOUBLE_EQ(edge->precise, 1e300);
    EXPECT_FLOAT_EQ(edge->offset.y, 7);
    // 4294967295 is the largest 32-bit seed, one below the value refused above.
    Content("seeded.json", R"({"type": "SpriteRecipe", "width": 2, "height": 2, "background": "#808080",
        "shapes": [{"shape": "noise", "amount": 0.5, "seed": 4294967295}]})");
    EXPECT_NE(AssetDatabase::Load<Sprite>("seeded.json"), nullptr);
}

TEST_F(AssetDatabaseTest, PathsThatClimbOutOfTheContentFolderAreRefused) {
    // Lies beside the content folder and is a valid Material, so the loads below fail because of
    // the path and not because the file is missing or broken.
    dir.Write("outside.json", R"({"type": "Material"})");
    Content("inside.json", R"({"type": "Material"})");
    Content("deeper/keep.json", R"({"type": "LinkAsset", "other": "../../outside.json"})");
    // Straight up, down one folder and up two, up after a leading slash, and with a backslash. The
    // message repeats the path as it was given.
    for (const char* path : {"../outside.json", "deeper/../../outside.json", "/../outside.json", "..\\outside.json"}) {
        EXPECT_EQ(AssetDatabase::LoadAny(path), nullptr) << path;
        EXPECT_TRUE(Logged(std::string("Content error: ") + path + ": (asset): the path leads out of the content folder"))
            << path;
    }
    // A reference in content is held to the same rule.
    EXPECT_EQ(AssetDatabase::LoadAny("deeper/keep.json"), nullptr);
    EXPECT_TRUE(Logged("deeper/keep.json: other: cannot load \"../../outside.json\""));
    EXPECT_TRUE(AssetDatabase::List("..").empty());
    // A ".." that stays inside names the same file, and so the same asset.
    Asset* inside = AssetDatabase::LoadAny("inside.json");
    // Equal pointers in the next check show that the path is tidied before the cache is searched.
    // Without that, one file could be loaded twice as two separate assets.
    ASSERT_NE(inside, nullptr);
    EXPECT_EQ(AssetDatabase::LoadAny("deeper/../inside.json"), inside);
}
