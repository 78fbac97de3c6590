/*
 * Resolves a table and entry pair through the localization settings and hands the text to
 * listeners. The first listener puts the string on the tracked list, where it stays until it is
 * destroyed or the settings are reset.
 */
#include "engine/localization/LocalizedString.hpp"

#include "engine/core/Reflect.hpp"
#include "engine/localization/LocalizationSettings.hpp"

namespace engine {

// Goes through SetReference, so this string keeps its own listeners and they receive the new text.
LocalizedString& LocalizedString::operator=(const LocalizedString& o) {
    if (this != &o) SetReference(o.table_, o.entry_);
    return *this;
}

LocalizedString::~LocalizedString() {
    if (tracked_) LocalizationSettings::Untrack(this);
}

void LocalizedString::SetReference(std::string table, std::string entry) {
    table_ = std::move(table);
    entry_ = std::move(entry);
    if (tracked_ && LocalizationSettings::IsInitialized()) RefreshString();
}

std::string LocalizedString::GetLocalizedString() const { return LocalizedText(); }

const std::string& LocalizedString::LocalizedText() const {
    static const std::string none;
    if (IsEmpty()) return none;
    return LocalizationSettings::LocalizedText(table_, entry_);
}

void LocalizedString::AddStringChanged(Delegate<void(const std::string&)> listener) {
    changed_.Add(listener);
    Joined(listener);
}

void LocalizedString::Joined(const Delegate<void(const std::string&)>& listener) {
    if (!tracked_) {
        LocalizationSettings::Track(this);
        tracked_ = true;
    }
    // Before initialisation completes the text comes with its completion.
    if (LocalizationSettings::IsInitialized()) listener(GetLocalizedString());
}

void LocalizedString::RefreshString() {
    // A tracked string may have lost its listeners; leaving here spares the lookup and its
    // possible warning.
    if (changed_.Empty()) return;
    changed_.Invoke(GetLocalizedString());
}

void LocalizedString::Reflect(Reflector& r) {
    r("table", table_);
    r("entry", entry_);
}

}  // namespace engine
