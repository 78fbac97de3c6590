/*
 * Checks world text, particle systems and trails by stepping frames, then counting live elements
 * or bright pixels in parts of a rendered image. The screen is 200 x 100 pixels and an
 * orthographic size of 5 makes a unit 10 pixels, so world x lands at pixel 100 + 10x. A frame
 * lasts 1/64 s, which turns durations and lifetimes into frame counts.
 */
#include "engine/core/Time.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/TrailRenderer.hpp"
#include "engine/render/WorldText.hpp"
#include "engine/render/RenderTestSupport.hpp"

using namespace engine;
using namespace testing_support;

namespace {
// Counts pixels in a half-open box whose top byte, red, is above 100. The opaque black background
// has red 0 and is left out, while white counts even where an edge is blended to half.
int LitCount(const Texture& img, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if ((img.Pixel(x, y) >> 24) > 100) ++n;
    return n;
}
}  // namespace

class EffectsRenderTest : public RenderTest {};

TEST_F(EffectsRenderTest, WorldTextIsCentredOnItsPosition) {
    MakeCamera(0, 0, 5);
    auto* go = GameObject::Create("Damage");
    go->GetTransform()->SetPosition({3, 0, 0});
    auto* text = go->AddComponent<WorldText>();
    text->SetFontSize(40);
    text->SetPixelsPerUnit(10);  // 4 units tall: 40 pixels on this screen
    text->SetText("88");
    auto img = Render();
    // Centred at x 130, y 50.
    const int leftHalf = LitCount(*img, 100, 20, 130, 80), rightHalf = LitCount(*img, 130, 20, 160, 80);
    EXPECT_GT(leftHalf, 50);
    // Two equal glyphs centred on x 130 put about the same ink on either side; a quarter of the
    // count is allowed for uneven edges.
    EXPECT_NEAR(leftHalf, rightHalf, leftHalf / 4);
    EXPECT_EQ(LitCount(*img, 0, 0, 95, 100), 0);
    // Scaled to nothing it draws nothing.
    go->GetTransform()->SetLocalScale({0, 0, 1});
    EXPECT_EQ(LitCount(*Render(), 0, 0, 200, 100), 0);
}

TEST_F(EffectsRenderTest, ParticlesEmitForTheDurationAndDieAfterTheirLifetime) {
    auto* go = GameObject::Create("Burst");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->SetPlayOnEnable(false);
    ps->SetDuration(0.5f);
    ps->SetRateOverTime(20);
    ps->SetStartLifetime(0.25f, 0.25f);
    ps->Stop(true);  // it played on creation
    Frame();
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_EQ(ps->ParticleCount(), 0);
    ps->Play();
    Frames(16);  // 0.25 s at 64 frames a second: 5 emitted
    EXPECT_GE(ps->ParticleCount(), 4);
    EXPECT_LE(ps->ParticleCount(), 5);
    EXPECT_TRUE(ps->IsPlaying());
    // 36 frames in all, 0.5625 s against a duration of 0.5 s.
    Frames(20);  // past the duration: no more emission
    EXPECT_FALSE(ps->IsEmitting());
    // 56 frames are 0.875 s, past the 0.5 + 0.25 s at which the last particle can die.
    Frames(20);  // past the last lifetime
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsPlaying());
}

TEST_F(EffectsRenderTest, ParticlesFreezeAtTimeScaleZeroAndEmissionCanBeSwitchedOff) {
    auto* go = GameObject::Create("Fire");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->SetLooping(true);
    ps->SetRateOverTime(64);
    // Far longer than the test runs, so no particle dies of age and the count shows emission
    // alone.
    ps->SetStartLifetime(10, 10);
    Frames(8);
    const int n = ps->ParticleCount();
    EXPECT_GE(n, 7);
    Time::SetTimeScale(0);
    Frames(8);
    EXPECT_EQ(ps->ParticleCount(), n);
    // Time has to run again here, or the check that disabled emission adds nothing would pass
    // merely because time stood still.
    Time::SetTimeScale(1);
    ps->SetEmissionEnabled(false);
    Frames(8);
    EXPECT_EQ(ps->ParticleCount(), n);
    EXPECT_TRUE(ps->IsPlaying());
    ps->Stop(true);
    EXPECT_EQ(ps->ParticleCount(), 0);
}

TEST_F(EffectsRenderTest, WorldSpaceParticlesStayWhereEmittedAndScaleWidensTheShape) {
    MakeCamera(0, 0, 5);
    auto* go = GameObject::Create("Smoke");
    go->GetTransform()->SetPosition({-5, 0, 0});
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->SetPlayOnEnable(false);
    // With no speed and no rate, only Emit adds particles, and they could move only by following
    // the object.
    ps->SetStartSpeed(0, 0);
    ps->SetStartSize(0.5f, 0.5f);
    ps->SetStartLifetime(10, 10);
    ps->SetRateOverTime(0);
    ps->Play();
    ps->Emit(20);
    go->GetTransform()->SetPosition({5, 0, 0});
    auto img = Render();
    EXPECT_GT(LitCount(*img, 40, 40, 60, 60), 0);  // around x -5
    EXPECT_EQ(LitCount(*img, 130, 0, 200, 100), 0);

    ps->Clear();
    ps->SetShapeRadius(1);
    go->GetTransform()->SetLocalScale({3, 3, 1});
    // Radius 1 at scale 3 spans 6 units, and a particle size of 0.5 at scale 3 adds up to 1.5.
    ps->Emit(200);
    const Bounds b = ps->GetBounds();
    EXPECT_GT(b.Size().x, 4.5f);  // radius 3 at scale 3
    EXPECT_LT(b.Size().x, 6 + 1.5f + 0.01f);
}

TEST_F(EffectsRenderTest, TrailFollowsAndExpiresAndRestartsWithoutAStreak) {
    MakeCamera(0, 0, 5);
    auto* go = GameObject::Create("Gem");
    go->GetTransform()->SetPosition({-8, 0, 0});
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->SetTime(0.5f);
    trail->SetStartWidth(1);
    trail->SetEndWidth(1);
    trail->SetEndColor(Color::White());
    for (int i = 0; i < 8; ++i) {
        go->GetTransform()->SetPosition({-8 + i * 0.25f, 0, 0});
        Frame();
    }
    // One point a frame: 8 frames are 0.125 s, well within the 0.5 s a point lasts.
    EXPECT_EQ(trail->PositionCount(), 8);
    auto img = Render();
    EXPECT_GT(LitCount(*img, 22, 45, 35, 55), 0);  // x -7.5 .. -6.5

    // Jump while not emitting: the old and the new place are not joined.
    trail->SetEmitting(false);
    // No frame runs between switching off and on, so the break cannot depend on a frame that saw
    // the trail off.
    go->GetTransform()->SetPosition({6, 0, 0});
    trail->SetEmitting(true);
    for (int i = 0; i < 4; ++i) {
        go->GetTransform()->SetPosition({6 + i * 0.25f, 0, 0});
        Frame();
    }
    img = Render();
    // Pixels 60 to 150 are x -4 to 5, inside the gap between the old end at -6.25 and the new
    // start at 6.
    EXPECT_EQ(LitCount(*img, 60, 45, 150, 55), 0);
    EXPECT_GT(LitCount(*img, 160, 45, 170, 55), 0);

    Frames(40);  // every point older than the trail's time
    // One point may remain at the object, since the trail is still emitting.
    EXPECT_LE(trail->PositionCount(), 1);
    trail->Clear();
    EXPECT_EQ(trail->PositionCount(), 0);
}

