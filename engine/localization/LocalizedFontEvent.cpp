/*
 * Passes the selected locale's font path on to listeners while the component is enabled. Enabling
 * subscribes to locale changes and either delivers the path at once or waits for the
 * initialisation to complete; disabling undoes both subscriptions.
 */
#include "engine/localization/LocalizedFontEvent.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/localization/LocalizationSettings.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(LocalizedFontEvent);

void LocalizedFontEvent::OnEnable() {
    LocalizationSettings::SelectedLocaleChanged().Add(this, &LocalizedFontEvent::LocaleChanged);
    // Initialized is not raised again for a late subscriber, so a component enabled afterwards has
    // to fetch the path itself.
    if (LocalizationSettings::IsInitialized()) {
        UpdateAsset(LocalizationSettings::FontPath());
    } else {
        LocalizationSettings::Initialized().Add(this, &LocalizedFontEvent::InitializationDone);
    }
}

void LocalizedFontEvent::OnDisable() {
    LocalizationSettings::SelectedLocaleChanged().Remove(this, &LocalizedFontEvent::LocaleChanged);
    LocalizationSettings::Initialized().Remove(this, &LocalizedFontEvent::InitializationDone);
}

void LocalizedFontEvent::UpdateAsset(const std::string& fontPath) { OnUpdateAsset.Invoke(fontPath); }

void LocalizedFontEvent::LocaleChanged(const Locale& locale) { UpdateAsset(locale.fontPath); }

void LocalizedFontEvent::InitializationDone() {
    LocalizationSettings::Initialized().Remove(this, &LocalizedFontEvent::InitializationDone);
    UpdateAsset(LocalizationSettings::FontPath());
}

}  // namespace engine
