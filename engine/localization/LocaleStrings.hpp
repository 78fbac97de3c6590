#pragma once
// The string tables of one locale, a content file under "localization/":
//   {"type": "LocaleStrings", "locale": "de", "name": "Deutsch",
//    "font": "fonts/DejaVuSans.json",
//    "tables": {"Menu": {"Buy": "Kaufen", "Select": "Auswählen"}}}
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Asset.hpp"
#include "engine/localization/Locale.hpp"

namespace engine {

class LocaleStrings : public Asset {
public:
    const Locale& GetLocale() const { return locale_; }
    // Null when the table or the entry is missing.
    const std::string* Find(std::string_view table, std::string_view entry) const;
    bool HasTable(std::string_view table) const { return tables_.find(table) != tables_.end(); }

private:
    friend struct LocaleStringsLoader;
    Locale locale_;
    // Looked up by views, so that a lookup by a literal makes no string.
    std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> tables_;
};

}  // namespace engine
