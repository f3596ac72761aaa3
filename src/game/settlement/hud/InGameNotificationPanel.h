#pragma once

#include <deque>
#include <functional>
#include <optional>

#include "engine/base/CallbackPool.h"
#include "engine/base/Curve.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/settlement/hud/InGameNotifications.h"

namespace greenhold {
class CameraController;
class Container;
} // namespace greenhold

namespace greenhold::settlement {

// The button of all notifications of one type. Owned by the panel, which pools it.
class InGameNotificationItem : public Component, public IButtonListener {
public:
    // Flies in from below the spawn point. `timerCallback` hears when the countdown of a timer has run out.
    void Set(const InGameNotification& notification, Object& spawnPoint, std::function<void()> timerCallback);
    // One more picture flies in; the counter follows when it has landed.
    void MoveMergeIcon(int count);
    void ForceUpdateCounter(int count);
    void AnimateBounce();
    Task<> Hide();
    // Gives up its place in the column, slowly enough that the buttons below are seen to slide.
    Task<> Collapse();
    void Validate() const;

    Event<> Clicked;

private:
    void OnButtonClicked() override { Clicked.Raise(); }
    Tween FlyIn(Scope* scope, Rect& rect);
    void PulseCounter();
    Task<> CountDown(Scope* use, float seconds, std::function<void()> timerCallback);

    // What flies, bounces and shrinks.
    Ref<Rect> _body;
    Ref<Image> _icon;
    Ref<Image> _mergeIcon;
    Ref<Text> _timer;
    Ref<Text> _counter;
    // In world units.
    float _spawnHeighOffset = 2.2f;
    float _scaleDuration = 0.5f;
    float _bounceDuration = 0.5f;
    Curve _bounceScaleCurve;
    Curve _sizeDeltaBounceCurve;
    Curve _hideScaleCurve;

    Ref<Object> _spawnPoint;
    // Of its place in the column, as laid out.
    std::optional<float> _height;
    int _count = 0;
    // From `Set` until `Hide`.
    Scope _use{this};

    DESCRIBE(InGameNotificationItem, (Component), _body, _icon, _mergeIcon, _timer, _counter, _spawnHeighOffset,
             _scaleDuration, _bounceDuration, _bounceScaleCurve, _sizeDeltaBounceCurve, _hideScaleCurve);
};

// The column of notification buttons, the newest first. Clicks on one visit its notifications in turn.
class InGameNotificationPanel : public Component {
public:
    void Inject(InGameNotifications& notifications, CameraController& cameraController, Container& container);
    void Validate() const;

private:
    using Entry = InGameNotifications::Entry;

    struct Group {
        Ref<InGameNotificationItem> Item;
        std::deque<Entry> Entries;
    };

    void OnNotificationAdded(const Entry& entry);
    void OnNotificationRemoved(const Entry& entry);
    void OnItemClicked(InGameNotificationType type);
    Task<> Dismiss(Ref<InGameNotificationItem> item);

    Ref<Object> _spawnPoint;
    TemplateOf<InGameNotificationItem> _itemPrefab;

    InGameNotifications* _notifications = nullptr;
    CameraController* _cameraController = nullptr;
    Container* _container = nullptr;
    std::optional<CallbackPool<Ref<InGameNotificationItem>>> _pool;
    OrderedMap<InGameNotificationType, Group> _items;

    DESCRIBE(InGameNotificationPanel, (Component), _spawnPoint, _itemPrefab);
};

} // namespace greenhold::settlement
