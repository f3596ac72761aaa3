#include "engine/di/Container.h"
#include "game/core/ads/AdsCounter.h"
#include "game/core/triggers/GameObserversUpdater.h"

namespace greenhold {

// Fires once so many ads have been watched: in this location, or with `useZeroOffset: false` in the whole game.
class AdsWatchedObserver : public GameObserver {
public:
    std::unique_ptr<TriggerWatch> Watch(Container& scene) const override { return scene.Create<Check>(*this); }

private:
    // Hears of each ad, so that the trigger fires between its ticks.
    struct Check : TriggerWatch {
        Check(const AdsWatchedObserver& trigger, AdsCounter& counter, GameObserversUpdater& updater)
            : Trigger(trigger), Counter(counter) {
            counter.Changed.Subscribe(this, [this, &updater] { updater.Check(Trigger); });
        }

        bool Holds() const override {
            const int goal = Trigger._useZeroOffset ? Counter.RawCountToCountWithZeroOffset(Trigger._watchedCount)
                                                    : Trigger._watchedCount;
            return Counter.Count() >= goal;
        }

        const AdsWatchedObserver& Trigger;
        AdsCounter& Counter;
    };

    int _watchedCount = 1;
    bool _useZeroOffset = true;

    DESCRIBE(AdsWatchedObserver, (GameObserver), _watchedCount, _useZeroOffset);
};

REGISTER(AdsWatchedObserver);

} // namespace greenhold
