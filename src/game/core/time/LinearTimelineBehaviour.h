#pragma once

#include <map>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/di/Lifecycle.h"
#include "game/core/time/Occasions.h"
#include "game/core/triggers/GameObserver.h"

namespace greenhold {

class GameTimeService;
class OccasionsTimeline;

// What happens in one slot of one day of the cycle; both count from 0.
struct TimelineRecord {
    int Day = 0;
    int Slot = 0;
    TimelineEventType Type = TimelineEventType::ZombieRaid;
    float Value = 0;
    // When set, the row counts only once this has fired.
    GameObserver* Condition = nullptr;
    bool Visible = true;

    void Validate() const;

    DESCRIBE(TimelineRecord, (), Day, Slot, Type, Value, Condition, Visible);
};

// The table repeats after its last day. The first row that counts wins a slot.
class LinearTimelineData : public Asset {
public:
    std::vector<TimelineRecord> Records;

    DESCRIBE(LinearTimelineData, (Asset), Records);
};

// Keeps the timeline filled from the table, some slots ahead of the clock. Owned by the settlement context.
class LinearTimelineBehaviour : public Service, public IInitializable, public ITimelineBehaviour {
public:
    static constexpr int DAY_SLOTS = 12;
    static constexpr int SLOT_DURATION = 60;
    static constexpr int NEW_SLOT_OFFSET = 15;

    LinearTimelineBehaviour(const LinearTimelineData& data, OccasionsTimeline& timeline, GameTimeService& clock);
    // A scene without triggers holds the rows that wait for one.
    void Inject(IObserversState* triggers) { _triggers = triggers; }

    void Initialize() override;
    void AddOccasionFactory(TimelineEventType eventType, OccasionFactory factory) override;
    // Starts one a game second from now. Throws for a type without a factory.
    void CheatStartOccasion(TimelineEventType eventType);

private:
    // Slots are numbered from the first day on.
    int NearestSlot() const;
    void TrySlot(int slot);

    const LinearTimelineData& _data;
    OccasionsTimeline& _timeline;
    GameTimeService& _clock;
    IObserversState* _triggers = nullptr;
    std::map<TimelineEventType, OccasionFactory> _occasionRunners;
    int _daysCount = 1;
};

} // namespace greenhold
