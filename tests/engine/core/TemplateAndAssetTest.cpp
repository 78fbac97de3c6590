// Content assets by path and templates instantiated from them.
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Template.hpp"
#include "engine/core/Transform.hpp"
#include "support/EngineTest.hpp"

using namespace engine;

namespace {
struct TestItem : Asset {
    std::string name;
    float power = 1.0f;  // default for an absent field
    std::vector<std::string> tags;
    // A reference to the same type, so that two files can point at each other and form a cycle.
    TestItem* next = nullptr;
    void Reflect(Reflector& r) override {
        r("name", name);
        r("power", power);
        r("tags", tags);
        r("next", next);
    }
    // Holds a rule that the field's type alone cannot express. A failure here makes the whole load
    // give null, with the field name and this text in the log.
    void Validate(AssetLoadContext& ctx) override {
        if (power < 0) ctx.Fail("power", "must not be negative");
    }
};
ENGINE_REGISTER_ASSET(TestItem);

// Creation hooks append here in the order they run, so a test can check both whether they ran and
// in which order.
std::vector<std::string> created;

struct TestPart : Component {
    std::string label;
    void Reflect(Reflector& r) override { r("label", label); }
    void OnCreate() override { created.push_back(label); }
};
ENGINE_REGISTER_COMPONENT(TestPart);

// Holds one reference of each kind: a component and an object inside the template, which each
// instance must have for itself, and an asset, which instances share.
struct TestHolder : Component {
    TestPart* body = nullptr;
    GameObject* glow = nullptr;
    TestItem* item = nullptr;
    float speed = 0;
    void Reflect(Reflector& r) override {
        r("body", body);
        r("glow", glow);
        r("item", item);
        r("speed", speed);
    }
    void OnCreate() override { created.push_back("holder"); }
};
ENGINE_REGISTER_COMPONENT(TestHolder);
}  // namespace

class TemplateAndAssetTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Loaded and failed assets are remembered across loads. Without this, a failure from an
        // earlier test would not be reported again, and its line would be absent from this test's
        // log.
        AssetDatabase::Clear();
        LayerNames::Set(3, "Projectile");
        created.clear();
    }
    void TearDown() override {
        AssetDatabase::Clear();
        EngineTest::TearDown();
    }
};

TEST_F(TemplateAndAssetTest, OnePathIsOneSharedInstanceWithDefaults) {
    auto* potion = AssetDatabase::Load<TestItem>("tests/core/potion.json");
    ASSERT_NE(potion, nullptr);
    EXPECT_EQ(potion->name, "Potion");
    EXPECT_EQ(potion->power, 2.5f);
    EXPECT_EQ(potion->tags, std::vector<std::string>{"heal"});
    EXPECT_EQ(potion->Name(), "potion");
    // References resolve to the same instance, cycles included.
    ASSERT_NE(potion->next, nullptr);
    // The leading "./" spells the path differently, yet the same instance comes back, so one file
    // cannot be loaded twice under two spellings.
    EXPECT_EQ(potion->next, AssetDatabase::Load<TestItem>("./tests/core/elixir.json"));
    EXPECT_EQ(potion->next->next, potion);
    auto* defaults = AssetDatabase::Load<TestItem>("tests/core/defaults.json");
    ASSERT_NE(defaults, nullptr);
    EXPECT_EQ(defaults->power, 1.0f);
    EXPECT_EQ(defaults->next, nullptr);
}

TEST_F(TemplateAndAssetTest, BadAssetsAreReportedWithFileFieldAndReasonAndLeftOut) {
    struct Case {
        const char* path;
        const char* error;
    };
    // Each case fails at a different point: a field's type, a reference, the Validate rule,
    // parsing, the type name and reading the file. Where the fault lies with the file as a whole,
    // "(asset)" takes the place of the field name.
    const Case cases[] = {
        {"tests/core/bad_field.json", "Content error: tests/core/bad_field.json: power: expected a number"},
        {"tests/core/bad_ref.json", "Content error: tests/core/bad_ref.json: next: cannot load \"tests/core/missing.json\""},
        {"tests/core/bad_rule.json", "Content error: tests/core/bad_rule.json: power: must not be negative"},
        {"tests/core/not_json.json", "Content error: tests/core/not_json.json: (asset): not a JSON object"},
        {"tests/core/unknown_type.json", "Content error: tests/core/unknown_type.json: type: unknown asset type \"NoSuchThing\""},
        {"tests/core/missing.json", "Content error: tests/core/missing.json: (asset): cannot read the file"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AssetDatabase::Load<TestItem>(c.path), nullptr) << c.path;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.error)) << c.error;
        // A failed asset stays failed, without a second report.
        const int before = log.Count(c.error);
        EXPECT_EQ(AssetDatabase::Load<TestItem>(c.path), nullptr);
        EXPECT_EQ(log.Count(c.error), before);
    }
}

TEST_F(TemplateAndAssetTest, InstantiateBuildsAFreshTreeWithInternalReferencesRemapped) {
    auto* bolt = AssetDatabase::Load<Template>("tests/core/bolt.json");
    ASSERT_NE(bolt, nullptr);
    EXPECT_TRUE(created.empty());  // validating the template runs no hooks
    auto* parent = GameObject::Create("pool");
    // The parent is moved off the origin so that the check on x below tells local from world
    // position: 10 from the parent plus 1 from the template gives 11.
    parent->GetTransform()->SetPosition({10, 0, 0});
    GameObject* a = Instantiate(*bolt, parent->GetTransform());
    GameObject* b = Instantiate(*bolt, parent->GetTransform());
    ASSERT_TRUE(a && b);
    // The template's active flag is kept: no creation hooks yet.
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_TRUE(created.empty());
    EXPECT_EQ(a->Layer(), 3);
    EXPECT_EQ(a->Parent(), parent);
    EXPECT_FLOAT_EQ(a->GetTransform()->Position().x, 11);
    auto* ha = a->GetComponent<TestHolder>();
    auto* hb = b->GetComponent<TestHolder>();
    // References inside the template must lead to the instance's own parts, not to the template's
    // or to another instance's. Otherwise a change through one bolt would show up in the others.
    EXPECT_EQ(ha->body, a->Find("Body")->GetComponent<TestPart>());
    EXPECT_EQ(ha->glow, a->Find("Body/Glow"));
    EXPECT_NE(ha->body, hb->body);
    EXPECT_EQ(ha->item, AssetDatabase::Load<TestItem>("tests/core/potion.json"));  // shared
    EXPECT_EQ(ha->item, hb->item);
    EXPECT_EQ(ha->speed, 4);
    // The first activation runs the hooks held back until now, parents before children: the root's
    // holder, then Body, then Glow.
    a->SetActive(true);
    EXPECT_EQ(created, (std::vector<std::string>{"holder", "body", "glow"}));
}

TEST_F(TemplateAndAssetTest, ActiveTemplateRunsCreationHooksOnInstantiate) {
    // The JSON gives no active flag and the object comes out active, so its hook runs inside
    // Instantiate. The hook records "p", which shows that fields are filled in before OnCreate is
    // called.
    auto t = Template::FromJson(R"({"root": {"name": "P", "components": [{"type": "TestPart", "label": "p"}]}})");
    ASSERT_TRUE(t);
    GameObject* go = Instantiate(*t, Vector3{3, 4, 0});
    EXPECT_EQ(created, std::vector<std::string>{"p"});
    EXPECT_FLOAT_EQ(go->GetTransform()->Position().y, 4);
    EXPECT_TRUE(go->ActiveInHierarchy());
}

TEST_F(TemplateAndAssetTest, BrokenTemplateIsReported) {
    EXPECT_EQ(AssetDatabase::Load<Template>("tests/core/bad_template.json"), nullptr);
    // One load reports both faults, the reference to a missing object and the unregistered
    // component type, so the first one found does not hide the other.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Content error: tests/core/bad_template.json: body: no object at #Nowhere"));
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Content error: tests/core/bad_template.json: .components[1]: unknown component type \"Unregistered\""));
}

TEST_F(TemplateAndAssetTest, WrongAssetTypeIsNull) {
    // Asking for the wrong type gives null but does not mark the asset as failed: the next load,
    // with the right type, still succeeds.
    EXPECT_EQ(AssetDatabase::Load<Template>("tests/core/potion.json"), nullptr);
    EXPECT_NE(AssetDatabase::Load<TestItem>("tests/core/potion.json"), nullptr);
}
