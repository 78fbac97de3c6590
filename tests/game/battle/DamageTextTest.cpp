/*
 * Checks a floating damage number: the text it shows and the half-second animation that Setup
 * starts. The fixture puts the label and the number on one object; the cases call Setup, step
 * frames of 1/64 s and read text, scale and height back. Both rise and scale follow game time, so
 * a time scale of 0 holds them still.
 */
#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/localization/LocalizationSettings.hpp"
#include "engine/render/WorldText.hpp"
#include "game/battle/DamageText.hpp"
#include "game/foundations/helpers/EasingUtils.hpp"
#include "support/EngineTest.hpp"

using engine::GameObject;
using Nocthar::DamageText;

class DamageTextTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(engine::LocalizationSettings::SetSelectedLocale("en"));
        auto* go = GameObject::Create("number");
        label = go->AddComponent<engine::WorldText>();
        number = go->AddComponent<DamageText>();
        number->Init(nullptr);
        Frame();  // a frame length for the first step
    }
    void TearDown() override {
        // The selected locale is static state that outlives the object, and one case switches it
        // to German.
        engine::LocalizationSettings::SetSelectedLocale("en");
        EngineTest::TearDown();
    }
    engine::Vector3 Position() const { return number->GetTransform()->Position(); }
    float Scale() const { return number->GetTransform()->LocalScale().x; }

    engine::WorldText* label = nullptr;
    DamageText* number = nullptr;
};

TEST_F(DamageTextTest, ShowsWholeNumbersInTheCurrentCulture) {
    EXPECT_EQ(number->Text(), label);
    number->Setup({0, 0}, 12.4f);
    EXPECT_EQ(label->Text(), "12");
    // The exact half tells rounding up from rounding to even, which would give 12.
    number->Setup({0, 0}, 12.5f);
    EXPECT_EQ(label->Text(), "13");
    number->Setup({0, 0}, 1234);
    EXPECT_EQ(label->Text(), "1,234");
    ASSERT_TRUE(engine::LocalizationSettings::SetSelectedLocale("de"));
    number->Setup({0, 0}, 1234);
    EXPECT_EQ(label->Text(), "1.234");
}

TEST_F(DamageTextTest, RisesAQuarterUnitSwellsAndShrinksAwayInHalfASecond) {
    number->Setup({1, 2}, 7);
    EXPECT_FLOAT_EQ(Scale(), 1) << "starts at full size";
    EXPECT_FLOAT_EQ(Position().z, 0);
    float largest = 0;
    for (int i = 0; i < 31; ++i) {
        Frame();
        largest = std::max(largest, Scale());
    }
    // The peak falls between two frames, hence the wider tolerance.
    EXPECT_NEAR(largest, 1.1f, 0.003f);
    // The scale runs the ease backwards: after 31 of 32 frames 1/32 is left, which gives about
    // 0.14.
    EXPECT_NEAR(Scale(), Nocthar::EasingUtils::EaseOutBack(1.0f / 32.0f, 1.70158f), 1e-5f) << "nearly gone";
    Frame();  // the 32nd frame ends it
    EXPECT_NEAR(Position().y, 2.25f, 1e-5f);
    EXPECT_FLOAT_EQ(Position().x, 1);
    const float last = Scale();
    Frames(5);
    EXPECT_FLOAT_EQ(Scale(), last) << "the animation has ended";
    EXPECT_NEAR(Position().y, 2.25f, 1e-5f);
}

TEST_F(DamageTextTest, StandsStillWhileTimeIsStoppedAndRestartsOnSetup) {
    engine::Time::SetTimeScale(0);
    // Setup takes a step of the current frame's length, so without this frame the number would
    // already have risen by 1/128.
    Frame();  // from this frame on game time stands still
    number->Setup({0, 0}, 3);
    Frames(40);
    EXPECT_FLOAT_EQ(Scale(), 1);
    EXPECT_FLOAT_EQ(Position().y, 0);

    engine::Time::SetTimeScale(1);
    Frames(28);
    EXPECT_LT(Scale(), 0.6f);
    number->Setup({5, 5}, 4);  // taken again while still animating
    EXPECT_FLOAT_EQ(Scale(), 1);
    Frames(31);
    EXPECT_GT(Scale(), 0) << "a fresh half second, not the rest of the old one";
    // A rise of 0.25 over 32 steps is 1/128 a step; Setup's own step and 31 frames make the full
    // 5.25.
    EXPECT_NEAR(Position().y, 5 + 32 / 128.0f, 1e-4f) << "one step at Setup, one per frame";
}
