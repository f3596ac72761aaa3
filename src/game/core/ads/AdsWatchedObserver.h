#pragma once

#include "game/core/triggers/GameObserver.h"

namespace greenhold {

// Fires once so many ads have been watched: in this location, or with `useZeroOffset: false` in the whole game.
class AdsWatchedObserver : public GameObserver {
public:
    std::unique_ptr<TriggerWatch> Watch(Container& scene) const override;

    // The goal as content gives it, before any location's offset.
    int WatchedCount() const { return _watchedCount; }
    bool UseZeroOffset() const { return _useZeroOffset; }

private:
    int _watchedCount = 1;
    bool _useZeroOffset = true;

    DESCRIBE(AdsWatchedObserver, (GameObserver), _watchedCount, _useZeroOffset);
};

} // namespace greenhold
