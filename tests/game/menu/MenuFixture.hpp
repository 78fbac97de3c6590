/*
 * Brings up the real menu scene for tests and plays input into it. SetUp registers the scenes,
 * LoadMenu loads the menu and waits for its start-up, and Key, Button and Click then each run the
 * frames their input needs before returning. Find and Caption look up elements by name and read
 * their text. Loading depends on the registration, so a derived fixture has to call this SetUp
 * first.
 */
#pragma once
// The menu scene on test files: the scenes registered, the menu loaded and brought up,
// and input as a player gives it (keys, gamepad, pointer clicks on an element).
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Screen.hpp"
#include "engine/input/ScriptedInput.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/TextLabel.hpp"
#include "game/menu/MainMenu.hpp"
#include "game/run/RunFixture.hpp"
#include "game/scenes/GameScene.hpp"
#include "game/scenes/MenuScene.hpp"

namespace menu_test {

class MenuFixture : public run_test::RunFixture {
protected:
    void SetUp() override {
        RunFixture::SetUp();
        engine::Screen::SetSize(1280, 720);
        RegisterScenes();
    }

    static void RegisterScenes() {
        using Nocthar::GameScene;
        using Nocthar::MenuScene;
        // Each scene is registered only if its index is still free, so the function can be called
        // again without registering twice.
        if (!engine::SceneManager::IsRegistered(MenuScene::BUILD_INDEX))
            engine::SceneManager::Register(MenuScene::BUILD_INDEX, MenuScene::NAME, &MenuScene::Build);
        if (!engine::SceneManager::IsRegistered(GameScene::BUILD_INDEX))
            engine::SceneManager::Register(GameScene::BUILD_INDEX, GameScene::NAME, &GameScene::Build);
    }

    // Loads the menu and runs frames until its start-up has ended.
    Nocthar::MainMenu* LoadMenu() {
        EXPECT_TRUE(engine::SceneManager::LoadSceneNow(Nocthar::MenuScene::BUILD_INDEX));
        return WaitForMenu();
    }
    // Also usable after a reload. A menu that has already finished its start-up is returned after
    // one frame, so let the old one go before waiting for its successor.
    Nocthar::MainMenu* WaitForMenu() {
        // At most 600 frames, about 9.4 s of game time at 1/64 s each, so a menu that never gets
        // ready fails the test instead of hanging it.
        for (int i = 0; i < 600; ++i) {
            // Looked up afresh in each frame, since the menu may not exist yet or may be replaced
            // while loading.
            auto* menu = engine::SceneManager::FindObjectOfType<Nocthar::MainMenu>();
            if (menu && menu->StartUpDone()) {
                Frame();
                return menu;
            }
            Frame();
        }
        // An ASSERT cannot be used in a function that returns a value, so the failure is recorded
        // here and callers have to check for null.
        ADD_FAILURE() << "the menu did not come up";
        return nullptr;
    }

    static void Key(engine::KeyCode key) {
        engine::ScriptedInput::TapKey(key);
        Frame();
    }
    static void Button(int button) {
        engine::ScriptedInput::PressButton(button);
        // The button is down for one whole frame and released in the next, so both changes are
        // seen separately.
        Frame();
        engine::ScriptedInput::ReleaseButton(button);
        Frame();
    }
    // A press and a release over the element's middle, by the pointer (-1 the mouse,
    // 0 a finger).
    static void Click(const engine::GameObject* element, int pointer = -1) {
        // Ends only this function when the element is missing; the calling test goes on.
        ASSERT_NE(element, nullptr);
        // The centre is taken once, so press and release hit the same point even if the element
        // moves in between.
        const engine::Vector2 at = element->GetComponent<engine::RectTransform>()->ScreenRect().Center();
        engine::ScriptedInput::SetPointer(pointer, at, true);
        Frame();
        engine::ScriptedInput::SetPointer(pointer, at, false);
        Frame();
    }

    static engine::GameObject* Find(const std::string& name) {
        const engine::Scene& scene = engine::SceneManager::ActiveScene();
        // Depth first: a root and everything below it are searched before the next root, and the
        // first match wins when a name occurs twice.
        for (size_t i = 0; i < scene.RootCount(); ++i) {
            engine::GameObject* root = scene.Root(i);
            if (root->Name() == name) return root;
            if (engine::GameObject* found = FindBelow(root, name)) return found;
        }
        return nullptr;
    }
    // Looks only at descendants; the parent's own name is not compared.
    static engine::GameObject* FindBelow(engine::GameObject* parent, const std::string& name) {
        for (size_t i = 0; i < parent->ChildCount(); ++i) {
            engine::GameObject* child = parent->Child(i);
            if (child->Name() == name) return child;
            if (engine::GameObject* found = FindBelow(child, name)) return found;
        }
        return nullptr;
    }
    static std::string Caption(const engine::GameObject* item) {
        auto* label = item ? item->GetComponentInChildren<engine::TextLabel>(true) : nullptr;
        // A missing item and a missing label both give an empty string, just like a label without
        // text.
        return label ? label->Text() : std::string();
    }
};

}  // namespace menu_test
