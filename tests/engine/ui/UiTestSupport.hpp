/*
 * Supplies the fixture that the UI tests derive from or use directly. A test makes a canvas, hangs
 * rectangles under its GameObject and adds images to those, each helper returning the new
 * component for further setup. The pointer helpers edit the engine's shared list of samples, which
 * holds at most one entry per id as long as they alone fill it. Press and release marks stay until
 * ClearEdges, so it belongs between simulated frames.
 */
#pragma once
// A canvas on a screen, elements made in code, and pointer samples written the way the
// input module writes them.
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Pointers.hpp"
#include "engine/core/Screen.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "support/EngineTest.hpp"

namespace testing_support {

class UiTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Screen::SetSize(1280, 720);
    }

    engine::Canvas* MakeCanvas(float match = 0.5f) {
        auto* go = engine::GameObject::Create("Canvas");
        auto* c = go->AddComponent<engine::Canvas>();
        c->SetReferenceResolution({1280, 720});
        c->SetMatchWidthOrHeight(match);
        // Runs after the resolution and match are set, so this first layout already uses them.
        c->Layout();
        return c;
    }

    engine::RectTransform* MakeRect(engine::GameObject* parent, const std::string& name, engine::Vector2 anchorMin,
                                    engine::Vector2 anchorMax, engine::Vector2 pivot, engine::Vector2 pos,
                                    engine::Vector2 size) {
        auto* go = engine::GameObject::Create(name, parent->GetTransform());
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->SetAnchors(anchorMin, anchorMax);
        rt->SetPivot(pivot);
        // The size is added to the span between the anchors: with equal anchors it is the full
        // size, with stretched ones a negative value shrinks the element.
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return rt;
    }

    engine::Image* MakeImage(engine::RectTransform* rt, engine::Color c) {
        auto* img = rt->GetGameObject()->AddComponent<engine::Image>();
        img->SetColor(c);
        return img;
    }

    // Pointer samples for the next frame.
    static void Press(int id, engine::Vector2 p) { Set(id, p, true, true, false); }
    // A press mark set earlier in the same frame survives this call.
    static void Hold(int id, engine::Vector2 p) { Set(id, p, true, false, false); }
    // The sample stays in the list with down false, so that the release can still be seen.
    static void Release(int id, engine::Vector2 p) { Set(id, p, false, false, true); }
    // Drops the pointer without a release mark, unlike Release.
    static void Lift(int id) { std::erase_if(engine::Pointers::Edit(), [&](const auto& s) { return s.id == id; }); }
    static void ClearEdges() {
        for (auto& s : engine::Pointers::Edit()) s.pressedThisFrame = s.releasedThisFrame = false;
        // Released samples go only now, after their mark has had its frame.
        std::erase_if(engine::Pointers::Edit(), [](const auto& s) { return !s.down; });
    }

private:
    // Updates the entry with this id or appends one. Press(1) followed by Release(1) leaves down
    // false and both marks true.
    static void Set(int id, engine::Vector2 p, bool down, bool pressed, bool released) {
        for (auto& s : engine::Pointers::Edit())
            if (s.id == id) {
                // A press and a release in one frame: both edges stay.
                s = {id, p, down, pressed || s.pressedThisFrame, released || s.releasedThisFrame};
                return;
            }
        engine::Pointers::Edit().push_back({id, p, down, pressed, released});
    }
};

}  // namespace testing_support
