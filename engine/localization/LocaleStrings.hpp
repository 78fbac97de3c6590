#pragma once
// The string tables of one locale, a content file under "localization/":
//   {"type": "LocaleStrings", "locale": "de", "name": "Deutsch",
//    "font": "fonts/DejaVuSans.json",
//    "tables": {"Menu": {"Buy": "Kaufen", "Select": "Auswählen"}}}
#include <map>
#include <string>

#include "engine/core/Asset.hpp"
#include "engine/localization/Locale.hpp"

namespace engine {

class LocaleStrings : public Asset {
public:
    const Locale& GetLocale() const { return locale_; }
    // Null when the table or the entry is missing.
    const std::string* Find(const std::string& table, const std::string& entry) const;
    bool HasTable(const std::string& table) const { return tables_.count(table) > 0; }

private:
    friend struct LocaleStringsLoader;
    Locale locale_;
    std::map<std::string, std::map<std::string, std::string>> tables_;
};

}  // namespace engine
