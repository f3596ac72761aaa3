#pragma once

#include <array>
#include <functional>
#include <map>

#include "engine/di/Lifecycle.h"
#include "engine/input/Gestures.h"
#include "engine/input/PointerRaycaster.h"
#include "engine/scene/Object.h"

namespace greenhold {

// Tells its listeners which object of the world was tapped or held, and where. Touches on the interface reach nobody.
// An enemy wins over a collectable, that over a "TapTap" object and that over a "Player" one, whichever is in front.
// With none of those under the finger, every object there is reported. What counts is what was under the finger when
// it landed, so a camera that drifts under a tap does not hand it to what it drifted to. Owned by the scene's context.
class TapTap : public Service, public IInitializable, public IDisposable {
public:
    TapTap();

    void Initialize() override { Switch(true); }
    void Dispose() override;
    void Switch(bool isEnabled);

    Event<Object&, Vec3> Tap;
    Event<Object&, Vec3> LongPressBegan;
    // With the seconds since the long press began.
    Event<Object&, Vec3, float> LongPressExecuting;
    Event<Object&, Vec3> LongPressEnded;

    // The hit that a tap in the world goes to, by the layers' priority; null when none is on those layers, and then the
    // tap goes to every hit.
    static const PointerHit* Receiver(const std::vector<PointerHit>& hits);

private:
    using Callback = std::function<void(Object&, Vec3)>;

    void OnTapGesture(const GestureRecognizer& gesture);
    void OnLongPressGesture(const GestureRecognizer& gesture);
    void OnLongPressBegan(Object& target, Vec3 position);
    void OnLongPressEnded();
    void Perform(const Callback& callback);

    // Under the last finger that landed alone.
    std::vector<PointerHit> _landedHits;
    TapRecognizer _tapGesture;
    LongPressRecognizer _longPressGesture{0.6f};
    float _longPressStartTime = 0;
    Ref<Object> _longPressTarget;
    Vec3 _longPressPosition{};
};

// Hands the scene's one-finger drag to its listeners by ascending key, until one claims it. Owned by the scene's
// context.
class PanGestureInput : public Service, public IInitializable, public IDisposable {
public:
    // Returns true to claim the update.
    using Listener = std::function<bool(const GestureRecognizer&)>;

    PanGestureInput();

    void Initialize() override { _pan.SetEnabled(true); }
    void Dispose() override { _pan.SetEnabled(false); }
    // The listener ends with `owner`. Throws if the key is taken.
    void AddListener(Scope* owner, Listener listener, int priorityKey);
    void RemoveListener(int priorityKey) { _callbacks.erase(priorityKey); }

private:
    struct Entry {
        Stamp Owner;
        Listener Call;
    };

    void PanUpdated(const GestureRecognizer& gesture);

    std::map<int, Entry> _callbacks;
    PanRecognizer _pan{0.025f};
};

} // namespace greenhold
