/*
 * Keeps the process-wide localization state: the loaded locales, the selected one, the events and
 * the list of tracked strings. The first call that needs the tables loads them at once, while the
 * operation handle turns done only in an Update on a later frame, which raises Initialized and
 * then refreshes the tracked strings. After that a change of selection raises its event first and
 * refreshes the strings second. Reset returns everything to the state before loading.
 */
#include "engine/localization/LocalizationSettings.hpp"

#include <algorithm>
#include <set>

#include "engine/assets/AssetDatabase.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/localization/LocaleStrings.hpp"
#include "engine/localization/LocalizedString.hpp"

namespace engine {
namespace {

struct LocState {
    bool started = false;
    int64_t startFrame = 0;
    LocalizationOperation* op = nullptr;
    std::vector<Locale> locales;
    std::vector<const LocaleStrings*> strings;  // parallel to locales
    // Filled from the start because SelectedLocale and FontPath read it without loading the
    // tables.
    Locale selected{LocalizationSettings::DEFAULT_LOCALE, "English", ""};
    // SIZE_MAX means that nothing is chosen; it also fails the bounds test in LocalizedText when
    // no locale was found.
    size_t selectedIndex = SIZE_MAX;
    Event<const Locale&> changed;
    Event<> initialized;
    std::vector<LocalizedString*> tracked;
    std::set<std::string> missingLogged;
};

LocState& S() {
    // Never destroyed: objects still alive at exit are torn down after static
    // destructors may already have run (see SceneManager), and their hooks use this.
    static LocState& s = *new LocState;
    return s;
}

LocalizationOperation& Op() {
    static LocalizationOperation op;
    return op;
}

// Loads every locale's tables; the selection falls to English, or the first locale.
void Load() {
    auto& s = S();
    if (s.started) return;
    // Set before the loading, so an attempt that finds no tables is not repeated on each lookup;
    // only Reset allows another.
    s.started = true;
    s.startFrame = Time::FrameCount();
    for (const std::string& path : AssetDatabase::List(LocalizationSettings::TABLE_FOLDER)) {
        const LocaleStrings* strings = AssetDatabase::Load<LocaleStrings>(path);
        if (!strings) continue;
        const Locale& l = strings->GetLocale();
        // The first file listed for a code wins. Both vectors are pushed together below, so one
        // index serves both.
        if (std::any_of(s.locales.begin(), s.locales.end(), [&](const Locale& x) { return x.code == l.code; })) {
            Log::Warning("Locale " + l.code + " is defined twice; " + path + " is ignored");
            continue;
        }
        s.locales.push_back(l);
        s.strings.push_back(strings);
    }
    if (s.locales.empty()) {
        Log::Error("No string tables found under content folder " + std::string(LocalizationSettings::TABLE_FOLDER));
        return;
    }
    // Keep a selection made before the tables were known when it exists.
    for (size_t i = 0; i < s.locales.size(); ++i)
        if (s.locales[i].code == s.selected.code) s.selectedIndex = i;
    // With the locales "de" and "fr" and "en" selected, both searches leave SIZE_MAX, and the
    // index falls to 0, "de".
    if (s.selectedIndex == SIZE_MAX) {
        for (size_t i = 0; i < s.locales.size(); ++i)
            if (s.locales[i].code == LocalizationSettings::DEFAULT_LOCALE) s.selectedIndex = i;
    }
    if (s.selectedIndex == SIZE_MAX) s.selectedIndex = 0;
    s.selected = s.locales[s.selectedIndex];
}

void NotifyTracked() {
    // Listeners may create or destroy strings while they are called. The loop therefore runs over
    // a copy, and each pointer is looked up in the live list before use, since a destroyed string
    // has removed itself there.
    const std::vector<LocalizedString*> snapshot = S().tracked;
    for (LocalizedString* l : snapshot) {
        const auto& now = S().tracked;
        if (std::find(now.begin(), now.end(), l) != now.end()) l->RefreshString();
    }
}

}  // namespace

const LocalizationOperation& LocalizationSettings::InitializationOperation() {
    Load();
    return Op();
}

const std::vector<Locale>& LocalizationSettings::AvailableLocales() {
    Load();
    return S().locales;
}

const Locale& LocalizationSettings::SelectedLocale() { return S().selected; }

bool LocalizationSettings::SetSelectedLocale(const std::string& code) {
    Load();
    auto& s = S();
    for (size_t i = 0; i < s.locales.size(); ++i) {
        if (s.locales[i].code != code) continue;
        // Selecting the current locale again succeeds without raising the event.
        if (i == s.selectedIndex) return true;
        s.selectedIndex = i;
        s.selected = s.locales[i];
        // A copy, because a listener may select another locale and so overwrite s.selected while
        // later listeners still read the argument.
        const Locale now = s.selected;
        s.changed.Invoke(now);
        // Before completion the strings are left alone; Update delivers their text in the locale
        // selected by then.
        if (Op().IsDone()) NotifyTracked();
        return true;
    }
    Log::Warning("Locale " + code + " is not available");
    return false;
}

Event<const Locale&>& LocalizationSettings::SelectedLocaleChanged() { return S().changed; }
Event<>& LocalizationSettings::Initialized() { return S().initialized; }

std::string LocalizationSettings::GetLocalizedString(std::string_view table, std::string_view entry) {
    return LocalizedText(table, entry);
}

const std::string& LocalizationSettings::LocalizedText(std::string_view table, std::string_view entry) {
    static const std::string none;
    Load();
    auto& s = S();
    if (s.selectedIndex < s.strings.size()) {
        if (const std::string* text = s.strings[s.selectedIndex]->Find(table, entry)) return *text;
    }
    const std::string tableName(table), entryName(entry);
    // The locale is part of the key, so an entry missing in two locales is logged once for each.
    const std::string key = s.selected.code + "\n" + tableName + "\n" + entryName;
    if (s.missingLogged.insert(key).second)
        Log::Warning("No translation found for '" + entryName + "' in table '" + tableName + "' (" + s.selected.code + ")");
    return none;
}

const std::string& LocalizationSettings::FontPath() { return S().selected.fontPath; }

void LocalizationSettings::Update() {
    auto& s = S();
    auto& op = Op();
    // Loading begun on frame 10 is not completed by an Update on frame 10, but by one on frame 11.
    if (!s.started || op.done_ || Time::FrameCount() <= s.startFrame) return;
    // The handle is marked before the event, so listeners that ask IsInitialized already see true.
    op.done_ = true;
    op.succeeded_ = !s.locales.empty();
    s.initialized.Invoke();
    NotifyTracked();
}

void LocalizationSettings::Reset() {
    auto& s = S();
    // Strings that outlive the reset forget that they were tracked.
    for (LocalizedString* l : s.tracked) l->tracked_ = false;
    // Listeners of both events are dropped too, and the next call that needs the tables loads them
    // again.
    s = LocState{};
    // Assigned in place: references to the handle stay valid and read as not done.
    Op() = LocalizationOperation{};
}

// Does not look for duplicates; the string's own tracked_ flag keeps it from joining twice.
void LocalizationSettings::Track(LocalizedString* s) { S().tracked.push_back(s); }
void LocalizationSettings::Untrack(LocalizedString* s) { std::erase(S().tracked, s); }

}  // namespace engine
