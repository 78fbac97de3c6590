// The localization's place in the frame loop: completes a pending initialisation at
// the start of the frame after it began.
#include "engine/core/Application.hpp"
#include "engine/localization/LocalizationSettings.hpp"

namespace engine {

class LocalizationModule : public EngineModule {
public:
    void BeginFrame() override { LocalizationSettings::Update(); }
    void Reset() override { LocalizationSettings::Reset(); }
};

namespace {
LocalizationModule module;
const bool registered = [] {
    Application::AddModule(&module, ModuleSlot::Localization);
    return true;
}();
}  // namespace

}  // namespace engine
