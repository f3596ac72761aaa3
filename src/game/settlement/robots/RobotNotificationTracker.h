#pragma once

#include <memory>

#include "engine/di/Lifecycle.h"
#include "engine/scene/Object.h"

namespace greenhold::settlement {

class Robots;
class RobotBehaviour;

// Decides when the HUD reminds the player that a powered-down robot can be woken: a reminder is up for at most a
// minute, and comes again five minutes after it went, for as long as the robot stays out of energy. Owned by the
// settlement context.
class RobotNotificationTracker : public Service, public IDisposable {
public:
    static constexpr float ActiveNotificationDuration = 60;
    static constexpr float RepeatNotificationDelay = 300;
    // A spawned robot is silent for this long first.
    static constexpr float FirstDelay = 3;

    // It hears of every robot from the start: robots come as their service initialises.
    explicit RobotNotificationTracker(Robots& robots);

    void Dispose() override;

    // The player has followed the robot's reminder: it goes, and comes again later if still needed.
    void Reset(Object& robot);
    bool IsShown(const RobotBehaviour& robot) const;

    // With the robot's object.
    Event<Object&> Activated;
    Event<Object&> Deactivated;

private:
    struct IndicatorData {
        Ref<RobotBehaviour> Robot;
        bool IsActive = false;
        // Its pending wait; cancelled to end that wait.
        std::unique_ptr<Scope> Wait;
    };

    void Track(RobotBehaviour& robot);
    IndicatorData* Find(const RobotBehaviour& robot);
    const IndicatorData* Find(const RobotBehaviour& robot) const;
    Scope& Renew(IndicatorData& data);
    void Show(Ref<RobotBehaviour> robot);
    void Hide(Ref<RobotBehaviour> robot);
    void OnRobotActivated(RobotBehaviour& robot);
    Task<> StartTracking(Scope* wait, Ref<RobotBehaviour> robot);
    Task<> WaitWhileShown(Scope* wait, Ref<RobotBehaviour> robot);
    Task<> WaitToShow(Scope* wait, Ref<RobotBehaviour> robot);
    Task<> WaitForEnergyEnd(Scope* wait, Ref<RobotBehaviour> robot);

    Robots& _robots;
    std::vector<std::unique_ptr<IndicatorData>> _indicators;
};

} // namespace greenhold::settlement
