/*
 * Copies the width and height measured by ScreenView into the object's local scale; without a main
 * camera the scale stays as it was.
 */
#include "game/device/ScaleToScreen.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Transform.hpp"
#include "game/device/ScreenView.hpp"

ENGINE_REGISTER_COMPONENT(ScaleToScreen);

void ScaleToScreen::OnCreate() {
    const auto view = Nocthar::ScreenView::Measure("ScaleToScreen");
    if (view) GetTransform()->SetLocalScale({view->Width(), view->Height(), 1});
}
