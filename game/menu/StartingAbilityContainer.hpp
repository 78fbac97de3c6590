#pragma once
// One starting ability on a character card: its picture, name and description (the
// card fills them); the type and damage lines keep the template's content.
#include "engine/core/Component.hpp"

namespace engine {
class Image;
class RectTransform;
class TextLabel;
}  // namespace engine

namespace Nocthar {

class StartingAbilityContainer : public engine::Component {
public:
    void Reflect(engine::Reflector& r) override;

    engine::Image* AbilityImage = nullptr;
    engine::RectTransform* ImageRect = nullptr;
    engine::RectTransform* ContainerRect = nullptr;
    engine::TextLabel* Name = nullptr;
    engine::TextLabel* Type = nullptr;
    engine::TextLabel* Dame = nullptr;
    engine::TextLabel* Desc = nullptr;
};

}  // namespace Nocthar
