#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/base/Event.h"
#include "engine/di/Lifecycle.h"
#include "game/core/time/Occasions.h"
#include "game/core/utility/React.h"

namespace greenhold {

class GameTimeService;

// An occasion with its place in game time.
struct ProjectedOccasion {
    const std::shared_ptr<IOccasion> Occasion;
    const int ScheduledTime;
    bool IsActive = false;
    bool Visible = false;
};

// The settlement's schedule: starts each occasion when its game second has come, and drops it when it has ended.
// Nothing of it is saved. Owned by the settlement context.
class OccasionsTimeline : public Service, public ILateTickable {
public:
    using Entry = std::shared_ptr<ProjectedOccasion>;

    explicit OccasionsTimeline(GameTimeService& clock);

    Entry AddOccasionSpecificTime(std::shared_ptr<IOccasion> occasion, int scheduledTime);
    Entry AddOccasionWithDelay(std::shared_ptr<IOccasion> occasion, int delay);
    // Removing the current occasion cancels every run that is under way.
    void RemoveOccasion(const IOccasion& occasion);
    void RemoveAllOccasionsInNextSeconds(float time);

    // `listener` is a method of `owner` or a function, and may take the occasion.
    template <class Owner, class Listener>
    void SubscribeStarted(const std::shared_ptr<IOccasion>& occasion, Owner* owner, Listener listener) {
        CallbacksOf(occasion).Started.Subscribe(owner, std::move(listener));
    }
    template <class Owner, class Listener>
    void SubscribeEnded(const std::shared_ptr<IOccasion>& occasion, Owner* owner, Listener listener) {
        CallbacksOf(occasion).Ended.Subscribe(owner, std::move(listener));
    }

    // By time, and among equal times in the order they were added.
    ReactLinkedList<Entry>& Occasions() { return _occasions; }
    // The occasion that started last, until any run ends.
    const Entry& Current() const { return _current; }

    void LateTick() override;

    Event<const Entry&> Added;
    // Not raised for an occasion that ends by itself.
    Event<const Entry&> Removed;

private:
    struct Callbacks {
        Event<IOccasion&> Started;
        Event<IOccasion&> Ended;
    };

    struct ProjectedPrewarmOccasion {
        Entry Projected;
        IPreWarmOccasion& PreWarmOccasion;
        int ScheduledTime;
        bool IsPreWarming = false;
        bool IsReady = false;
    };

    Callbacks& CallbacksOf(const std::shared_ptr<IOccasion>& occasion);
    void TryRun(const Entry& entry);
    bool IsWaitingForPreWarm(const Entry& entry) const;
    Task<> PreWarm(std::shared_ptr<ProjectedPrewarmOccasion> warming);
    Task<> Run(Entry entry);

    GameTimeService& _clock;
    ReactLinkedList<Entry> _occasions;
    Entry _current;
    std::vector<std::shared_ptr<ProjectedPrewarmOccasion>> _preWarmOccasions;
    // Keyed by owner rather than address, so that a new occasion never inherits a dead one's listeners.
    std::map<std::weak_ptr<IOccasion>, Callbacks, std::owner_less<>> _callbacks;
    bool _waitingForPreWarm = false;
    Scope _runs{this};
};

} // namespace greenhold
