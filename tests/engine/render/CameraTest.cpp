/*
 * Checks how the camera maps between viewport, screen and world points, and which camera counts as
 * the main one. The expected numbers follow from the camera's size, which is half the visible
 * height, and from the screen's shape.
 */
#include "engine/render/RenderTestSupport.hpp"

using namespace engine;
using namespace testing_support;

class CameraTest : public RenderTest {};

TEST_F(CameraTest, ViewportCornersSpanTheVisibleArea) {
    Screen::SetSize(1280, 720);
    Camera* cam = MakeCamera(2, 1, 3.375f);
    EXPECT_EQ(Camera::Main(), cam);
    EXPECT_NEAR(cam->Aspect(), 16.0f / 9.0f, 1e-6f);
    const Vector3 c0 = cam->ViewportToWorldPoint({0, 0, cam->NearClipPlane()});
    const Vector3 c1 = cam->ViewportToWorldPoint({1, 1, cam->NearClipPlane()});
    // The height is 2 * 3.375 = 6.75 and the width 6.75 * 16 / 9 = 12, centred on (2, 1).
    EXPECT_FLOAT_EQ(c1.x - c0.x, 12);
    EXPECT_FLOAT_EQ(c1.y - c0.y, 6.75f);
    EXPECT_FLOAT_EQ(c0.x, 2 - 6);
    EXPECT_FLOAT_EQ(c0.y, 1 - 3.375f);
    Screen::SetSize(1024, 768);  // 4:3 shows less width at the same size
    // The height stays 6.75, so 4:3 gives 6.75 * 4 / 3 = 9.
    EXPECT_FLOAT_EQ(cam->ViewportToWorldPoint({1, 0, 0}).x - cam->ViewportToWorldPoint({0, 0, 0}).x, 9);
}

TEST_F(CameraTest, ScreenAndWorldPointsRoundTrip) {
    Camera* cam = MakeCamera(-3, 4, 5);
    const Vector3 screens[] = {{0, 0, 0}, {200, 100, 0}, {37.5f, 81.25f, 0}};
    for (const Vector3& s : screens) {
        const Vector3 w = cam->ScreenToWorldPoint(s);
        const Vector3 back = cam->WorldToScreenPoint(w);
        EXPECT_NEAR(back.x, s.x, 1e-3f);
        EXPECT_NEAR(back.y, s.y, 1e-3f);
    }
    // The screen's centre is the camera's position; the origin is bottom left.
    EXPECT_FLOAT_EQ(cam->ScreenToWorldPoint({100, 50, 0}).x, -3);
    EXPECT_FLOAT_EQ(cam->ScreenToWorldPoint({100, 50, 0}).y, 4);
    // A size of 5 reaches from 4 - 5 = -1 at the bottom to 4 + 5 = 9 at the top.
    EXPECT_FLOAT_EQ(cam->ScreenToWorldPoint({0, 0, 0}).y, -1);
    EXPECT_FLOAT_EQ(cam->WorldToViewportPoint({-3, 9, 0}).y, 1);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCamera) {
    Camera* a = MakeCamera();
    Camera* b = MakeCamera();
    EXPECT_EQ(Camera::Main(), a);
    a->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), b);
    // Deactivating the object rules its camera out just as disabling the component does; with none
    // left, Main is null.
    b->GetGameObject()->SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}
