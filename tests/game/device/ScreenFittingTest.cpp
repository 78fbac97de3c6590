/*
 * Checks how cameras, backdrops, particles and panels adapt to the screen's size and notches, and
 * that the escape handler stays single across scene loads. The tests set a screen size or device
 * profile first and build the component afterwards, because the fit is taken when the object
 * wakes, without a frame being run. Expected sizes come from dividing the camera's half width by
 * the screen's aspect ratio, and expected anchors from the insets as shares of the screen's
 * pixels.
 */
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Screen.hpp"
#include "engine/core/Transform.hpp"
#include "engine/device/DeviceInfo.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/device/CharacterCamera.hpp"
#include "game/device/EscapeToQuit.hpp"
#include "game/device/SafeArea.hpp"
#include "game/device/ScaleParticlesToScreen.hpp"
#include "game/device/ScaleToScreen.hpp"
#include "game/device/ScreenView.hpp"
#include "support/EngineTest.hpp"

using namespace engine;
using namespace Nocthar;

class ScreenFittingTest : public testing_support::EngineTest {
protected:
    // The object stays inactive while it is built, so the fitting component wakes with its width
    // already set. On an active object it would wake inside AddComponent and fit with its default.
    // The width is half of what is seen: 6 shows 12 units.
    Camera* MakeCharacterCamera(float width = 6) {
        GameObject* go = GameObject::Create("camera");
        go->SetActive(false);
        auto* camera = go->AddComponent<Camera>();
        go->AddComponent<CharacterCamera>()->width = width;
        go->SetActive(true);
        return camera;
    }
    // Activated only when both components are there, so the safe area finds its rectangle on
    // waking and has set the anchors by the time this returns.
    RectTransform* MakeSafePanel() {
        GameObject* go = GameObject::Create("panel");
        go->SetActive(false);
        go->AddComponent<RectTransform>();
        go->AddComponent<SafeArea>();
        go->SetActive(true);
        return go->GetComponent<RectTransform>();
    }
    // The insets are pixels in the order left, right, top, bottom. They are plain ints, so swapped
    // arguments compile without complaint.
    static DeviceProfile Phone(int w, int h, int left, int right, int top, int bottom) {
        DeviceProfile p;
        p.name = "test-phone";
        p.processorCount = 8;
        p.systemMemorySize = 4096;
        p.screenWidth = w;
        p.screenHeight = h;
        p.safeLeft = left;
        p.safeRight = right;
        p.safeTop = top;
        p.safeBottom = bottom;
        return p;
    }
};

TEST_F(ScreenFittingTest, CharacterCameraShowsTheSameWidthOnEveryScreen) {
    struct Case {
        int w, h;
        float size;
    };
    // Size is 6 divided by width over height: 1920x1080 gives 6 / 1.778 = 3.375 and 1024x768 gives
    // 6 / 1.333 = 4.5. In portrait the ratio drops to 0.45 and the size grows to about 13.33.
    for (const Case c : {Case{1920, 1080, 3.375f}, {1024, 768, 4.5f}, {2400, 1080, 2.7f}, {1080, 2400, 6 / 0.45f}}) {
        Application::Reset();
        Screen::SetSize(c.w, c.h);
        Camera* camera = MakeCharacterCamera();
        EXPECT_FLOAT_EQ(camera->OrthographicSize(), c.size) << c.w << "x" << c.h;
        const auto view = ScreenView::Measure("test");
        ASSERT_TRUE(view);
        EXPECT_NEAR(view->Width(), 12.0f, 1e-4f) << c.w << "x" << c.h;
        EXPECT_NEAR(view->Height(), 2 * c.size, 1e-4f);
    }
    Application::Reset();
    Screen::SetSize(1920, 1080);
    // A half width of 8 on the same ratio gives 8 / 1.778 = 4.5, so the size follows the field and
    // not a constant.
    EXPECT_FLOAT_EQ(MakeCharacterCamera(8)->OrthographicSize(), 4.5f);
}

TEST_F(ScreenFittingTest, AScreenWithoutSizeGivesFiniteFits) {
    // Width over height would be 0 / 0 here, which is not a number and would spread into the
    // camera size and the anchors.
    Screen::SetSize(0, 0);
    Camera* camera = MakeCharacterCamera();
    EXPECT_TRUE(std::isfinite(camera->OrthographicSize()));
    EXPECT_GT(camera->OrthographicSize(), 0);
    RectTransform* panel = MakeSafePanel();
    EXPECT_TRUE(std::isfinite(panel->AnchorMin().x) && std::isfinite(panel->AnchorMax().y));
}

TEST_F(ScreenFittingTest, TheCameraFitsBeforeAnythingMeasuresIt) {
    Screen::SetSize(1920, 1080);
    // One object whose components wake in this order: the camera, the measuring
    // component, and only then the camera fitting.
    GameObject* go = GameObject::Create("camera and backdrop");
    go->SetActive(false);
    go->AddComponent<Camera>();
    auto* scale = go->AddComponent<ScaleToScreen>();
    go->AddComponent<CharacterCamera>();
    go->SetActive(true);
    // Had the backdrop measured the camera before its fit, the scale would come from the unfitted
    // size. The right values are 12 wide and 2 * 3.375 = 6.75 high.
    const Vector3 s = scale->GetTransform()->LocalScale();
    EXPECT_NEAR(s.x, 12.0f, 1e-4f);
    EXPECT_NEAR(s.y, 6.75f, 1e-4f);
    EXPECT_EQ(s.z, 1.0f);
    EXPECT_FLOAT_EQ(go->GetComponent<Camera>()->OrthographicSize(), 3.375f) << "fitted once, not twice";
}

TEST_F(ScreenFittingTest, ScaleToScreenAndParticlesCoverTheView) {
    Screen::SetSize(1024, 768);
    MakeCharacterCamera();
    GameObject* quad = GameObject::Create("quad");
    quad->AddComponent<ScaleToScreen>();
    EXPECT_NEAR(quad->GetTransform()->LocalScale().x, 12.0f, 1e-4f);
    EXPECT_NEAR(quad->GetTransform()->LocalScale().y, 9.0f, 1e-4f);

    GameObject* rain = GameObject::Create("rain");
    rain->SetActive(false);
    auto* particles = rain->AddComponent<ParticleSystem>();
    rain->AddComponent<ScaleParticlesToScreen>();
    rain->SetActive(true);
    // The view is 12 by 9, so the emitter spans half the width, 6, and sits half the height up,
    // 4.5, at the top edge.
    EXPECT_NEAR(particles->ShapeRadius(), 6.0f, 1e-4f);
    EXPECT_NEAR(rain->GetTransform()->LocalPosition().y, 4.5f, 1e-4f);
    EXPECT_EQ(rain->GetTransform()->LocalPosition().x, 0.0f);
}

TEST_F(ScreenFittingTest, WithoutAMainCameraNothingIsScaled) {
    GameObject* quad = GameObject::Create("quad");
    quad->AddComponent<ScaleToScreen>();
    // The scale keeps its starting value, and the warning tells why.
    EXPECT_EQ(quad->GetTransform()->LocalScale(), (Vector3{1, 1, 1}));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "ScaleToScreen: no main camera to fit to"));
}

TEST_F(ScreenFittingTest, SafeAreaAnchorsFollowTheNotch) {
    struct Case {
        DeviceProfile phone;
        Vector2 min, max;
    };
    // Minimum anchors are left / width and bottom / height; maximum anchors are what remains after
    // right and top. In the third case that is 100 / 2400, 40 / 1080, and (2400 - 50) / 2400 =
    // 2350 / 2400.
    const Case cases[] = {
        {Phone(2400, 1080, 0, 0, 0, 0), {0, 0}, {1, 1}},
        {Phone(2400, 1080, 100, 0, 0, 0), {100.0f / 2400, 0}, {1, 1}},
        {Phone(2400, 1080, 100, 50, 0, 40), {100.0f / 2400, 40.0f / 1080}, {2350.0f / 2400, 1}},
        {Phone(1080, 2400, 0, 0, 120, 60), {0, 60.0f / 2400}, {1, 2280.0f / 2400}},  // portrait, notch on top
    };
    for (const Case& c : cases) {
        DeviceInfo::UseProfile(c.phone);
        RectTransform* panel = MakeSafePanel();
        EXPECT_NEAR(panel->AnchorMin().x, c.min.x, 1e-6f);
        EXPECT_NEAR(panel->AnchorMin().y, c.min.y, 1e-6f);
        EXPECT_NEAR(panel->AnchorMax().x, c.max.x, 1e-6f);
        EXPECT_NEAR(panel->AnchorMax().y, c.max.y, 1e-6f);
    }
    // This machine: the whole screen.
    DeviceInfo::UseSystem();
    RectTransform* desktop = MakeSafePanel();
    EXPECT_EQ(desktop->AnchorMin(), (Vector2{0, 0}));
    EXPECT_EQ(desktop->AnchorMax(), (Vector2{1, 1}));
}

TEST_F(ScreenFittingTest, SafeAreaRefitsOnlyWhenAsked) {
    DeviceInfo::UseProfile(Phone(2400, 1080, 100, 0, 0, 0));
    RectTransform* panel = MakeSafePanel();
    // An offset other than zero, so the last check would notice a refit that overwrote it.
    panel->SetSizeDelta({-20, -10});
    DeviceInfo::UseProfile(Phone(2400, 1080, 0, 200, 0, 0));  // turned round: the notch on the right
    panel->GetGameObject()->SetActive(false);
    panel->GetGameObject()->SetActive(true);
    EXPECT_NEAR(panel->AnchorMin().x, 100.0f / 2400, 1e-6f) << "a later enable does not refit";
    panel->GetComponent<SafeArea>()->ResetSafeArea();
    // The old left inset is gone and the right one counts: (2400 - 200) / 2400 = 2200 / 2400.
    EXPECT_EQ(panel->AnchorMin().x, 0.0f);
    EXPECT_NEAR(panel->AnchorMax().x, 2200.0f / 2400, 1e-6f);
    EXPECT_EQ(panel->SizeDelta(), (Vector2{-20, -10})) << "the offsets are not touched";
}

TEST_F(ScreenFittingTest, EscapeToQuitIsKeptOnceAcrossSceneLoads) {
    // Each load of scene 0 makes another handler, which is what the kept one has to outlast.
    SceneManager::Register(0, "Menu", [](Scene&) { GameObject::Create("escape")->AddComponent<EscapeToQuit>(); });
    ASSERT_TRUE(SceneManager::LoadSceneNow(0));
    EscapeToQuit* first = EscapeToQuit::Kept();
    ASSERT_NE(first, nullptr);
    for (int i = 0; i < 3; ++i) {
        // Unlike LoadSceneNow above, this load needs a frame to take effect.
        ASSERT_TRUE(SceneManager::LoadScene(0));
        Frame();
        Frame();  // the copy made by the load removes itself at the end of its frame
    }
    const auto all = SceneManager::FindObjectsOfType<EscapeToQuit>();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0], first);
    EXPECT_EQ(EscapeToQuit::Kept(), first);
    // The kept object lives in the persistent scene, which is why loading scene 0 again does not
    // remove it.
    EXPECT_NE(SceneManager::PersistentScene().FindRoot("escape"), nullptr);
    EXPECT_FALSE(Application::QuitRequested()) << "it does not quit";
    // Takes this test's scene and its builder out of the registry again.
    SceneManager::ClearRegistry();
}
