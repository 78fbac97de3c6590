#pragma once
// A component that follows the selected locale's font: while enabled it delivers the
// font asset path of the locale (when localization has initialised, and on every
// change of locale) to UpdateAsset, whose base raises OnUpdateAsset. The UI resolves
// the path to its font.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/localization/Locale.hpp"

namespace engine {

class LocalizedFontEvent : public Component {
public:
    Event<const std::string&> OnUpdateAsset;

    void OnEnable() override;
    void OnDisable() override;

    virtual void UpdateAsset(const std::string& fontPath);

private:
    void LocaleChanged(const Locale& locale);
    void InitializationDone();
};

}  // namespace engine
