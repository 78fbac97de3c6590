#pragma once
// The few shapes the code-built screens (menu, pause menu, result screen) are made of:
// rectangles placed by their centre, colour fills, text and list items.
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/TextLabel.hpp"

namespace Nocthar::SceneUi {

// A rectangle under parent, anchored at one point of it (or stretched over it when the
// anchors differ), placed by its centre.
engine::GameObject* Node(const std::string& name, engine::Transform* parent, engine::Vector2 anchorMin,
                         engine::Vector2 anchorMax, engine::Vector2 position, engine::Vector2 size);
engine::GameObject* Centred(const std::string& name, engine::Transform* parent, engine::Vector2 position,
                            engine::Vector2 size);
// Over the whole parent, grown (or, negative, shrunk) by inset.
engine::GameObject* Stretched(const std::string& name, engine::Transform* parent, engine::Vector2 inset = {0, 0});
engine::Image* Fill(engine::GameObject* go, engine::Color color);
// Text never catches the pointer: clicks go to what lies under it.
engine::TextLabel* Label(const std::string& name, engine::Transform* parent, engine::Vector2 position,
                         engine::Vector2 size, const std::string& text, float fontSize,
                         engine::TextAlignment alignment = engine::TextAlignment::MiddleCenter,
                         engine::Color color = engine::Color::White());
// A list item: a highlight frame (the item's first image, shown while selected) behind
// its caption.
engine::GameObject* Choice(const std::string& name, engine::Transform* parent, engine::Vector2 position,
                           const std::string& caption, engine::Vector2 size);

}  // namespace Nocthar::SceneUi
