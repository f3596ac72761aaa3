/*
 * Reminds the player of robots that have run out of energy, with one timed cycle for each robot. A
 * reminder stays up for a while, rests when nobody follows it and comes back, until the robot is
 * activated; then the cycle waits for the energy to end. Each step starts the next through Renew,
 * which cancels the wait before it. The tracker's own Activated and Deactivated events mean that a
 * reminder goes up or down, while the robot's Activated means that it has earned energy.
 * RobotNotificationsPresenter turns the tracker's events into notifications, and a click on one
 * leads back to Reset.
 */
#include "game/settlement/robots/RobotNotificationTracker.h"

#include <algorithm>

#include "engine/async/Waits.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/di/Container.h"
#include "engine/di/Context.h"
#include "game/presentation/camera/CameraController.h"
#include "game/settlement/hud/InGameNotifications.h"
#include "game/settlement/robots/RobotBehaviour.h"
#include "game/settlement/robots/Robots.h"

namespace greenhold::settlement {

RobotNotificationTracker::RobotNotificationTracker(Robots& robots) : _robots(robots) {
    _robots.Spawned.Subscribe(this, &RobotNotificationTracker::Track);
}

// A robot may be gone already, but its entry still holds a wait, so the wait is cancelled in
// either case.
void RobotNotificationTracker::Dispose() {
    _robots.Spawned.Unsubscribe(this);
    for (const auto& data : _indicators) {
        if (data->Robot) data->Robot->Activated.Unsubscribe(this);
        data->Wait->CancelWork();
    }
}

bool RobotNotificationTracker::IsShown(const RobotBehaviour& robot) const {
    const IndicatorData* data = Find(robot);
    return data && data->IsActive;
}

// Matches by address. An entry whose robot has been destroyed matches nothing, so the flows find
// null for it and stop.
RobotNotificationTracker::IndicatorData* RobotNotificationTracker::Find(const RobotBehaviour& robot) {
    const auto found = std::ranges::find_if(_indicators, [&](const auto& data) { return data->Robot.Get() == &robot; });
    return found == _indicators.end() ? nullptr : found->get();
}

const RobotNotificationTracker::IndicatorData* RobotNotificationTracker::Find(const RobotBehaviour& robot) const {
    // The cast is sound because the other Find only looks and changes nothing.
    return const_cast<RobotNotificationTracker*>(this)->Find(robot);
}

// Ends the robot's pending wait, so that at most one flow of each robot waits.
Scope& RobotNotificationTracker::Renew(IndicatorData& data) {
    data.Wait->CancelWork();
    return *data.Wait;
}

void RobotNotificationTracker::Track(RobotBehaviour& robot) {
    // A robot announced twice keeps its first entry and so does not get two cycles.
    if (Find(robot)) return;
    // Entries are held by pointer, so this reference and the pointers from Find stay valid when
    // the list grows.
    auto& data = *_indicators.emplace_back(std::make_unique<IndicatorData>());
    data.Robot = &robot;
    data.Wait = std::make_unique<Scope>(this);
    StartTracking(data.Wait.get(), &robot);
}

Task<> RobotNotificationTracker::StartTracking(Scope*, Ref<RobotBehaviour> robot) {
    co_await Delay(FirstDelay);
    if (!robot) co_return;
    // Activations are heard only from here on. One that came during FirstDelay is not lost: it
    // shows as time left in the check below, which takes the same path as the event.
    robot->Activated.Subscribe(this, &RobotNotificationTracker::OnRobotActivated);
    if (robot->TimeLeft() <= 0)
        Show(robot);
    else
        OnRobotActivated(*robot);
}

void RobotNotificationTracker::Show(Ref<RobotBehaviour> robot) {
    IndicatorData* data = robot ? Find(*robot) : nullptr;
    if (!data) return;
    Activated.Raise(robot->Owner());
    // Set after the handlers have run, so IsShown is still false for them, but before
    // WaitWhileShown, whose condition would otherwise end at once.
    data->IsActive = true;
    WaitWhileShown(&Renew(*data), robot);
}

// Ends in one of two ways: the reminder was taken down meanwhile, and there is nothing left to do,
// or ActiveNotificationDuration ran out with it still up.
Task<> RobotNotificationTracker::WaitWhileShown(Scope*, Ref<RobotBehaviour> robot) {
    IndicatorData* data = Find(*robot);
    co_await While(
        [this, robot] {
            const IndicatorData* each = robot ? Find(*robot) : nullptr;
            return each && each->IsActive;
        },
        ActiveNotificationDuration);
    // Looked up again because the robot may have been destroyed during the wait.
    data = robot ? Find(*robot) : nullptr;
    if (!data || !data->IsActive) co_return;
    // Nobody followed it: it goes for a while.
    Deactivated.Raise(robot->Owner());
    // Has to come last: Hide renews the very scope that this flow runs in, which cancels it.
    Hide(robot);
}

// Starts the rest before the next reminder and does not raise Deactivated, so a caller whose
// reminder is up raises that itself first.
void RobotNotificationTracker::Hide(Ref<RobotBehaviour> robot) {
    IndicatorData* data = robot ? Find(*robot) : nullptr;
    if (!data) return;
    data->IsActive = false;
    WaitToShow(&Renew(*data), robot);
}

Task<> RobotNotificationTracker::WaitToShow(Scope*, Ref<RobotBehaviour> robot) {
    co_await Delay(RepeatNotificationDelay);
    Show(robot);
}

// Serves as the handler of the robot's event and is also called directly for a robot that has
// energy when its tracking starts.
void RobotNotificationTracker::OnRobotActivated(RobotBehaviour& robot) {
    IndicatorData* data = Find(robot);
    if (!data) return;
    data->IsActive = false;
    // The old wait is cancelled before the handlers hear of it, so it cannot bring the reminder
    // back in the meantime.
    Scope& wait = Renew(*data);
    Deactivated.Raise(robot.Owner());
    WaitForEnergyEnd(&wait, &robot);
}

// Also ends when the robot is destroyed; Hide then gets an empty reference and returns. When the
// energy runs out, the first reminder comes after RepeatNotificationDelay and not at once.
Task<> RobotNotificationTracker::WaitForEnergyEnd(Scope*, Ref<RobotBehaviour> robot) {
    co_await While([robot] { return robot && robot->TimeLeft() > 0; });
    Hide(robot);
}

// Takes the reminder down even if the object has no RobotBehaviour; only a tracked robot goes on
// to rest and be shown again.
void RobotNotificationTracker::Reset(Object& robot) {
    Deactivated.Raise(robot);
    if (RobotBehaviour* behaviour = robot.Get<RobotBehaviour>()) Hide(behaviour);
}

} // namespace greenhold::settlement

namespace greenhold::settlement {
namespace {

// Puts one robot reminder up for each robot that the tracker names, and takes it down again. Owned by the settlement
// context.
class RobotNotificationsPresenter : public Service {
public:
    RobotNotificationsPresenter(RobotNotificationTracker& tracker, InGameNotifications& notifications)
        : _notifications(notifications) {
        tracker.Activated.Subscribe(this, &RobotNotificationsPresenter::Add);
        tracker.Deactivated.Subscribe(this, &RobotNotificationsPresenter::Remove);
        // Notifications can also be removed by others, and this keeps `_shown` in step when they
        // are.
        _notifications.Notifications.SubscribeRemove(this, &RobotNotificationsPresenter::Forget);
    }

private:
    void Add(Object& robot) {
        // An empty entry clears out those whose robot has gone, before the list is searched for
        // this one.
        Forget({});
        if (std::ranges::any_of(_shown, [&](const auto& entry) { return entry->Reason.Get() == &robot; })) return;
        _shown.push_back(_notifications.AddNotification(InGameNotificationType::RobotHarvester, &robot));
        if (const auto* body = robot.Get<RobotBehaviour>())
            Log::Info("[Robots] reminder for {}", body->Soul().Data.Key);
    }
    void Remove(Object& robot) {
        const auto found =
            std::ranges::find_if(_shown, [&](const auto& entry) { return entry->Reason.Get() == &robot; });
        if (found == _shown.end()) return;
        // Copied out and erased from `_shown` before the notification is removed, because that
        // removal calls Forget, which erases from the same list and would invalidate `found`.
        const InGameNotifications::Entry entry = *found;
        _shown.erase(found);
        // The notification may have left the list by another way already.
        if (_notifications.Notifications.Contains(entry)) _notifications.Notifications.Remove(entry);
    }
    // Also those whose robot has gone.
    void Forget(const InGameNotifications::Entry& removed) {
        std::erase_if(_shown, [&](const auto& entry) { return entry == removed || !entry->Reason; });
    }

    InGameNotifications& _notifications;
    std::vector<InGameNotifications::Entry> _shown;
};

// A click shows the robot, and lets its reminder rest for a while.
class RobotNotificationHandler : public NotificationClickHandlerSO {
public:
    // Each click handler is made by the scene's container, which supplies the camera and the
    // tracker of that scene.
    std::unique_ptr<NotificationClick> MakeClick(Container& scene) const override { return scene.Create<Click>(); }

private:
    struct Click : NotificationClick {
        static constexpr float FocusSeconds = 1;

        Click(CameraController& camera, RobotNotificationTracker& tracker) : Camera(camera), Tracker(tracker) {}
        void HandleClick(const InGameNotification& notification, Scope*) override {
            // The robot may have been destroyed while its reminder was still up; the click then
            // does nothing.
            if (!notification.Reason) return;
            Camera.LookAt(notification.Reason->Position(), FocusSeconds);
            ResetAtFrameEnd(notification.Reason);
        }
        // The notification's button is still handling its touch: it leaves the column once the frame is over.
        Task<> ResetAtFrameEnd(Ref<Object> robot) {
            co_await EndOfFrame();
            // Checked again, as the robot can also go between the click and the end of the frame.
            if (robot) Tracker.Reset(*robot);
        }

        CameraController& Camera;
        RobotNotificationTracker& Tracker;
    };

    DESCRIBE(RobotNotificationHandler, (NotificationClickHandlerSO));
};
REGISTER(RobotNotificationHandler);

// The robots' reminders, made with the scene so that they hear of the first robot.
class RobotRemindersInstaller : public Installer {
    void Install(Container& container) override {
        container.Bind<RobotNotificationTracker>().NonLazy();
        // The presenter works only through the subscriptions in its constructor, so it has to be
        // made without waiting for anyone to ask for it; a reminder raised earlier would not be
        // shown.
        container.Bind<RobotNotificationsPresenter>().NonLazy();
    }

    DESCRIBE(RobotRemindersInstaller, (Installer));
};
REGISTER(RobotRemindersInstaller);

} // namespace
} // namespace greenhold::settlement
