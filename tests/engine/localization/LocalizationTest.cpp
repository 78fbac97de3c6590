/*
 * Runs localization against a small content folder with an English and a German table, and checks
 * start-up, text delivery, fonts and number formats as the locale changes. The fixture writes the
 * files and points the asset database at them before a test begins. Initialisation completes
 * during a Frame(), and from then on SetSelectedLocale reaches listeners within the call itself.
 * The German table has no "Select" entry, which the test for missing entries relies on.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/JsonReader.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/localization/CultureInfo.hpp"
#include "engine/localization/LocalizationSettings.hpp"
#include "engine/localization/LocalizedFontEvent.hpp"
#include "engine/localization/LocalizedString.hpp"
#include "support/EngineTest.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A label whose text follows a localized string, as UI labels bind to one.
struct BoundLabel : Component {
    LocalizedString text{"Menu", "Buy"};
    std::string shown;
    // Counts deliveries, since a repeated delivery of the same text would not show in the string.
    int updates = 0;
    // Joins and leaves with the same object and method pair, so that OnDisable removes exactly
    // what OnEnable added. Joining again after a pause brings the label up to date.
    void OnEnable() override { text.AddStringChanged(this, &BoundLabel::SetText); }
    void OnDisable() override { text.RemoveStringChanged(this, &BoundLabel::SetText); }
    void SetText(const std::string& t) {
        shown = t;
        ++updates;
    }
};

// Waits for localization like the menu's start-up does.
struct Waiter : Component {
    int framesWaited = 0;
    bool done = false;
    Routine Wait() {
        // The reference is held across co_await, so the operation must outlive the wait. IsDone is
        // tested before each wait, so an operation that is already complete costs no frame.
        const auto& op = LocalizationSettings::InitializationOperation();
        while (!op.IsDone()) {
            ++framesWaited;
            co_await NextFrame();
        }
        done = true;
    }
    void OnCreate() override { StartRoutine(Wait()); }
};

}  // namespace

class LocalizationTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The process id keeps test processes that run side by side out of each other's folder.
        // Tests within one process reuse the name, as TearDown removes the folder.
        root_ = fs::path(testing::TempDir()) / ("loc_" + std::to_string(::getpid()));
        fs::create_directories(root_ / "localization");
        Write("localization/en.json",
              R"({"type": "LocaleStrings", "locale": "en", "name": "English", "font": "fonts/En.json",
                  "tables": {"Menu": {"Buy": "Buy", "Select": "Select"}}})");
        Write("localization/de.json",
              R"({"type": "LocaleStrings", "locale": "de", "name": "Deutsch", "font": "fonts/De.json",
                  "tables": {"Menu": {"Buy": "Kaufen"}}})");
        // Kept so that TearDown can restore it, and so that ShippedTablesLoad can switch back to
        // the shipped content.
        previousRoot_ = AssetDatabase::ContentRoot();
        AssetDatabase::SetContentRoot(root_.string());
        // Comes after the change of root, so that assets loaded under the earlier root do not leak
        // into this test.
        AssetDatabase::Clear();
    }
    void TearDown() override {
        // The engine is torn down while the content folder still exists. The folder itself goes
        // last, when the asset database no longer points into it.
        EngineTest::TearDown();
        AssetDatabase::Clear();
        AssetDatabase::SetContentRoot(previousRoot_);
        fs::remove_all(root_);
    }
    // The temporary stream closes at the end of the statement, so the file is complete before
    // anything reads it. The parent folder must exist already, as a stream does not create one.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(root_ / rel) << text; }

    fs::path root_;
    std::string previousRoot_;
};

TEST_F(LocalizationTest, InitialisationCompletesOnALaterFrame) {
    auto* w = GameObject::Create("menu")->AddComponent<Waiter>();
    EXPECT_FALSE(LocalizationSettings::IsInitialized());
    Frame();
    EXPECT_TRUE(LocalizationSettings::IsInitialized());
    EXPECT_TRUE(LocalizationSettings::InitializationOperation().Succeeded());
    // Gives the routine a further frame to notice the completed operation. A count of 1 shows that
    // it went round its loop just once.
    Frame();
    EXPECT_TRUE(w->done);
    EXPECT_EQ(w->framesWaited, 1);
    ASSERT_EQ(LocalizationSettings::AvailableLocales().size(), 2u);
    // Nothing has selected a locale yet, so this is the default.
    EXPECT_EQ(LocalizationSettings::SelectedLocale().code, "en");
}

TEST_F(LocalizationTest, LabelFollowsTheSelectedLocale) {
    auto* label = GameObject::Create("label")->AddComponent<BoundLabel>();
    EXPECT_EQ(label->updates, 0) << "no text before initialisation completes";
    Frame();
    EXPECT_EQ(label->shown, "Buy");

    std::vector<std::string> changes;
    LocalizationSettings::SelectedLocaleChanged().Add([&](const Locale& l) { changes.push_back(l.code); });
    ASSERT_TRUE(LocalizationSettings::SetSelectedLocale("de"));
    // No Frame() runs after the switch, so the new text must have arrived inside
    // SetSelectedLocale.
    EXPECT_EQ(label->shown, "Kaufen");
    EXPECT_EQ(changes, std::vector<std::string>{"de"});
    EXPECT_EQ(LocalizationSettings::FontPath(), "fonts/De.json");

    // The result is true although nothing changes: it says that the locale is available, not that
    // a switch took place.
    ASSERT_TRUE(LocalizationSettings::SetSelectedLocale("de"));
    EXPECT_EQ(changes.size(), 1u) << "selecting the same locale changes nothing";

    ASSERT_TRUE(LocalizationSettings::SetSelectedLocale("en"));
    EXPECT_EQ(label->shown, "Buy");
}

TEST_F(LocalizationTest, JoiningAfterInitialisationDeliversAtOnce) {
    LocalizationSettings::InitializationOperation();
    Frame();
    ASSERT_TRUE(LocalizationSettings::IsInitialized());
    LocalizedString s("Menu", "Select");
    std::string got;
    s.AddStringChanged([&](const std::string& t) { got = t; });
    // Initialisation is over, so the callback has to run inside AddStringChanged, without another
    // frame.
    EXPECT_EQ(got, "Select");
    EXPECT_EQ(s.GetLocalizedString(), "Select");
}

TEST_F(LocalizationTest, DisabledOrDestroyedLabelsAreNotCalled) {
    auto* go = GameObject::Create("label");
    auto* label = go->AddComponent<BoundLabel>();
    Frame();
    go->SetActive(false);
    // Taken after the label is disabled, so that only calls caused by the locale change could
    // raise the count.
    const int before = label->updates;
    LocalizationSettings::SetSelectedLocale("de");
    EXPECT_EQ(label->updates, before);
    go->SetActive(true);
    EXPECT_EQ(label->shown, "Kaufen") << "re-joining delivers the current text";
    Destroy(go);
    Frame();
    LocalizationSettings::SetSelectedLocale("en");  // must not reach the destroyed label
    // No object is left to compare with, so reaching this point without a crash is the check.
    SUCCEED();
}

TEST_F(LocalizationTest, MissingEntriesAndLocalesAreReported) {
    Frame();
    LocalizationSettings::SetSelectedLocale("de");
    LocalizedString s("Menu", "Select");
    EXPECT_EQ(s.GetLocalizedString(), "");
    // Asked twice on purpose of the log check below: the text is empty both times, yet the missing
    // entry is logged once. There is no fallback to the English "Select".
    EXPECT_EQ(s.GetLocalizedString(), "");
    EXPECT_EQ(log.Count("No translation found for 'Select' in table 'Menu' (de)"), 1);
    EXPECT_FALSE(LocalizationSettings::SetSelectedLocale("fr"));
    EXPECT_TRUE(log.Contains("Locale fr is not available"));
    EXPECT_EQ(LocalizationSettings::SelectedLocale().code, "de");
}

TEST_F(LocalizationTest, CurrentCultureFollowsTheLocale) {
    Frame();
    EXPECT_EQ(CultureInfo::Current().FormatN0(1234), "1,234");
    // 0.125 * 100 is exactly 12.5, so no rounding is involved and only the decimal separator
    // differs between the cultures.
    EXPECT_EQ(CultureInfo::Current().FormatGeneral(0.125f * 100.0f), "12.5");
    LocalizationSettings::SetSelectedLocale("de");
    EXPECT_EQ(CultureInfo::Current().FormatN0(1234), "1.234");
    EXPECT_EQ(CultureInfo::Current().FormatGeneral(0.125f * 100.0f), "12,5");
}

TEST_F(LocalizationTest, FontEventFollowsTheLocale) {
    auto* fonts = GameObject::Create("fonts")->AddComponent<LocalizedFontEvent>();
    std::vector<std::string> paths;
    // Added before the first frame, so the list also catches the font announced when
    // initialisation completes. The switch to German adds the second path.
    fonts->OnUpdateAsset.Add([&](const std::string& p) { paths.push_back(p); });
    Frame();
    LocalizationSettings::SetSelectedLocale("de");
    EXPECT_EQ(paths, (std::vector<std::string>{"fonts/En.json", "fonts/De.json"}));
}

TEST_F(LocalizationTest, LocalizedStringReadsItsReferenceFromContent) {
    LocalizedString s;
    nlohmann::json j = {{"table", "Menu"}, {"entry", "Buy"}};
    AssetLoadContext ctx("inline");
    JsonReader reader(j, ctx, true);
    s.Reflect(reader);
    ASSERT_TRUE(ctx.Ok());
    EXPECT_EQ(s.TableReference(), "Menu");
    EXPECT_EQ(s.EntryReference(), "Buy");
    // This test has run no frame, so selecting a locale and looking up a text must work without
    // waiting for initialisation.
    LocalizationSettings::SetSelectedLocale("de");
    EXPECT_EQ(s.GetLocalizedString(), "Kaufen");
    LocalizedString copy = s;  // the reference, not the listeners
    EXPECT_EQ(copy.GetLocalizedString(), "Kaufen");
    EXPECT_EQ(copy.ListenerCount(), 0);
}

TEST_F(LocalizationTest, ResetForgetsTheSelection) {
    Frame();
    LocalizationSettings::SetSelectedLocale("de");
    Application::Reset();
    EXPECT_EQ(LocalizationSettings::SelectedLocale().code, "en");
    // Checked after SelectedLocale() was read, so merely asking for the locale must not mark
    // initialisation as complete.
    EXPECT_FALSE(LocalizationSettings::IsInitialized());
}

TEST_F(LocalizationTest, ShippedTablesLoad) {
    AssetDatabase::SetContentRoot(previousRoot_);
    AssetDatabase::Clear();
    Frame();
    std::vector<std::string> codes;
    for (const auto& l : LocalizationSettings::AvailableLocales()) codes.push_back(l.code);
    // The comparison covers the order as well as the codes, so shipping another locale means
    // extending this list.
    EXPECT_EQ(codes, (std::vector<std::string>{"de", "en"}));
    EXPECT_TRUE(AssetDatabase::Errors().empty());
}
