#include "game/core/ads/AdsCounter.h"
#include "game/core/triggers/GameObserversUpdater.h"

namespace greenhold {

// Fires once so many ads have been watched: in this location, or with `useZeroOffset: false` in the whole game.
class AdsWatchedObserver : public GameObserver {
public:
    void Inject(AdsCounter& counter, GameObserversUpdater& updater) {
        _counter = &counter;
        counter.Changed.Subscribe(&updater, [this, &updater] { updater.Check(*this); });
    }

    bool Tick() const override {
        const int goal = _useZeroOffset ? _counter->RawCountToCountWithZeroOffset(_watchedCount) : _watchedCount;
        return _counter->Count() >= goal;
    }

private:
    int _watchedCount = 1;
    bool _useZeroOffset = true;

    AdsCounter* _counter = nullptr;

    DESCRIBE(AdsWatchedObserver, (GameObserver), _watchedCount, _useZeroOffset);
};

REGISTER(AdsWatchedObserver);

} // namespace greenhold
