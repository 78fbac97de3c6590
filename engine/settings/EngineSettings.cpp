/*
 * Checks, stores, logs and applies named settings written by the game. Set looks the setting up in
 * TABLE, refuses values outside its limits, and passes an accepted one to Apply, which forwards it
 * to the frame limiter, the clocks or the input when the engine acts on it. Refused and accepted
 * writes alike go into one log with the frame they came in. Get asks the owner of a setting where
 * there is one and otherwise reads the stored number. A module repeats the vertical sync check at
 * each frame's start and restores the defaults on reset.
 */
#include "engine/settings/EngineSettings.hpp"

#include <SDL.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Application.hpp"
#include "engine/core/FrameLimiter.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Graphics.hpp"
#include "engine/settings/Memory.hpp"

namespace engine {
namespace {

// Decides how a value is written as text and whether it must be a whole number: every kind but
// Float must.
enum class Kind { Bool, Int, Float, Resolution, Projection };

// One row of TABLE, found by using the EngineSetting as index, so a new setting needs its row at
// the same place. A missing last row still compiles and leaves a null name. Both limits are
// themselves allowed. The effect flag is only reported by HasEffect; Apply has its own switch, and
// the two must be kept in step.
struct Entry {
    const char* name;
    Kind kind;
    double defaultValue;
    double min, max;
    bool effect;
};

using S_ = EngineSetting;
constexpr double BIG = 1e6;

// In the order of EngineSetting.
constexpr std::array<Entry, ENGINE_SETTING_COUNT> TABLE = {{
    {"targetFrameRate", Kind::Int, -1, -1, 1000, true},
    {"vSyncCount", Kind::Int, 1, 0, 4, true},
    {"maximumDeltaTime", Kind::Float, 1.0 / 3.0, 1e-4, 10, true},
    {"fixedDeltaTime", Kind::Float, 0.02, 1e-4, 10, true},
    {"timeScale", Kind::Float, 1, 0, 100, true},
    {"touchAsMouse", Kind::Bool, 1, 0, 1, true},
    {"qualityLevel", Kind::Int, EngineSettings::QUALITY_LEVEL_COUNT - 1, 0, EngineSettings::QUALITY_LEVEL_COUNT - 1, false},
    {"shadowDistance", Kind::Float, 40, 0, BIG, false},
    {"shadowResolution", Kind::Resolution, 1, 0, 3, false},
    {"shadowCascades", Kind::Int, 2, 0, 4, false},
    {"shadowProjection", Kind::Projection, 1, 0, 1, false},
    {"globalTextureMipmapLimit", Kind::Int, 0, 0, 14, false},
    {"antiAliasing", Kind::Int, 0, 0, 8, false},
    {"lodBias", Kind::Float, 1, 0, BIG, false},
    {"maximumLodLevel", Kind::Int, 0, 0, 7, false},
    {"particleRaycastBudget", Kind::Int, 256, 0, 4096, false},
    {"softParticles", Kind::Bool, 0, 0, 1, false},
    {"realtimeReflectionProbes", Kind::Bool, 1, 0, 1, false},
    {"billboardsFaceCameraPosition", Kind::Bool, 1, 0, 1, false},
    {"resolutionScalingFixedDpiFactor", Kind::Float, 1, 0.01, 10, false},
    {"asyncUploadBufferSize", Kind::Int, 16, 2, 2047, false},
    {"asyncUploadTimeSlice", Kind::Int, 2, 1, 33, false},
    {"streamingMipmapsActive", Kind::Bool, 0, 0, 1, false},
    {"streamingMipmapsMaxLevelReduction", Kind::Int, 2, 0, 7, false},
    {"streamingMipmapsMaxFileIoRequests", Kind::Int, 1024, 1, 4096, false},
    {"solverIterations", Kind::Int, 6, 1, 255, false},
    {"solverVelocityIterations", Kind::Int, 1, 1, 255, false},
    {"queriesHitTriggers", Kind::Bool, 1, 0, 1, false},
    {"queriesHitBackfaces", Kind::Bool, 0, 0, 1, false},
    {"defaultContactOffset", Kind::Float, 0.01, 1e-5, BIG, false},
    {"sleepThreshold", Kind::Float, 0.005, 0, BIG, false},
    {"autoSimulation", Kind::Bool, 1, 0, 1, false},
    {"autoSyncTransforms", Kind::Bool, 0, 0, 1, false},
}};

// Holds the last accepted value of each setting, starting from the defaults, and the log of
// writes. For settings that Get reads from their owner, the number here is a copy that may be out
// of date.
struct SettingsState {
    std::array<double, ENGINE_SETTING_COUNT> values{};
    std::vector<SettingWrite> writes;
    SettingsState() {
        for (size_t i = 0; i < TABLE.size(); ++i) values[i] = TABLE[i].defaultValue;
    }
};

// Built on first use, so it is ready even for a caller that runs during static initialisation.
SettingsState& St() {
    static SettingsState s;
    return s;
}

std::string FloatText(double v) {
    const auto f = static_cast<float>(v);
    char buf[32];
    for (int p = 1; p <= 9; ++p) {
        std::snprintf(buf, sizeof buf, "%.*g", p, static_cast<double>(f));
        if (std::strtof(buf, nullptr) == f) break;
    }
    return buf;
}

std::string ValueText(Kind kind, double v) {
    switch (kind) {
        case Kind::Bool: return v != 0 ? "true" : "false";
        case Kind::Int: return std::to_string(static_cast<long long>(v));
        case Kind::Float: return FloatText(v);
        case Kind::Resolution: {
            static const char* names[] = {"Low", "Medium", "High", "VeryHigh"};
            const int i = static_cast<int>(v);
            // Set makes the text before it checks the value, so an index beyond the names can
            // arrive here; 7 is then written as "7".
            return i >= 0 && i < 4 ? names[i] : std::to_string(i);
        }
        case Kind::Projection: return static_cast<int>(v) == 0 ? "CloseFit" : "StableFit";
    }
    return "";
}

const char* SpeakerModeName(SpeakerMode m) {
    switch (m) {
        case SpeakerMode::Mono: return "Mono";
        case SpeakerMode::Stereo: return "Stereo";
        case SpeakerMode::Quad: return "Quad";
        case SpeakerMode::Surround: return "Surround";
        case SpeakerMode::Mode5point1: return "Mode5point1";
        case SpeakerMode::Mode7point1: return "Mode7point1";
    }
    return "";
}

// The log grows with every call until ClearWrites or Reset empties it. Names need not be in TABLE:
// the audio calls and the quality flag use their own.
void Record(const char* name, std::string text, double number, bool taken) {
    St().writes.push_back({name, std::move(text), number, taken, Time::FrameCount()});
}

// The window's vertical sync follows the setting, also for a window opened after the
// write. Tried once per renderer and value, so a driver that cannot switch it is not
// asked every frame.
struct VSyncSync {
    SDL_Renderer* renderer = nullptr;
    // Matches neither 0 nor 1, so the first Apply is never taken for a repeat.
    int tried = -1;
    void Apply() {
        SDL_Window* window = Graphics::NativeWindow();
        SDL_Renderer* r = window ? SDL_GetRenderer(window) : nullptr;
        // SDL is only told on or off here, so counts from 1 to 4 all mean on.
        const int wanted = EngineSettings::GetInt(EngineSetting::VSyncCount) > 0 ? 1 : 0;
        if (r == renderer && wanted == tried) return;
        // Noted even when there is no renderer yet; a window opened later then differs from the
        // null kept here and gets the setting.
        renderer = r;
        tried = wanted;
        if (r && SDL_RenderSetVSync(r, wanted) != 0)
            Log::Warning(std::string("Engine settings: the window's vertical sync cannot change: ") + SDL_GetError());
    }
};

VSyncSync& VSync() {
    static VSyncSync v;
    return v;
}

void Apply(EngineSetting s, double v) {
    switch (s) {
        case S_::TargetFrameRate: FrameLimiter::Shared().SetTargetFrameRate(static_cast<int>(v)); break;
        case S_::VSyncCount:
            FrameLimiter::Shared().SetPresentWaitsForDisplay(v > 0);
            VSync().Apply();
            break;
        case S_::MaximumDeltaTime: Time::SetMaximumDeltaTime(static_cast<float>(v)); break;
        case S_::FixedDeltaTime: Time::SetFixedDeltaTime(static_cast<float>(v)); break;
        case S_::TimeScale: Time::SetTimeScale(static_cast<float>(v)); break;
        case S_::TouchAsMouse: Input::SetSimulateMouseWithTouches(v != 0); break;
        default: break;  // recorded only
    }
}

// The finite check is needed besides the limits, because NaN compares false with both and would
// pass them. For vSyncCount, 0 and 4 are accepted, 5 is out of range and 1.5 is not whole.
bool Valid(const Entry& e, double v) {
    if (!std::isfinite(v) || v < e.min || v > e.max) return false;
    if (e.kind != Kind::Float && v != std::floor(v)) return false;
    return true;
}

// Runs after the window module, so that a window opened since the last frame gets the
// vertical sync in force; its reset also forgets the memory hooks' state.
class SettingsModule final : public EngineModule {
public:
    SettingsModule() { Application::AddModule(this, 6); }
    void BeginFrame() override { VSync().Apply(); }
    void Reset() override {
        EngineSettings::Reset();
        Memory::Reset();
    }
};
// Constructing this object is what registers the module; no other code here names it.
SettingsModule settingsModule;

}  // namespace

// A value outside the enum's settings, Count included, gives an empty name instead of reading past
// the table.
const char* EngineSettings::Name(EngineSetting setting) {
    const int i = static_cast<int>(setting);
    return i >= 0 && i < ENGINE_SETTING_COUNT ? TABLE[static_cast<size_t>(i)].name : "";
}

bool EngineSettings::HasEffect(EngineSetting setting) {
    const int i = static_cast<int>(setting);
    return i >= 0 && i < ENGINE_SETTING_COUNT && TABLE[static_cast<size_t>(i)].effect;
}

double EngineSettings::Get(EngineSetting setting) {
    const int i = static_cast<int>(setting);
    if (i < 0 || i >= ENGINE_SETTING_COUNT) return 0;
    // Settings the engine keeps itself read from there: the game may change them directly.
    switch (setting) {
        case S_::TargetFrameRate: return FrameLimiter::Shared().TargetFrameRate();
        case S_::MaximumDeltaTime: return Time::MaximumDeltaTime();
        case S_::FixedDeltaTime: return Time::FixedDeltaTime();
        case S_::TimeScale: return Time::TimeScale();
        case S_::TouchAsMouse: return Input::SimulateMouseWithTouches() ? 1 : 0;
        default: return St().values[static_cast<size_t>(i)];
    }
}

// Rounds to the nearest whole number, halves away from zero, instead of cutting off: a lodBias of
// 1.5 reads as 2.
int EngineSettings::GetInt(EngineSetting setting) { return static_cast<int>(std::lround(Get(setting))); }

// Returns whether the value was taken. An unknown setting is turned down without a log entry,
// while a value refused by its limits is logged with taken = false and leaves the setting as it
// was.
bool EngineSettings::Set(EngineSetting setting, double value) {
    const int i = static_cast<int>(setting);
    if (i < 0 || i >= ENGINE_SETTING_COUNT) return false;
    const Entry& e = TABLE[static_cast<size_t>(i)];
    // A frame-rate target below 0 means the platform's default, as -1 does.
    if (setting == S_::TargetFrameRate && value < -1 && value == std::floor(value)) value = -1;
    // Made after the frame-rate adjustment, so a target of -5 is logged as "-1"; -1.5 is not
    // whole, is not adjusted and is refused below.
    const std::string text = ValueText(e.kind, value);
    if (!Valid(e, value)) {
        Log::Warning(std::string("Engine setting ") + e.name + " refused: " + (std::isfinite(value) ? FloatText(value) : "not a number"));
        Record(e.name, text, value, false);
        return false;
    }
    // Must come before Apply: for the vertical sync, Apply reads the count back through GetInt and
    // would otherwise act on the previous one.
    St().values[static_cast<size_t>(i)] = value;
    Record(e.name, text, value, true);
    Apply(setting, value);
    return true;
}

// The flag changes nothing but the log. An accepted level leaves two entries, the level and then
// the flag; a refused one leaves only its own.
bool EngineSettings::SetQualityLevel(int level, bool applyExpensiveChanges) {
    if (!Set(EngineSetting::QualityLevel, level)) return false;
    Record("applyExpensiveChanges", applyExpensiveChanges ? "true" : "false", applyExpensiveChanges ? 1 : 0, true);
    return true;
}

bool EngineSettings::ResetAudioConfiguration(const AudioConfiguration& c) {
    const bool taken = AudioSettings::Reset(c);
    // The audio settings have decided by now, and their answer is logged as it is. A whole
    // configuration has no single number, so the entry carries 0 and the text tells the rest, as
    // in "Stereo 48000 Hz, buffer 1024, voices 32/512".
    Record("audioConfiguration",
           std::string(SpeakerModeName(c.speakerMode)) + " " + std::to_string(c.sampleRate) + " Hz, buffer " +
               std::to_string(c.dspBufferSize) + ", voices " + std::to_string(c.numRealVoices) + "/" +
               std::to_string(c.numVirtualVoices),
           0, taken);
    return taken;
}

bool EngineSettings::SetOutputSampleRate(int rate) {
    const bool taken = AudioSettings::SetOutputSampleRate(rate);
    Record("outputSampleRate", std::to_string(rate), rate, taken);
    return taken;
}

bool EngineSettings::SetDspBufferSize(int bufferLength, int numBuffers) {
    const bool taken = AudioSettings::SetDSPBufferSize(bufferLength, numBuffers);
    // Both arguments show in the text, as "1024 x 4", but the entry's number is the buffer length
    // alone.
    Record("dspBufferSize", std::to_string(bufferLength) + " x " + std::to_string(numBuffers), bufferLength, taken);
    return taken;
}

// Refers to the live log: later writes show up in it, and they may move its elements, so don't
// hold references to single entries.
const std::vector<SettingWrite>& EngineSettings::Writes() { return St().writes; }

// Returns copies, oldest first, which later writes and ClearWrites leave alone; a name never
// written gives an empty list.
std::vector<SettingWrite> EngineSettings::WritesOf(const std::string& name) {
    std::vector<SettingWrite> out;
    for (const auto& w : St().writes)
        if (w.name == name) out.push_back(w);
    return out;
}

void EngineSettings::ClearWrites() { St().writes.clear(); }

void EngineSettings::Reset() {
    // Brings back the stored defaults and empties the log in one step.
    St() = SettingsState{};
    FrameLimiter::Shared().Reset();
    // Forgets what was last tried, so the next BeginFrame sets the vertical sync again from the
    // default count, even on the same renderer.
    VSync() = VSyncSync{};
}

}  // namespace engine
