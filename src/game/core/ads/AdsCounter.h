#pragma once

#include "engine/base/Event.h"
#include "engine/di/Lifecycle.h"

namespace greenhold {

class Ads;

// Counts every completed ad of the whole game. Owned by the scene's context.
class AdsCounter : public Service, public ITickable {
public:
    explicit AdsCounter(Ads& ads);
    void Tick() override;

    int Count() const { return _count; }
    // The count when the last location was completed.
    int ZeroOffset() const { return _zeroOffset; }
    // Turns a goal of so many ads in this location into the count that meets it.
    int RawCountToCountWithZeroOffset(int raw) const;
    // Raises nothing.
    void Restore(int count, int zeroOffset);
    void CheatAddCounter();

    Event<> Changed;

private:
    void AddOne();

    int _count = 0;
    int _zeroOffset = 0;
};

} // namespace greenhold
