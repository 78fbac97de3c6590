#pragma once
// The one-line texts that describe an upgrade step on an ability card:
//   ("Damage", 0.1f) -> "Damage: +10%\n"   ("Amount", 1) -> "Amount: +1\n"
// A positive step gets a plus sign, a negative one carries its own minus, 0 has none.
// The percentage uses the decimal separator of the current culture.
#include <string>
#include <string_view>

namespace Nocthar {

class DescriptionUtils {
public:
    // A fraction shown as a percentage: at most 7 significant digits, trailing zeros dropped.
    static std::string GetUpgradeDescription(const std::string& upgradeName, float upgrade);
    static std::string GetUpgradeDescription(const std::string& upgradeName, int upgrade);
    // The same texts written onto the end of `text`, in its room.
    static void AppendUpgradeDescription(std::string& text, std::string_view upgradeName, float upgrade);
    static void AppendUpgradeDescription(std::string& text, std::string_view upgradeName, int upgrade);
};

}  // namespace Nocthar
