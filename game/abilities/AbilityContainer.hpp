#pragma once
// One HUD slot of an owned ability: its icon (whose sprite names the ability) and its
// level. The result screen walks the same slots.
#include <cstdint>

#include "engine/core/Component.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/TextLabel.hpp"

namespace Nocthar {

class AbilityContainer : public engine::Component {
public:
    engine::Image* AbilityImage() const { return abilityImage; }
    engine::RectTransform* ImageRect() const { return imageRect; }
    engine::RectTransform* ContainerRect() const { return containerRect; }
    engine::TextLabel* LevelText() const { return levelText; }
    int32_t Level() const { return level; }
    void SetLevel(int32_t l) { level = l; }
    // Parts made in code rather than read from a template.
    void SetAbilityImage(engine::Image* image) { abilityImage = image; }
    void SetLevelText(engine::TextLabel* text) { levelText = text; }

    void Reflect(engine::Reflector& r) override;

private:
    engine::Image* abilityImage = nullptr;
    engine::RectTransform* imageRect = nullptr;
    engine::RectTransform* containerRect = nullptr;
    engine::TextLabel* levelText = nullptr;
    int32_t level = 0;
};

}  // namespace Nocthar
