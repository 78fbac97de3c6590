/*
 * Checks the text lines that describe an upgrade step. The type of the step decides the format: a
 * float is shown as a percentage with the decimal mark of the selected locale, an integer as a
 * plain signed number. Each line ends in a line break, and it can be returned alone or appended to
 * a text the caller keeps.
 */
#include <string>

#include "engine/localization/LocalizationSettings.hpp"
#include "game/foundations/helpers/DescriptionUtils.hpp"
#include "support/EngineTest.hpp"

using Nocthar::DescriptionUtils;

class DescriptionUtilsTest : public testing_support::EngineTest {
protected:
    void TearDown() override {
        // The selected locale is global state, so it goes back to English here; otherwise a German
        // test would change the decimal mark for the tests after it.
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
    // The two languages differ just where a fraction remains: 0.125 gives 12.5 in English and 12,5
    // in German. Zero carries no sign.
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
    // Each line alone, and every line appended onto one kept text, in case order.
    for (const char* locale : {"en", "de"}) {
        // Stops the test if the locale cannot be selected, since the rows would then be compared
        // in the wrong culture.
        ASSERT_TRUE(engine::LocalizationSettings::SetSelectedLocale(locale));
        const bool english = std::string(locale) == "en";
        std::string appended, expected;
        for (const auto& c : cases) {
            const char* line = english ? c.english : c.german;
            EXPECT_EQ(DescriptionUtils::GetUpgradeDescription(c.name, c.upgrade), line) << c.name;
            DescriptionUtils::AppendUpgradeDescription(appended, c.name, c.upgrade);
            expected += line;
        }
        EXPECT_EQ(appended, expected) << locale;
    }
}

TEST_F(DescriptionUtilsTest, IntegerStepsCarryTheirSign) {
    // An integer 1 is the amount itself, not 100%.
    EXPECT_EQ(DescriptionUtils::GetUpgradeDescription("Amount", 1), "Amount: +1\n");
    EXPECT_EQ(DescriptionUtils::GetUpgradeDescription("Amount", 0), "Amount: 0\n");
    EXPECT_EQ(DescriptionUtils::GetUpgradeDescription("Amount", -2), "Amount: -2\n");
    ASSERT_TRUE(engine::LocalizationSettings::SetSelectedLocale("de"));
    EXPECT_EQ(DescriptionUtils::GetUpgradeDescription("Amount", 12), "Amount: +12\n");
    std::string text = "Kept: 1\n";
    DescriptionUtils::AppendUpgradeDescription(text, "Most", 2147483647);
    // The lowest int is written as a subtraction because 2147483648 does not fit in a 32-bit int,
    // and the literal would take a wider type.
    DescriptionUtils::AppendUpgradeDescription(text, "Least", -2147483647 - 1);
    EXPECT_EQ(text, "Kept: 1\nMost: +2147483647\nLeast: -2147483648\n");
}
