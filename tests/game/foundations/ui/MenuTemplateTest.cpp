/*
 * Builds a pause panel from a JSON template and checks that the values written there arrive on the
 * built components: numbers, flags, sprites and references between objects. The fixture registers
 * four empty sprites by path, and the test then loads the template, instantiates it and looks up
 * the children by name. The last part opens the panel, toggles the music and advances the clock,
 * so the built objects are also exercised together.
 */
#include <memory>
#include <string>

#include "engine/assets/AssetDatabase.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Template.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Image.hpp"
#include "game/foundations/helpers/SpriteAnimator.hpp"
#include "game/foundations/ui/DialogBox.hpp"
#include "game/foundations/ui/MenuButton.hpp"
#include "game/foundations/ui/Notification.hpp"
#include "game/foundations/ui/Settings.hpp"
#include "support/EngineTest.hpp"

using engine::AssetDatabase;
using engine::GameObject;
using engine::Sprite;
using engine::Template;
using namespace Nocthar;

namespace {
const std::string DIR = "tests/foundations/";

GameObject* Child(GameObject* root, const std::string& name) { return root->Find(name); }
}  // namespace

class MenuTemplateTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Clearing comes before the Add calls, so the four sprites below are the ones that Load
        // finds at these paths.
        AssetDatabase::Clear();
        for (const char* s : {"mute", "unmute", "walk0", "walk1"})
            AssetDatabase::Add(DIR + "sprites/" + s, std::make_unique<Sprite>());
    }
    void TearDown() override {
        // The base fixture is torn down while the assets still exist, since the built components
        // refer to these sprites.
        EngineTest::TearDown();
        AssetDatabase::Clear();
    }
    // The checks compare addresses, so they rely on Load giving the same pointer each time for the
    // same path.
    static Sprite* SpriteAt(const char* name) { return AssetDatabase::Load<Sprite>(DIR + "sprites/" + name); }
};

TEST_F(MenuTemplateTest, DesignerFieldsComeFromTheTemplate) {
    auto* tmpl = AssetDatabase::Load<Template>(DIR + "templates/pause_panel.json");
    ASSERT_NE(tmpl, nullptr);
    // Read before Instantiate, so this covers errors from loading alone.
    EXPECT_TRUE(AssetDatabase::Errors().empty());
    GameObject* root = engine::Instantiate(*tmpl);
    ASSERT_NE(root, nullptr);

    auto* panel = root->GetComponent<DialogBox>();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->appearInstantly);
    EXPECT_FLOAT_EQ(panel->animationSpeed, 2.5f);
    GameObject* guide = Child(root, "Guide");
    ASSERT_NE(guide, nullptr);
    // Both links lead to the same child, and each must resolve to the DialogBox within this
    // instance.
    EXPECT_EQ(panel->previousDialog, guide->GetComponent<DialogBox>());
    EXPECT_EQ(panel->nextDialog, guide->GetComponent<DialogBox>());
    EXPECT_TRUE(guide->GetComponent<DialogBox>()->appearInstantly);

    auto* list = root->GetComponent<MenuButton>();
    ASSERT_NE(list, nullptr);
    // A wrong count has to stop the test here, because the indexed reads below would run past the
    // vector.
    ASSERT_EQ(list->menuItems.size(), 2u);
    EXPECT_EQ(list->menuItems[0], Child(root, "Resume"));
    EXPECT_EQ(list->menuItems[1], Child(root, "Quit"));
    GameObject* music = Child(root, "Music");
    EXPECT_EQ(list->settings, music->GetComponent<Settings>());
    EXPECT_FLOAT_EQ(list->cooldown, 0.3f);

    auto* settings = music->GetComponent<Settings>();
    EXPECT_EQ(settings->musicButton, music->GetComponent<engine::Image>());
    EXPECT_EQ(settings->muteImage, SpriteAt("mute"));
    EXPECT_EQ(settings->unmuteImage, SpriteAt("unmute"));

    auto* notice = Child(root, "Notice")->GetComponent<Notification>();
    ASSERT_EQ(notice->menuItems.size(), 1u);
    EXPECT_EQ(notice->menuItems[0]->Name(), "Ok");

    // The panel opens with its animation and the list works on the built items.
    panel->Open();
    list->Init();
    // Init selects item 0, which shows as its highlight image being enabled while that of item 1
    // is disabled.
    EXPECT_TRUE(list->menuItems[0]->GetComponent<engine::Image>()->Enabled());
    EXPECT_FALSE(list->menuItems[1]->GetComponent<engine::Image>()->Enabled());
    Frame();
    EXPECT_EQ(settings->musicButton->GetSprite(), SpriteAt("unmute"));
    settings->PlayPauseMusic();
    EXPECT_EQ(settings->musicButton->GetSprite(), SpriteAt("mute"));
    settings->PlayPauseMusic();

    GameObject* walker = Child(root, "Walker");
    auto* animator = walker->GetComponent<SpriteAnimator>();
    EXPECT_EQ(animator->SpriteRenderer(), walker->GetComponent<engine::SpriteRenderer>());
    EXPECT_TRUE(animator->Animating());
    Frame(0.25);  // game clock past 0.25: frame 1 of the two
    EXPECT_EQ(animator->SpriteRenderer()->GetSprite(), SpriteAt("walk1"));
}
