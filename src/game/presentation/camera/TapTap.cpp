/*
 * Resolves tap and long press gestures to world objects, and passes drags along a chain of
 * listeners. A press stores the hits under the finger, and later gesture updates are matched
 * against that stored list, not against a new ray cast. A long press also keeps its target and
 * position from its beginning, so the updates in between need no second choice. The drag chain
 * shares no state with this.
 */
#include "game/presentation/camera/TapTap.h"

#include "engine/base/Time.h"
#include "engine/ui/PointerSystem.h"

namespace greenhold {

TapTap::TapTap() {
    _tapGesture.StateUpdated.Subscribe(this, &TapTap::OnTapGesture);
    _longPressGesture.StateUpdated.Subscribe(this, &TapTap::OnLongPressGesture);
    Global<PointerSystem>().Pressing.Subscribe(this, [this](const PointerEvent& event) {
        // A press that finds any number of touches but one leaves the list empty, and `Perform`
        // then reports nothing.
        _landedHits.clear();
        if (Global<Input>().Touches().size() == 1) Global<PointerRaycaster>().RaycastAll(event.Position, _landedHits);
    });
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
    Perform([this](Object& target, Vec3 position) { Tap.Raise(target, position); });
}

void TapTap::OnLongPressGesture(const GestureRecognizer& gesture) {
    switch (gesture.State()) {
        case GestureState::Began:
            _longPressStartTime = Time::Now();
            Perform(std::bind_front(&TapTap::OnLongPressBegan, this));
            break;
        case GestureState::Executing:
            if (_longPressTarget)
                LongPressExecuting.Raise(*_longPressTarget, _longPressPosition, Time::Now() - _longPressStartTime);
            break;
        case GestureState::Ended: Perform([this](Object&, Vec3) { OnLongPressEnded(); }); break;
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
    // The target is cleared as it is read, so when `Perform` calls this for several hits the end
    // is raised once.
    if (const Ref<Object> target = std::exchange(_longPressTarget, nullptr))
        LongPressEnded.Raise(*target, std::exchange(_longPressPosition, {}));
}

void TapTap::Perform(const Callback& callback) {
    // Only the first hit is asked whether it is interface; if it is, the world hits behind it are
    // dropped too.
    if (_landedHits.empty() || _landedHits.front().IsInterface()) return;
    // What was hit may have gone since the finger landed.
    std::vector<PointerHit> hits;
    std::ranges::copy_if(_landedHits, std::back_inserter(hits), [](const PointerHit& hit) { return bool(hit.Target); });

    // `Receiver` reads each target's layer unchecked, so it must be given the filtered list. The
    // pointer it returns points into that list.
    if (const PointerHit* taken = Receiver(hits)) return callback(*taken->Target, taken->WorldPosition);

    const Layer ignored = Layer::Named("Ignore Raycast");
    // The target is checked again because the callback for an earlier hit may have destroyed a
    // later one.
    for (const PointerHit& hit : hits)
        if (hit.Target && hit.Target->GetLayer() != ignored) callback(*hit.Target, hit.WorldPosition);
}

// Layers are the outer loop, so priority beats the order of the hits: with a "Player" hit before a
// "Collectables" one, the second is returned. Within one layer the earlier hit wins.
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
    // An entry whose owner has ended counts as free, so its key can be used again without
    // `RemoveListener`.
    if (entry.Owner.IsCurrent()) throw Error("A pan listener with the key {} already exists", priorityKey);
    entry = {owner->WorkStamp(), std::move(listener)};
}

void PanGestureInput::PanUpdated(const GestureRecognizer& gesture) {
    for (auto next = _callbacks.begin(); next != _callbacks.end();) {
        // A copy, since a listener may remove itself.
        const auto [key, entry] = *next;
        if (entry.Owner.IsCurrent() && entry.Call(gesture)) return;
        // Found by key, since the iterator is invalid once a listener has erased its own entry.
        // With keys 1, 5 and 9, the walk goes on from 5 to 9 even if 5 is gone.
        next = _callbacks.upper_bound(key);
    }
}

} // namespace greenhold
