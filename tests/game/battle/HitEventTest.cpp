// The hit event of a pooled object's use: a renewal drops the last use's listeners,
// and an event still held beyond its use is left to its holders while spares common
// to every hit event serve the next uses.
#include "game/battle/HitEvent.hpp"

#include <memory>

#include "support/EngineTest.hpp"

using Nocthar::HitEvent;

class HitEventTest : public testing_support::EngineTest {};

TEST_F(HitEventTest, RenewalDropsListenersAndLeavesAHeldEventToItsHolder) {
    HitEvent grenade;
    float forwarded = 0;
    grenade.Get().Add([&](float d) { forwarded += d; });
    // A fragment still in flight holds the throw's event.
    std::shared_ptr<HitEvent::EventType> fragment = grenade.Share();
    grenade.Renew();
    EXPECT_NE(&grenade.Get(), fragment.get());
    EXPECT_TRUE(grenade.Get().Empty()) << "the next throw starts without the last one's listeners";
    fragment->Invoke(3);
    EXPECT_EQ(forwarded, 3) << "the held event still reaches the first throw's listener";
    grenade.Get().Invoke(5);
    EXPECT_EQ(forwarded, 3);
    // Not held any more: a renewal keeps the same event, emptied.
    HitEvent::EventType* current = &grenade.Get();
    grenade.Get().Add([&](float d) { forwarded += d; });
    grenade.Renew();
    EXPECT_EQ(&grenade.Get(), current);
    EXPECT_TRUE(grenade.Get().Empty());
}

TEST_F(HitEventTest, EventsLeftByHoldersServeEveryHitEventAgain) {
    HitEvent a, b;
    std::shared_ptr<HitEvent::EventType> heldA = a.Share(), heldB = b.Share();
    a.Renew();
    b.Renew();
    // Uses of both objects overlap with their last uses in flight, over and over: once
    // the holders let go, their events are the spares of whichever object renews next.
    const size_t made = HitEvent::EventsMade();
    for (int round = 0; round < 20; ++round) {
        heldA.reset();
        heldB.reset();
        heldA = a.Share();
        heldB = b.Share();
        (round % 2 ? a : b).Get().Add([](float) {});
        a.Renew();
        b.Renew();
        EXPECT_TRUE(a.Get().Empty());
        EXPECT_TRUE(b.Get().Empty());
        EXPECT_NE(&a.Get(), &b.Get());
    }
    EXPECT_EQ(HitEvent::EventsMade(), made) << "no event made once the spares cover the uses in flight";
}

TEST_F(HitEventTest, AnObjectGoneForGoodLetsGoOfWhatItsListenersHeld) {
    HitEvent grenade;
    std::weak_ptr<HitEvent::EventType> throwEvent = grenade.Share();
    auto fragment = std::make_unique<HitEvent>();
    fragment->Get().Add([event = grenade.Share()](float d) { event->Invoke(d); });
    grenade.Renew();
    EXPECT_NE(&grenade.Get(), throwEvent.lock().get()) << "held by the fragment's listener";
    // The fragment's object is destroyed without a last return to its pool: its event
    // goes back as a spare without the listener, so the throw's event is free again.
    fragment.reset();
    EXPECT_EQ(throwEvent.use_count(), 1) << "only the common list of events holds it";
}
