#pragma once

#include <functional>
#include <memory>

#include "engine/async/Task.h"
#include "engine/base/Describe.h"

namespace greenhold {

class VisibleOccasionData;
struct TimelineRecord;

enum class TimelineEventType {
    ZombieRaid = 10,
    InsectsRaid = 20,
    CowDelivery = 30,
    CopterDelivery = 40,
    WaterDelivery = 50,
    BusColaDelivery = 60,
    BalloonDelivery = 70,
    RaidersRaid = 80,
    BossRaid = 90,
};
DESCRIBE_ENUM(TimelineEventType, ZombieRaid, InsectsRaid, CowDelivery, CopterDelivery, WaterDelivery, BusColaDelivery,
              BalloonDelivery, RaidersRaid, BossRaid);

// One run of one timed event, such as a raid. The timeline holds it until it has ended; the interfaces below add to it.
class IOccasion {
public:
    virtual ~IOccasion() = default;
    // Starts it.
    virtual Task<> Run() = 0;
    // Lasts while it is in progress.
    virtual Task<> Execution() = 0;
};

// Needs time to get ready. The game clock waits for it if it is due before that.
class IPreWarmOccasion {
public:
    virtual ~IPreWarmOccasion() = default;
    // How many game seconds ahead of its start `PreWarm` must begin.
    virtual int CalculateApproxTime() = 0;
    virtual Task<> PreWarm() = 0;
    virtual void HideWarmingState() {}
    virtual void RecoverWarmingState() {}
};

class ILongTermOccasion {
public:
    virtual ~ILongTermOccasion() = default;
    // Its run has ended in an error or a cancellation.
    virtual void EmergencyCleanup() = 0;
};

// Has an icon on the day strip.
class IVisibleOccasion {
public:
    virtual ~IVisibleOccasion() = default;
    virtual const VisibleOccasionData& VisibleData() const = 0;
};

class IOccasionWithFreeEnding {
public:
    virtual ~IOccasionWithFreeEnding() = default;
    // Plays after the occasion has left the timeline.
    virtual Task<> PlayEnd() = 0;
};

class ITimelineBehaviour {
public:
    using OccasionFactory = std::function<std::shared_ptr<IOccasion>(int scheduledTime, const TimelineRecord& record)>;

    virtual ~ITimelineBehaviour() = default;
    // One for each type; a second throws. Call it from a constructor, as the first slots are filled at initialisation.
    virtual void AddOccasionFactory(TimelineEventType eventType, OccasionFactory factory) = 0;
};

} // namespace greenhold
