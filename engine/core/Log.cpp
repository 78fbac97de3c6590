/*
 * Prints log lines with a level prefix and copies each one into every LogCapture alive at that
 * moment. A capture adds itself to a shared list when built and removes itself when destroyed. One
 * mutex guards that list, the console switch and the writing itself.
 */
#include "engine/core/Log.hpp"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {
std::mutex& LogMutex() {
    static auto& m = *new std::mutex;  // never destroyed: hooks log during teardown at exit
    return m;
}
// Holds plain pointers that own nothing, and is used only with LogMutex held.
std::vector<LogCapture*>& Captures() {
    static auto& c = *new std::vector<LogCapture*>;  // never destroyed, as above
    return c;
}
bool& ConsoleEnabled() {
    static bool enabled = true;
    return enabled;
}
const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "[info] ";
        case LogLevel::Warning: return "[warning] ";
        case LogLevel::Error: return "[error] ";
    }
    return "";
}
}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

// Printing and capturing happen under one lock, so lines from several threads keep the same order
// in both. The mutex is not recursive: nothing called from here may log.
void Log::Write(LogLevel level, std::string_view text) {
    std::lock_guard lock(LogMutex());
    if (ConsoleEnabled()) {
        std::FILE* out = level == LogLevel::Info ? stdout : stderr;
        // The view need not end in a zero, so its length is passed along with it.
        std::fprintf(out, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
        std::fflush(out);
    }
    // Runs even with the console off. The text is copied because the view may not outlive the
    // call, and the prefix is left out.
    for (LogCapture* c : Captures()) c->entries_.push_back({level, std::string(text)});
}

void Log::SetConsoleEnabled(bool enabled) {
    std::lock_guard lock(LogMutex());
    ConsoleEnabled() = enabled;
}

LogCapture::LogCapture() {
    std::lock_guard lock(LogMutex());
    Captures().push_back(this);
}

// Taking the lock makes destruction wait for a Write in progress, which might still be adding to
// entries_.
LogCapture::~LogCapture() {
    std::lock_guard lock(LogMutex());
    auto& c = Captures();
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

// Compares the whole text, not a part of it: "Load" does not match an entry "Load failed".
bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const LogEntry& e) { return e.level == level && e.text == text; });
}

int LogCapture::Count(std::string_view text) const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                          [&](const LogEntry& e) { return e.text == text; }));
}

}  // namespace engine
