#pragma once
// A reference to one entry of a string table, resolved in the selected locale. Its
// change event delivers the text whenever the locale changes, and also at once when
// a listener joins (or, before localization has initialised, when it completes).
// Copies take the reference, not the listeners.
#include <string>

#include "engine/core/Event.hpp"

namespace engine {

class Reflector;

class LocalizedString {
public:
    LocalizedString() = default;
    LocalizedString(std::string table, std::string entry) : table_(std::move(table)), entry_(std::move(entry)) {}
    LocalizedString(const LocalizedString& o) : table_(o.table_), entry_(o.entry_) {}
    LocalizedString& operator=(const LocalizedString& o);
    ~LocalizedString();

    const std::string& TableReference() const { return table_; }
    const std::string& EntryReference() const { return entry_; }
    bool IsEmpty() const { return table_.empty() || entry_.empty(); }
    // A new reference; listeners get its text at once.
    void SetReference(std::string table, std::string entry);

    std::string GetLocalizedString() const;
    // The same text where the string tables keep it (see LocalizationSettings::LocalizedText).
    const std::string& LocalizedText() const;

    void AddStringChanged(Delegate<void(const std::string&)> listener);
    template <class C>
    void AddStringChanged(C* object, void (C::*method)(const std::string&)) {
        changed_.Add(object, method);
        Joined(Delegate<void(const std::string&)>::Bind(object, method));
    }
    void RemoveStringChanged(const Delegate<void(const std::string&)>& listener) { changed_.Remove(listener); }
    template <class C>
    void RemoveStringChanged(C* object, void (C::*method)(const std::string&)) {
        changed_.Remove(object, method);
    }
    int ListenerCount() const { return changed_.Count(); }
    // Delivers the current text to every listener.
    void RefreshString();

    void Reflect(Reflector& r);

private:
    friend class LocalizationSettings;
    // Tracks this string and hands the new listener the current text when there is one.
    void Joined(const Delegate<void(const std::string&)>& listener);

    std::string table_;
    std::string entry_;
    Event<const std::string&> changed_;
    bool tracked_ = false;
};

}  // namespace engine
