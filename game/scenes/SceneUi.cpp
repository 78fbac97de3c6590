/*
 * Builds the UI rectangles of the code-built screens, with a single path for placing them. Node
 * creates the object and sets its RectTransform, Centred and Stretched fix the anchors for it, and
 * Fill and Label add the drawn component on top. Choice combines these into a list item whose
 * child order matters.
 */
#include "game/scenes/SceneUi.hpp"

#include "engine/ui/RectTransform.hpp"

namespace Nocthar::SceneUi {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

GameObject* Node(const std::string& name, engine::Transform* parent, Vector2 anchorMin, Vector2 anchorMax,
                 Vector2 position, Vector2 size) {
    GameObject* go = GameObject::Create(name, parent);
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->SetAnchors(anchorMin, anchorMax);
    rect->SetPivot({0.5f, 0.5f});
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return go;
}

GameObject* Centred(const std::string& name, engine::Transform* parent, Vector2 position, Vector2 size) {
    return Node(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
}

GameObject* Stretched(const std::string& name, engine::Transform* parent, Vector2 inset) {
    // With the anchors on opposite corners, the size delta is added to the parent's own size, so
    // an inset of {-8, -8} in a 300 by 60 parent gives 292 by 52, centred.
    return Node(name, parent, {0, 0}, {1, 1}, {0, 0}, inset);
}

engine::Image* Fill(GameObject* go, Color color) {
    auto* image = go->AddComponent<engine::Image>();
    image->SetColor(color);
    return image;
}

engine::TextLabel* Label(const std::string& name, engine::Transform* parent, Vector2 position, Vector2 size,
                         const std::string& text, float fontSize, engine::TextAlignment alignment, Color color) {
    auto* label = Centred(name, parent, position, size)->AddComponent<engine::TextLabel>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetAlignment(alignment);
    label->SetColor(color);
    label->SetRaycastTarget(false);
    return label;
}

GameObject* Choice(const std::string& name, engine::Transform* parent, Vector2 position, const std::string& caption,
                   Vector2 size) {
    static const Color HIGHLIGHT{0.98f, 0.78f, 0.25f, 1};
    static const Color BACK{0.2f, 0.15f, 0.3f, 1};
    GameObject* item = Centred(name, parent, position, size);
    // Created before Back, so it is the item's first image and lies behind it. It starts disabled,
    // and the caller enables it on selection.
    Fill(Stretched("Highlight", item->GetTransform()), HIGHLIGHT)->SetEnabled(false);
    // Eight less per axis leaves four units of Highlight showing on each side.
    Fill(Stretched("Back", item->GetTransform(), {-8, -8}), BACK);
    auto* label = Stretched("Caption", item->GetTransform(), {-8, -8})->AddComponent<engine::TextLabel>();
    label->SetText(caption);
    label->SetFontSize(30);
    label->SetAlignment(engine::TextAlignment::MiddleCenter);
    label->SetRaycastTarget(false);
    return item;
}

}  // namespace Nocthar::SceneUi
