#pragma once

#include <optional>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/PointerRaycaster.h"

namespace greenhold {

// One finger, as a handler hears of it. Points are screen pixels from the bottom left.
struct PointerEvent {
    int Finger = 0;
    Vec2 Position{0};
    Vec2 PressPosition{0};
    // Since the last frame.
    Vec2 Delta{0};
    // What the finger landed on.
    PointerHit Hit;

    // The finger in the space of an object of a canvas.
    std::optional<Vec2> LocalTo(const Object& object) const;
};

// For a component of the interface or on a collider. A press goes to the nearest object at or above the one that was
// hit which has any, and there to all of them.
class IPressHandler {
public:
    virtual void OnPointerDown(const PointerEvent&) {}
    // The finger was lifted or taken away, or has begun to drag something else.
    virtual void OnPointerUp(const PointerEvent&) {}
    // The finger has slid off the object.
    virtual void OnPointerExit(const PointerEvent&) {}
    // After `OnPointerUp`, if the finger was lifted without having slid off the object. One that stayed where it landed
    // clicks what it landed on, even if that moved away meanwhile.
    virtual void OnPointerClick(const PointerEvent&) {}

protected:
    ~IPressHandler() = default;
};

// A finger that has moved far enough drags the nearest one at or above what it landed on that wants it.
class IDragHandler {
public:
    virtual bool WantsDrag(const PointerEvent&) const { return true; }
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}
    virtual void OnWheel(float /*notches*/) {}

protected:
    ~IDragHandler() = default;
};

// Turns touches into presses, clicks and drags of whatever is in front. One per run, behind `Global`; the first canvas
// makes it.
class PointerSystem : public Scope {
public:
    PointerSystem();

    // The object that a press on `hit` goes to, or null.
    static Object* PressTarget(Object* hit);
    static bool IsOverInterface(Vec2 screenPoint);

    // While false, no new touch reaches a handler.
    bool Enabled = true;
    // Until `owner`'s work is next cancelled, or it unlocks, a new touch reaches only what lies within `allowed`: the
    // rest of the interface and the world take none. A walkthrough keeps the player to the control it points at this
    // way; locking again with the same owner moves the lock. A lock holds only while one of its allowed objects shows
    // and nothing covers it, so a target that goes away, or a popup or panel that comes over it, never leaves the
    // player without a way on. The latest
    // lock decides.
    void LockTouches(const Scope& owner, std::vector<Ref<Object>> allowed);
    void Unlock(const Scope& owner);
    bool IsLocked() const;
    // Whether a touch that lands on `hit` would be let through by the locks.
    bool Admits(const Object* hit) const;
    // For every finger that lands, before any handler hears of it.
    Event<const PointerEvent&> Pressing;

private:
    struct Pointer {
        PointerEvent State;
        Ref<Object> Pressed;
        Ref<IDragHandler> Dragged;
        bool HasLeft = false;
        bool HasTravelled = false;
    };

    void Update();
    void Begin(const Touch& touch);
    void Move(Pointer& pointer);
    void BeginDrag(Pointer& pointer);
    void End(Pointer pointer, bool wasLifted);

    struct Lock {
        const Scope* Owner = nullptr;
        Stamp Work;
        std::vector<Ref<Object>> Allowed;

        bool IsHeld() const;
    };
    const Lock* CurrentLock() const;

    std::vector<Pointer> _pointers;
    std::vector<Lock> _locks;
};

} // namespace greenhold
