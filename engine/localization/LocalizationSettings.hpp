#pragma once
// The localization of the game: the locales found under content "localization/"
// (one LocaleStrings file each), the selected locale with its change event, and text
// lookup by table and entry. Initialisation loads the tables when it starts and
// completes on a later frame (the first frame after the one that started it);
// localized strings joined before then get their text when it completes.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/localization/Locale.hpp"
#include "engine/localization/LocalizationOperation.hpp"

namespace engine {

class LocalizedString;

class LocalizationSettings {
public:
    static constexpr const char* TABLE_FOLDER = "localization";
    static constexpr const char* DEFAULT_LOCALE = "en";

    // Starts the initialisation if it has not started; the same handle every time.
    static const LocalizationOperation& InitializationOperation();
    static bool IsInitialized() { return InitializationOperation().IsDone(); }

    static const std::vector<Locale>& AvailableLocales();
    static const Locale& SelectedLocale();
    // False (logged) for a locale that is not available.
    static bool SetSelectedLocale(const std::string& code);
    // Raised with the new locale whenever the selection changes.
    static Event<const Locale&>& SelectedLocaleChanged();
    // Raised once when the initialisation completes.
    static Event<>& Initialized();

    // The entry's text in the selected locale; empty (logged once) when missing.
    static std::string GetLocalizedString(std::string_view table, std::string_view entry);
    // The same text where the string tables keep it, for writing into a kept buffer
    // without a copy; valid until the tables are loaded again.
    static const std::string& LocalizedText(std::string_view table, std::string_view entry);
    // The content path of the selected locale's font asset.
    static const std::string& FontPath();

    // Localization module.
    static void Update();
    static void Reset();

private:
    friend class LocalizedString;
    static void Track(LocalizedString* s);
    static void Untrack(LocalizedString* s);
};

}  // namespace engine
