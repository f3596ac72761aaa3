#include "game/presentation/camera/TapTap.h"

#include "engine/base/Time.h"

namespace greenhold {

TapTap::TapTap() {
    _tapGesture.StateUpdated.Subscribe(this, &TapTap::OnTapGesture);
    _longPressGesture.StateUpdated.Subscribe(this, &TapTap::OnLongPressGesture);
}

void TapTap::Dispose() {
    Switch(false);
    Tap.Clear();
    LongPressBegan.Clear();
    LongPressExecuting.Clear();
    LongPressEnded.Clear();
}

void TapTap::Switch(bool isEnabled) {
    _tapGesture.SetEnabled(isEnabled);
    _longPressGesture.SetEnabled(isEnabled);
}

void TapTap::OnTapGesture(const GestureRecognizer& gesture) {
    if (gesture.State() != GestureState::Ended) return;
    Perform(gesture.Focus(), [this](Object& target, Vec3 position) { Tap.Raise(target, position); });
}

void TapTap::OnLongPressGesture(const GestureRecognizer& gesture) {
    switch (gesture.State()) {
        case GestureState::Began:
            _longPressStartTime = Time::Now();
            Perform(gesture.Focus(), std::bind_front(&TapTap::OnLongPressBegan, this));
            break;
        case GestureState::Executing:
            if (_longPressTarget)
                LongPressExecuting.Raise(*_longPressTarget, _longPressPosition, Time::Now() - _longPressStartTime);
            break;
        case GestureState::Ended: Perform(gesture.Focus(), [this](Object&, Vec3) { OnLongPressEnded(); }); break;
        case GestureState::Possible: break;
    }
}

void TapTap::OnLongPressBegan(Object& target, Vec3 position) {
    _longPressTarget = target;
    _longPressPosition = position;
    LongPressBegan.Raise(target, position);
    LongPressExecuting.Raise(target, position, 0);
}

void TapTap::OnLongPressEnded() {
    if (const Ref<Object> target = std::exchange(_longPressTarget, nullptr))
        LongPressEnded.Raise(*target, std::exchange(_longPressPosition, {}));
}

void TapTap::Perform(Vec2 screenPoint, const Callback& callback) {
    Global<PointerRaycaster>().RaycastAll(screenPoint, _raycastBuffer);
    if (_raycastBuffer.empty() || _raycastBuffer.front().IsInterface()) return;

    if (const PointerHit* taken = Receiver(_raycastBuffer)) return callback(*taken->Target, taken->WorldPosition);

    const Layer ignored = Layer::Named("Ignore Raycast");
    for (const PointerHit& hit : _raycastBuffer)
        if (hit.Target->GetLayer() != ignored) callback(*hit.Target, hit.WorldPosition);
}

const PointerHit* TapTap::Receiver(const std::vector<PointerHit>& hits) {
    // Read afresh: the layers are content, which another game may have laid out otherwise.
    for (const char* name : {"Enemy", "Collectables", "TapTap", "Player"}) {
        const Layer layer = Layer::Named(name);
        for (const PointerHit& hit : hits)
            if (hit.Target->GetLayer() == layer) return &hit;
    }
    return nullptr;
}

PanGestureInput::PanGestureInput() {
    _pan.StateUpdated.Subscribe(this, &PanGestureInput::PanUpdated);
}

void PanGestureInput::AddListener(Scope* owner, Listener listener, int priorityKey) {
    Entry& entry = _callbacks[priorityKey];
    if (entry.Owner.IsCurrent()) throw Error("A pan listener with the key {} already exists", priorityKey);
    entry = {owner->WorkStamp(), std::move(listener)};
}

void PanGestureInput::PanUpdated(const GestureRecognizer& gesture) {
    for (auto next = _callbacks.begin(); next != _callbacks.end();) {
        // A copy, since a listener may remove itself.
        const auto [key, entry] = *next;
        if (entry.Owner.IsCurrent() && entry.Call(gesture)) return;
        next = _callbacks.upper_bound(key);
    }
}

} // namespace greenhold
