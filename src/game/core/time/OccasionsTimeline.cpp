/*
 * Keeps occasions in order of time and takes each from waiting to its end. `LateTick` first starts
 * the warm-ups that are due, then tries each waiting entry; `TryRun` holds the game clock while a
 * due one is not ready, and otherwise hands it to `Run`. An entry stays in the list while it runs
 * and leaves it when the run is over. Runs share one scope, through which `RemoveOccasion` cancels
 * them.
 */
#include "game/core/time/OccasionsTimeline.h"

#include <algorithm>

#include "engine/async/Waits.h"
#include "engine/base/Log.h"
#include "game/core/time/GameTimeService.h"

namespace greenhold {
namespace {

void EmergencyCleanup(IOccasion& occasion) {
    if (auto* longTerm = dynamic_cast<ILongTermOccasion*>(&occasion))
        Guarded(typeid(occasion), [&] { longTerm->EmergencyCleanup(); });
}

} // namespace

OccasionsTimeline::OccasionsTimeline(GameTimeService& clock) : _clock(clock) {}

OccasionsTimeline::Entry OccasionsTimeline::AddOccasionSpecificTime(std::shared_ptr<IOccasion> occasion,
                                                                    int scheduledTime) {
    const auto entry = std::make_shared<ProjectedOccasion>(std::move(occasion), scheduledTime);
    // The first strictly later entry is the place to insert, so with 60, 120 and 180 in the list
    // another 120 goes in before 180.
    const auto later = std::ranges::upper_bound(_occasions, scheduledTime, {}, &ProjectedOccasion::ScheduledTime);
    if (later == _occasions.end())
        _occasions.AddLast(entry);
    else
        _occasions.AddBefore(later, entry);

    if (auto* warming = dynamic_cast<IPreWarmOccasion*>(entry->Occasion.get())) {
        // An occasion set for second 600 that needs 45 to get ready is due to warm up at 555.
        const int dueTime = scheduledTime - warming->CalculateApproxTime();
        _preWarmOccasions.push_back(std::make_shared<ProjectedPrewarmOccasion>(entry, *warming, dueTime));
    }
    Added.Raise(entry);
    return entry;
}

OccasionsTimeline::Entry OccasionsTimeline::AddOccasionWithDelay(std::shared_ptr<IOccasion> occasion, int delay) {
    return AddOccasionSpecificTime(std::move(occasion), _clock.GameTimeElapsedSeconds + delay);
}

void OccasionsTimeline::RemoveOccasion(const IOccasion& occasion) {
    const auto holdsIt = [&](const Entry& entry) { return entry && entry->Occasion.get() == &occasion; };
    // A copy, as the cancelled run resets `_current` and the entry is still needed for `Removed`.
    Entry entry = _current;
    if (holdsIt(entry)) {
        // `Run` catches the cancellation, cleans up and takes the entry off the list itself.
        _runs.CancelWork();
    } else {
        const auto found = std::ranges::find_if(_occasions, holdsIt);
        if (found == _occasions.end()) return;
        entry = *found;
        _occasions.Remove(entry);
    }
    Removed.Raise(entry);
}

void OccasionsTimeline::RemoveAllOccasionsInNextSeconds(float time) {
    const float limit = static_cast<float>(_clock.GameTimeElapsedSeconds) + time;
    for (const Entry& entry : _occasions.Snapshot())
        if (static_cast<float>(entry->ScheduledTime) <= limit) RemoveOccasion(*entry->Occasion);
}

OccasionsTimeline::Callbacks& OccasionsTimeline::CallbacksOf(const std::shared_ptr<IOccasion>& occasion) {
    std::erase_if(_callbacks, [](const auto& each) { return each.first.expired(); });
    return _callbacks[occasion];
}

void OccasionsTimeline::LateTick() {
    // Copied, as a warm-up may add occasions and so grow the vector during the loop.
    for (const auto& warming : std::vector(_preWarmOccasions)) {
        const bool isDue = warming->ScheduledTime <= _clock.GameTimeElapsedSeconds;
        if (isDue && !warming->IsPreWarming && !warming->IsReady) PreWarm(warming);
    }
    // An occasion that starts here may take a later one off the list.
    for (const Entry& entry : _occasions.Snapshot())
        if (!entry->IsActive && _occasions.Contains(entry)) TryRun(entry);
}

void OccasionsTimeline::TryRun(const Entry& entry) {
    const bool isDue = _clock.GameTimeElapsedSeconds >= entry->ScheduledTime;
    if (IsWaitingForPreWarm(entry)) {
        if (isDue) _clock.IsGameTimePaused = _waitingForPreWarm = true;
        return;
    }
    // Ends only a pause that a wait began; without one, a pause set elsewhere stays.
    if (std::exchange(_waitingForPreWarm, false)) _clock.IsGameTimePaused = false;
    if (isDue) Run(entry);
}

bool OccasionsTimeline::IsWaitingForPreWarm(const Entry& entry) const {
    return std::ranges::any_of(_preWarmOccasions,
                               [&](const auto& warming) { return warming->Projected == entry && !warming->IsReady; });
}

Task<> OccasionsTimeline::PreWarm(std::shared_ptr<ProjectedPrewarmOccasion> warming) {
    warming->IsPreWarming = true;
    try {
        co_await warming->PreWarmOccasion.PreWarm();
    } catch (...) {
        Log::Exception(typeid(*this));
    }
    // A failed one counts as ready too, or the clock would wait for it for good.
    warming->IsPreWarming = false;
    warming->IsReady = true;
}

Task<> OccasionsTimeline::Run(Entry entry) {
    IOccasion& occasion = *entry->Occasion;
    // Set before the first wait, or the next `LateTick` would start the occasion again.
    entry->IsActive = true;
    _current = entry;
    try {
        co_await Under(&_runs, occasion.Run());
        CallbacksOf(entry->Occasion).Started.RaiseUnguarded(occasion);
        co_await Under(&_runs, occasion.Execution());
    } catch (const Cancelled&) {
        EmergencyCleanup(occasion);
    } catch (const std::exception& error) {
        Log::Error("Suspended error while running occasion {}", error.what());
        EmergencyCleanup(occasion);
    }

    // Raised after a failure or a cancellation too, while the entry is still in the list.
    CallbacksOf(entry->Occasion).Ended.Raise(occasion);
    _occasions.Remove(entry);
    _current = nullptr;

    auto* ending = dynamic_cast<IOccasionWithFreeEnding*>(&occasion);
    if (!ending || HasScopeEnded()) co_return;
    try {
        // Runs outside the shared scope, so `RemoveOccasion` no longer cancels it. The `entry`
        // parameter keeps the occasion alive now that the list has let go of it.
        co_await ending->PlayEnd();
    } catch (...) {
        EmergencyCleanup(occasion);
    }
}

} // namespace greenhold
