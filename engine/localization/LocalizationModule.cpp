// The localization's place in the frame loop: completes a pending initialisation at
// the start of the frame after it began.
#include "engine/core/Application.hpp"
#include "engine/localization/LocalizationSettings.hpp"

namespace engine {

class LocalizationModule : public EngineModule {
public:
    static constexpr int ORDER = 12;
    void BeginFrame() override { LocalizationSettings::Update(); }
    void Reset() override { LocalizationSettings::Reset(); }
};

namespace {
LocalizationModule module;
const bool registered = [] {
    Application::AddModule(&module, LocalizationModule::ORDER);
    return true;
}();
}  // namespace

}  // namespace engine
