/*
 * Turns a repeating table of days and slots into occasions on the timeline. `Initialize` fills the
 * 15 slots from the nearest one on, and after that each second tick tries the slot 15 ahead. A
 * slot number leads to a table row and a start time, and the factory for the row's type makes the
 * occasion.
 */
#include "game/core/time/LinearTimelineBehaviour.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "game/core/time/GameTimeService.h"
#include "game/core/time/OccasionsTimeline.h"

namespace greenhold {

REGISTER(LinearTimelineData);

void TimelineRecord::Validate() const {
    if (Day < 0) throw Error("a day cannot be negative");
    if (Slot < 0 || Slot >= LinearTimelineBehaviour::DAY_SLOTS) throw Error("a day has no slot {}", Slot);
}

LinearTimelineBehaviour::LinearTimelineBehaviour(const LinearTimelineData& data, OccasionsTimeline& timeline,
                                                 GameTimeService& clock)
    : _data(data), _timeline(timeline), _clock(clock) {
    // The cycle ends with the highest day in the table, so rows for days 0 and 2 give 3 days with
    // an empty one between.
    for (const TimelineRecord& record : _data.Records) _daysCount = std::max(_daysCount, record.Day + 1);
    _clock.EverySecondTick.Subscribe(this, [this] { TrySlot(NearestSlot() + NEW_SLOT_OFFSET); });
}

void LinearTimelineBehaviour::Initialize() {
    for (int offset = 0; offset < NEW_SLOT_OFFSET; ++offset) TrySlot(NearestSlot() + offset);
}

void LinearTimelineBehaviour::AddOccasionFactory(TimelineEventType eventType, OccasionFactory factory) {
    if (!_occasionRunners.emplace(eventType, std::move(factory)).second)
        throw Error("{} has an occasion factory already", eventType);
}

void LinearTimelineBehaviour::CheatStartOccasion(TimelineEventType eventType) {
    const auto factory = _occasionRunners.find(eventType);
    if (factory == _occasionRunners.end()) throw Error("There is no occasion factory for type{}", eventType);
    _timeline.AddOccasionWithDelay(factory->second(0, TimelineRecord{.Type = eventType}), 1);
}

// Halfway between two slots is an exact float, which the rounding takes to the even one.
int LinearTimelineBehaviour::NearestSlot() const {
    return _clock.DaysElapsed() * DAY_SLOTS + RoundToInt(static_cast<float>(_clock.SecondOfDay()) / SLOT_DURATION);
}

void LinearTimelineBehaviour::TrySlot(int slot) {
    const auto record = std::ranges::find_if(_data.Records, [&](const TimelineRecord& row) {
        // With a table of 2 days, slot 27 is slot 3 of day 2, which reads the row for day 0 and
        // starts at game second 1620.
        return row.Day == slot / DAY_SLOTS % _daysCount && row.Slot == slot % DAY_SLOTS &&
               (!row.Condition || (_triggers && _triggers->IsHappened(*row.Condition)));
    });
    if (record == _data.Records.end()) return;

    const int start = slot * SLOT_DURATION;
    const bool isTaken = std::ranges::any_of(_timeline.Occasions(), [&](const auto& entry) {
        return entry->ScheduledTime >= start && entry->ScheduledTime <= start + SLOT_DURATION;
    });
    // The same slot is tried every second until the nearest one moves on, so without this it would
    // gain an occasion with each tick.
    if (isTaken) return;

    const auto factory = _occasionRunners.find(record->Type);
    if (factory == _occasionRunners.end()) return Log::Error("There is no occasion factory for type{}", record->Type);
    // `Visible` is set after `Added` has been raised, so its listeners still see false.
    _timeline.AddOccasionSpecificTime(factory->second(start, *record), start)->Visible = record->Visible;
}

} // namespace greenhold
