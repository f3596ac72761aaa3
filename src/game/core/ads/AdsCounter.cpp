/*
 * Adds one to a running total for each ad that Ads reports as watched, and raises Changed so that
 * listeners can save or test it.
 */
#include "game/core/ads/AdsCounter.h"

#include "game/core/ads/Ads.h"
#include "game/core/cheats/Cheats.h"
#include "game/core/cheats/DeveloperMode.h"

namespace greenhold {

AdsCounter::AdsCounter(Ads& ads) {
    ads.AdsWatched.Subscribe(this, &AdsCounter::AddOne);
    AddCheat(this, "adsCounter", &AdsCounter::CheatAddCounter);
}

void AdsCounter::Tick() {
    if (IsCheats::WasAidKeyPressed(Key{'a'})) AddOne();
}

// With an offset of 40, a goal of 3 becomes 43. The sum is taken in 64 bits, so a huge goal
// saturates instead of overflowing.
int AdsCounter::RawCountToCountWithZeroOffset(int raw) const {
    return SaturateToInt(std::int64_t{raw} + _zeroOffset);
}

void AdsCounter::Restore(int count, int zeroOffset) {
    _count = count;
    _zeroOffset = zeroOffset;
}

void AdsCounter::CheatAddCounter() {
    for (int i = 0; i < 5; ++i) AddOne();
}

void AdsCounter::AddOne() {
    // At IntMax the count stays put, but Changed is still raised.
    if (_count < IntMax) ++_count;
    Changed.Raise();
}

} // namespace greenhold
