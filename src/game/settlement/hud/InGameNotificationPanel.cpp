/*
 * Turns the list of notifications into a column of pooled buttons, one for each type present. The
 * panel listens to the list: the first entry of a type takes a button from the pool, further ones
 * fly into it and raise its counter, and the removal of the last one dismisses it. Clicks and
 * expired timers change the list rather than the buttons, so the display follows by the same
 * removal path. Work that belongs to one showing of a button runs in its `_use` scope, which Hide
 * cancels before the button can be pooled again.
 */
#include "game/settlement/hud/InGameNotificationPanel.h"

#include "engine/async/Waits.h"
#include "engine/base/Time.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "game/core/utility/TemplatePool.h"
#include "game/presentation/camera/CameraController.h"
#include "game/settlement/hud/NotificationClickHandlerFactory.h"

namespace greenhold::settlement {
namespace {

// Used both for the flight and for the delay before a countdown, so the two stay in step.
constexpr float FlightSeconds = 0.5f;
constexpr float PulseSeconds = 0.25f;
constexpr float PulseScale = 1.2f;
constexpr float FocusSeconds = 1;
constexpr float CollapseSeconds = 0.3f;

} // namespace

REGISTER(InGameNotificationItem);
REGISTER(InGameNotificationPanel);

void InGameNotificationItem::Validate() const {
    if (!_body || !_icon || !_mergeIcon || !_timer || !_counter)
        throw Error("It needs a body, an icon, a mergeIcon, a timer and a counter");
}

void InGameNotificationItem::Set(const InGameNotification& notification, Object& spawnPoint,
                                 std::function<void()> timerCallback) {
    _spawnPoint = spawnPoint;
    Rect& place = Rect::Of(Owner());
    // The height is measured at the first Set only. Collapse leaves a pooled button at height
    // zero, and measuring again would keep it there.
    place.SetHeight(*(_height ? _height : _height.emplace(place.Height())));
    _icon->SetSprite(notification.Data.Icon);
    // Named for its kind, so that a script can tell one notification from another.
    _icon->Owner().SetName(EnumName(notification.Type));
    _mergeIcon->SetSprite(notification.Data.Icon);
    _timer->Owner().SetActive(false);
    // The value at the curve's end is the height at which a bounce comes to rest, so the body
    // flies in at its final size.
    _body->SetHeight(_sizeDeltaBounceCurve.Evaluate(1));
    FlyIn(&_use, *_body).OnComplete([this] { AnimateBounce(); });
    if (notification.Type != InGameNotificationType::ZiveRaziTimer) return;
    // The countdown waits for the flight and the bounce: with the default bounce of 0.5 that is
    // 0.5 + 0.5 = 1 second.
    After(&_use, FlightSeconds + _bounceDuration,
          [this, seconds = notification.TimerDuration, timerCallback] { CountDown(&_use, seconds, timerCallback); });
}

// Puts the rect at the spawn point in world space, then moves it to anchored position zero, its
// resting place within its parent. The layout is rebuilt first, so that the parent already stands
// where the column puts it.
Tween InGameNotificationItem::FlyIn(Scope* scope, Rect& rect) {
    Rect::RebuildLayout();
    rect.Owner().SetLocalScale(1);
    rect.Owner().SetPosition(_spawnPoint->Position() - Axis::Up * _spawnHeighOffset);
    return Tween::To(scope, rect, &Rect::AnchoredPosition, &Rect::SetAnchoredPosition, Vec2(0), FlightSeconds)
        .Ease(Ease::InSine);
}

void InGameNotificationItem::MoveMergeIcon(int count) {
    _count = count;
    Object& copy = Clone(_mergeIcon->Owner(), &Owner());
    copy.SetActive(true);
    // The flight runs in the component's own scope, not in `_use`, so the copy is destroyed even
    // if the button is hidden meanwhile. The stamp tells whether the button still serves the same
    // showing; if not, a late landing must not animate it.
    FlyIn(this, Rect::Of(copy)).OnComplete([this, &copy, use = _use.WorkStamp()] {
        Destroy(copy);
        if (!use.IsCurrent()) return;
        AnimateBounce();
        PulseCounter();
    });
}

// It reads the count only at its end, as notifications may come and go meanwhile.
void InGameNotificationItem::PulseCounter() {
    Object& counter = _counter->Owner();
    counter.SetActive(_count > 1);
    if (_count <= 1) return;
    // Entries may land in quick succession; a pulse still running would fight over the same scale.
    Tween::KillAll(counter);
    // Two yoyo loops go from 1 to 1.2 and back, 0.25 seconds each way.
    Tween::Scale(this, counter, PulseScale, PulseSeconds)
        .From(1)
        .Ease(Ease::InOutBounce)
        .Loops(2, Loop::Yoyo)
        .OnComplete([this] { ForceUpdateCounter(_count); });
}

// Takes effect without a pulse. Storing the count also matters to a pulse under way, which writes
// `_count` when it ends.
void InGameNotificationItem::ForceUpdateCounter(int count) {
    _count = count;
    _counter->SetText(std::to_string(count));
    _counter->Owner().SetActive(count > 1);
}

void InGameNotificationItem::AnimateBounce() {
    Tween::Between(&_use, 0.f, 1.f, _bounceDuration, [this](float t) {
        _body->Owner().SetLocalScale({_bounceScaleCurve.Evaluate(t), 1, 1});
        _body->SetHeight(_sizeDeltaBounceCurve.Evaluate(t));
    }).Ease(Ease::Linear);
}

Task<> InGameNotificationItem::CountDown(Scope* use, float seconds, std::function<void()> timerCallback) {
    _timer->Owner().SetActive(true);
    _timer->Owner().SetLocalScale(1);
    // The value falls from `seconds` to zero in as many seconds, so it is the time left. At 125.9
    // the whole part is 125, shown as 2m 5s.
    co_await Tween::Between(use, seconds, 0.f, seconds, [this](float left) {
        const int whole = TruncToInt(left);
        _timer->SetText("{0}m {1}s", whole / 60 % 60, whole % 60);
    }).Ease(Ease::Linear);
    _timer->SetText("0m 0s");
    // Comes last because the panel's callback removes the whole type, which leads to Hide and
    // cancels the scope this countdown runs in.
    timerCallback();
}

Task<> InGameNotificationItem::Hide() {
    // Stops a running countdown, so a button on its way out cannot report an expired timer. The
    // shrinking below therefore runs in the component's scope.
    _use.CancelWork();
    // Ends clicks during the shrinking and keeps old subscriptions from piling up when the pool
    // hands the button out again.
    Clicked.Clear();
    co_await Tween::Between(this, 0.f, 1.f, _scaleDuration, [this](float t) {
        _body->Owner().SetLocalScale(_hideScaleCurve.Evaluate(t));
        _timer->Owner().SetLocalScale(_hideScaleCurve.Evaluate(t));
    });
}

Task<> InGameNotificationItem::Collapse() {
    Rect& place = Rect::Of(Owner());
    co_await Tween::Between(this, place.Height(), 0.f, CollapseSeconds, [&place](float height) {
        place.SetHeight(height);
    }).Ease(Ease::InOutSine);
}

void InGameNotificationPanel::Validate() const {
    if (!_spawnPoint || !_itemPrefab) throw Error("It needs a spawnPoint and an itemPrefab");
}

void InGameNotificationPanel::Inject(InGameNotifications& notifications, CameraController& cameraController,
                                     NotificationClickHandlerFactory& handlers) {
    _notifications = &notifications;
    _cameraController = &cameraController;
    _handlers = &handlers;
    // Must precede the subscriptions, since OnNotificationAdded takes buttons from the pool.
    _pool = MakeTemplatePool(_itemPrefab, Owner());
    notifications.Notifications.SubscribeForEach(this, &InGameNotificationPanel::OnNotificationAdded);
    notifications.Notifications.SubscribeRemove(this, &InGameNotificationPanel::OnNotificationRemoved);
}

void InGameNotificationPanel::OnNotificationAdded(const Entry& entry) {
    const InGameNotificationType type = entry->Type;
    Group& group = _items[type];
    group.Entries.push_back(entry);
    // The entry is already in the group, so the second of a type passes 2.
    if (group.Item) return group.Item->MoveMergeIcon(static_cast<int>(group.Entries.size()));

    group.Item = _pool->Take();
    group.Item->Owner().SetSiblingIndex(0);
    group.Item->Set(*entry, *_spawnPoint, [this, type] { _notifications->RemoveAllWithType(type); });
    // A pooled button may still hold the count of its last use; 1 resets it and hides the counter.
    group.Item->ForceUpdateCounter(1);
    group.Item->Clicked.Subscribe(this, [this, type] { OnItemClicked(type); });
}

void InGameNotificationPanel::OnNotificationRemoved(const Entry& entry) {
    Group* group = _items.Find(entry->Type);
    if (!group) return;
    // Entries are compared as shared pointers, so only this very notification goes, not one with
    // equal fields.
    std::erase(group->Entries, entry);
    if (!group->Entries.empty()) return group->Item->ForceUpdateCounter(static_cast<int>(group->Entries.size()));
    // The group goes before the animation starts, so a notification of the same type arriving
    // meanwhile gets a fresh button. The copied Ref keeps hold of the old one.
    const Ref<InGameNotificationItem> item = group->Item;
    _items.Remove(entry->Type);
    Dismiss(item);
}

Task<> InGameNotificationPanel::Dismiss(Ref<InGameNotificationItem> item) {
    co_await item->Hide();
    // The buttons below close up only while no finger is on the screen, and slide rather than jump, so that a tap
    // meant for one of them never lands on its neighbour.
    co_await Until([] { return Global<Input>().Touches().empty(); });
    co_await item->Collapse();
    _pool->Return(item);
    // New buttons enter at sibling index 0, so a lower index means one that was added later.
    for (const auto& [type, group] : _items)
        if (group.Item->Owner().SiblingIndex() < item->Owner().SiblingIndex()) group.Item->AnimateBounce();
}

void InGameNotificationPanel::OnItemClicked(InGameNotificationType type) {
    // The queue turns first, because a handler may remove the whole group.
    std::deque<Entry>& entries = _items.At(type).Entries;
    // A copy, not a reference: it keeps the notification alive when the handler or the removal
    // below drops it from the list. With A, B, C queued, this click visits A and leaves B, C, A.
    const Entry entry = entries.front();
    entries.pop_front();
    entries.push_back(entry);

    if (const NotificationClickHandlerSO* handler = entry->Data.ClickHandler)
        _handlers->For(*handler).HandleClick(*entry, this);
    if (entry->Reason) _cameraController->LookAt(entry->Reason->Position(), FocusSeconds);
    // Without ClickToRemove the entries stay, and repeated clicks go round them.
    if (!entry->Data.ClickToRemove) return;
    if (entry->Data.MergeSimilar)
        _notifications->RemoveAllWithType(type);
    else
        _notifications->Notifications.Remove(entry);
}

} // namespace greenhold::settlement
