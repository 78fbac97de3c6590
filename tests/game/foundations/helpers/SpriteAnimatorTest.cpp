/*
 * Checks a component that steps a sprite renderer through a sequence of frames. The frame index is
 * the clock divided by the frame time, wrapped at the length of the sequence. The clock is either
 * the animator's own, which advances while it is animating, or the game clock, which runs on
 * regardless. Init sets the sequence and shows a frame, and StartAnimating lets later engine
 * frames change it.
 */
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/foundations/helpers/SpriteAnimator.hpp"
#include "support/EngineTest.hpp"

using engine::GameObject;
using engine::Sprite;
using engine::SpriteRenderer;
using Nocthar::SpriteAnimator;

class SpriteAnimatorTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto* go = GameObject::Create("walker");
        // The renderer is added first, so it is already on the object when the animator arrives.
        renderer = go->AddComponent<SpriteRenderer>();
        animator = go->AddComponent<SpriteAnimator>();
    }
    std::vector<Sprite*> Sequence() { return {&frames[0], &frames[1], &frames[2], &frames[3]}; }
    Sprite* Shown() const { return renderer->GetSprite(); }

    // The sprites are told apart by address alone, and the sequence points at them, so they must
    // stay in place for the whole test.
    Sprite frames[4];
    SpriteRenderer* renderer = nullptr;
    SpriteAnimator* animator = nullptr;
};

TEST_F(SpriteAnimatorTest, TakesTheRendererOfItsObject) { EXPECT_EQ(animator->SpriteRenderer(), renderer); }

TEST_F(SpriteAnimatorTest, OwnClockStepsFramesAndWraps) {
    animator->Init(Sequence(), 0.1f, false);
    EXPECT_EQ(animator->CurrentFrame(), 0);
    EXPECT_EQ(Shown(), &frames[0]);
    // Time that passes before the start is not counted: afterwards it still takes a full 0.1 to
    // reach frame 1.
    Frame(0.1);
    EXPECT_EQ(Shown(), &frames[0]) << "not animating yet";

    animator->StartAnimating(false);
    Frame(0.05);
    EXPECT_EQ(animator->CurrentFrame(), 0);
    Frame(0.05);
    EXPECT_EQ(animator->CurrentFrame(), 1);
    EXPECT_EQ(Shown(), &frames[1]);
    Frame(0.1);
    Frame(0.1);
    EXPECT_EQ(animator->CurrentFrame(), 3);
    Frame(0.1);
    // The clock itself does not wrap, only the index: 0.4 / 0.1 is step 4, and 4 mod 4 is frame 0.
    EXPECT_NEAR(animator->AnimationTime(), 0.4f, 1e-6f);
    EXPECT_EQ(animator->CurrentFrame(), 0);
    EXPECT_EQ(Shown(), &frames[0]);
}

TEST_F(SpriteAnimatorTest, OwnClockPausesWithTheAnimatorAndTheTimeScale) {
    animator->Init(Sequence(), 0.1f, false);
    animator->StartAnimating(false);
    Frame(0.15);
    EXPECT_EQ(animator->CurrentFrame(), 1);

    engine::Time::SetTimeScale(0);
    Frame(0.3);
    EXPECT_EQ(animator->CurrentFrame(), 1);
    // Time must run again here, or the next check could not tell a stopped animator from a stopped
    // game.
    engine::Time::SetTimeScale(1);

    animator->StopAnimating(false);
    Frame(0.3);
    EXPECT_EQ(animator->CurrentFrame(), 1);
    // Resuming without a restart carries on from the stopped clock.
    animator->StartAnimating(false);
    // The own clock stood at 0.15 and goes on to 0.25, which is frame 2; the 0.3 spent stopped
    // left no mark.
    Frame(0.1);
    EXPECT_EQ(animator->CurrentFrame(), 2);

    // With true, stopping also rewinds to the first frame and shows it at once.
    animator->StopAnimating(true);
    EXPECT_EQ(animator->CurrentFrame(), 0);
    EXPECT_EQ(Shown(), &frames[0]);
    EXPECT_FALSE(animator->Animating());
}

TEST_F(SpriteAnimatorTest, GameClockGivesTheFrameWhateverThePause) {
    Frame(0.25);  // game clock 0.25: frame 2
    animator->Init(Sequence(), 0.1f, true);
    EXPECT_EQ(animator->CurrentFrame(), 2);
    EXPECT_EQ(Shown(), &frames[2]);
    animator->StartAnimating(false);
    Frame(0.1);
    EXPECT_EQ(animator->CurrentFrame(), 3);

    // A stopped animator holds its frame although the game clock moves on: at 0.55 the clock would
    // give step 5, frame 1, but 3 stays.
    animator->StopAnimating(false);
    Frame(0.2);  // 0.55
    EXPECT_EQ(animator->CurrentFrame(), 3);
    animator->StartAnimating(false);
    Frame(0.1);  // 0.65: frame 6 of the clock, 2 of the sequence
    EXPECT_EQ(animator->CurrentFrame(), 2);

    engine::Time::SetTimeScale(0);
    // The game clock obeys the time scale. Had it run on to 0.95, step 9 would give frame 1.
    Frame(0.3);
    EXPECT_EQ(animator->CurrentFrame(), 2);
}

TEST_F(SpriteAnimatorTest, ChangesTheSpriteOnlyWhenTheFrameChanges) {
    animator->Init(Sequence(), 0.1f, false);
    animator->StartAnimating(false);
    // Someone else shows a sprite; the animator keeps it until its frame changes.
    Sprite other;
    renderer->SetSprite(&other);
    Frame(0.05);
    EXPECT_EQ(Shown(), &other);
    Frame(0.05);
    EXPECT_EQ(Shown(), &frames[1]);
}

TEST_F(SpriteAnimatorTest, NothingToShowWithoutASequenceOrFrameTime) {
    animator->StartAnimating(false);
    Frame(0.1);
    EXPECT_EQ(Shown(), nullptr);
    // A frame time of 0 gives no usable index, so neither Init nor the next step sets a sprite,
    // even with a full sequence.
    animator->Init(Sequence(), 0.0f, false);
    Frame(0.1);
    EXPECT_EQ(Shown(), nullptr);
}
