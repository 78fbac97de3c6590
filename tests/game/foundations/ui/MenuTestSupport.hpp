/*
 * Builds menu items for tests and reads their state back. MakeMenuItems creates a numbered row
 * under one parent, Objects extracts the list that a menu component takes, and Highlights reports
 * which images are enabled, in the same order. The structs hold plain pointers and delete nothing.
 */
#pragma once
// Menu items as the designer builds them: an object with a highlight image and a child
// holding the label.
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/TextLabel.hpp"
#include "game/foundations/ui/MenuSelection.hpp"

namespace foundations_test {

struct MenuItem {
    engine::GameObject* object = nullptr;
    engine::Image* highlight = nullptr;
    engine::TextLabel* label = nullptr;
};

inline MenuItem MakeMenuItem(const std::string& name, engine::Transform* parent = nullptr) {
    MenuItem item;
    item.object = engine::GameObject::Create(name, parent);
    item.highlight = item.object->AddComponent<engine::Image>();
    auto* text = engine::GameObject::Create(name + " label", item.object->GetTransform());
    item.label = text->AddComponent<engine::TextLabel>();
    // White differs from the colour NotificationTest expects once the menu has run, so a
    // recoloured label can be told from an untouched one.
    item.label->SetColor(engine::Color::White());
    return item;
}

inline std::vector<MenuItem> MakeMenuItems(int count, engine::Transform* parent = nullptr) {
    std::vector<MenuItem> items;
    // Names count from 0: the first object is "item 0" and its label object "item 0 label".
    for (int i = 0; i < count; ++i) items.push_back(MakeMenuItem("item " + std::to_string(i), parent));
    return items;
}

inline std::vector<engine::GameObject*> Objects(const std::vector<MenuItem>& items) {
    std::vector<engine::GameObject*> out;
    for (const auto& i : items) out.push_back(i.object);
    return out;
}

// Which items show their highlight image.
inline std::vector<bool> Highlights(const std::vector<MenuItem>& items) {
    std::vector<bool> out;
    for (const auto& i : items) out.push_back(i.highlight->Enabled());
    return out;
}

}  // namespace foundations_test
