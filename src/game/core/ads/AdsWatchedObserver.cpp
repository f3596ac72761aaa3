/*
 * Provides the watch behind a trigger that fires on the number of ads watched. The watch compares
 * the counter with the goal, and asks the updater for a check whenever the counter raises Changed.
 */
#include "game/core/ads/AdsWatchedObserver.h"

#include "engine/di/Container.h"
#include "game/core/ads/AdsCounter.h"
#include "game/core/triggers/GameObserversUpdater.h"

namespace greenhold {
namespace {

// Hears of each ad, so that the trigger fires between its ticks.
struct AdsWatchedCheck : TriggerWatch {
    AdsWatchedCheck(const AdsWatchedObserver& trigger, AdsCounter& counter, GameObserversUpdater& updater)
        : Trigger(trigger), Counter(counter) {
        counter.Changed.Subscribe(this, [this, &updater] { updater.Check(Trigger); });
    }

    // The goal is worked out anew on each call, because completing a location moves the offset.
    // With a goal of 3 and an offset of 10, 12 ads are too few and 13 are enough.
    bool Holds() const override {
        const int goal = Trigger.UseZeroOffset() ? Counter.RawCountToCountWithZeroOffset(Trigger.WatchedCount())
                                                 : Trigger.WatchedCount();
        return Counter.Count() >= goal;
    }

    const AdsWatchedObserver& Trigger;
    AdsCounter& Counter;
};

} // namespace

// Only the trigger is passed by hand; the container supplies the rest. The watch keeps a reference
// to it, so the trigger must outlive the watch.
std::unique_ptr<TriggerWatch> AdsWatchedObserver::Watch(Container& scene) const {
    return scene.Create<AdsWatchedCheck>(*this);
}

REGISTER(AdsWatchedObserver);

} // namespace greenhold
