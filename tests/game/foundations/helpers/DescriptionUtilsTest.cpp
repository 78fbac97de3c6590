#include <string>

#include "engine/localization/LocalizationSettings.hpp"
#include "game/foundations/helpers/DescriptionUtils.hpp"
#include "support/EngineTest.hpp"

using Nocthar::DescriptionUtils;

class DescriptionUtilsTest : public testing_support::EngineTest {
protected:
    void TearDown() override {
        engine::LocalizationSettings::SetSelectedLocale("en");
        EngineTest::TearDown();
    }
};

struct FloatCase {
    const char* name;
    float upgrade;
    const char* english;
    const char* german;
};

TEST_F(DescriptionUtilsTest, FloatStepsArePercentagesInTheCurrentCulture) {
    const FloatCase cases[] = {
        {"Damage", 0.1f, "Damage: +10%\n", "Damage: +10%\n"},
        {"Area", -0.2f, "Area: -20%\n", "Area: -20%\n"},
        {"Speed", 0.0f, "Speed: 0%\n", "Speed: 0%\n"},
        // 0.15f x 100 is slightly above 15 in 32-bit floats; seven digits drop it.
        {"Cooldown", 0.15f, "Cooldown: +15%\n", "Cooldown: +15%\n"},
        {"Duration", 0.125f, "Duration: +12.5%\n", "Duration: +12,5%\n"},
        {"Size", -0.075f, "Size: -7.5%\n", "Size: -7,5%\n"},
        {"Might", 2.5f, "Might: +250%\n", "Might: +250%\n"},
    };
    ASSERT_TRUE(engine::LocalizationSettings::SetSelectedLocale("en"));
    for (const auto& c : cases)
        EXPECT_EQ(DescriptionUtils::GetUpgradeDescription(c.name, c.upgrade), c.english) << c.name;
    ASSERT_TRUE(engine::LocalizationSettings::SetSelectedLocale("de"));
    for (const auto& c : cases)
        EXPECT_EQ(DescriptionUtils::GetUpgradeDescription(c.name, c.upgrade), c.german) << c.name;
}

TEST_F(DescriptionUtilsTest, IntegerStepsCarryTheirSign) {
    EXPECT_EQ(DescriptionUtils::GetUpgradeDescription("Amount", 1), "Amount: +1\n");
    EXPECT_EQ(DescriptionUtils::GetUpgradeDescription("Amount", 0), "Amount: 0\n");
    EXPECT_EQ(DescriptionUtils::GetUpgradeDescription("Amount", -2), "Amount: -2\n");
    ASSERT_TRUE(engine::LocalizationSettings::SetSelectedLocale("de"));
    EXPECT_EQ(DescriptionUtils::GetUpgradeDescription("Amount", 12), "Amount: +12\n");
}
