#pragma once
// One HUD ability slot: the owned ability's icon (its sprite names the ability) and
// level. The result screen reuses it for its rows.
#include <cstdint>

#include "engine/core/Component.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/TextLabel.hpp"

namespace Nocthar {

class AbilityContainer : public engine::Component {
public:
    void Reflect(engine::Reflector& r) override;

    engine::Image* AbilityImage = nullptr;
    engine::RectTransform* ImageRect = nullptr;
    engine::RectTransform* ContainerRect = nullptr;
    engine::TextLabel* LevelText = nullptr;
    int32_t Level = 0;
};

}  // namespace Nocthar
