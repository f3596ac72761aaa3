#pragma once

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/async/Task.h"
#include "engine/base/Event.h"
#include "engine/base/OrderedMap.h"
#include "engine/di/Lifecycle.h"
#include "engine/scene/Object.h"

namespace greenhold {
class Collider;
}

namespace greenhold::settlement {

class InteractionBooking;
class InteractPointsDispatcher;

// An actor that takes places around things. Every interactor and interactable is a scope.
class IInteractor {
public:
    virtual ~IInteractor() = default;
    virtual Vec3 Position() const = 0;

    // When it goes away for good.
    Event<IInteractor&> Removed;
};

// Something with places around it, which decides who stands where.
class IInteractable {
public:
    virtual ~IInteractable() = default;
    // 0 is no limit. Booking does not check it.
    virtual int Capacity() = 0;
    virtual int Interactors() = 0;
    virtual bool HasEmptySpace() { return Capacity() == 0 || Interactors() < Capacity(); }
    virtual void AddInteractor(IInteractor& interactor, std::shared_ptr<InteractionBooking> booking) = 0;
    virtual void RemoveInteractor(IInteractor& interactor) = 0;
    // Once a frame, while anyone has booked it.
    virtual void Tick() = 0;
};

struct Waypoint {
    Vec3 Point{0};
    Vec3 LookAtPoint{0};
};

// One interactor's claim to a place. Shared by the dispatcher, the interactable and the agent.
class InteractionBooking {
public:
    InteractionBooking(IInteractor& interactor, IInteractable& target, InteractPointsDispatcher& dispatcher);

    // Also to move the interactor to another place.
    void SetWaypoint(Vec3 point, Vec3 lookAtPoint);
    // The waypoint, once for each time that it was set.
    std::optional<Waypoint> TakeNewPoint();
    Vec3 GetLookAt() const { return _waypoint.LookAtPoint; }
    // Frees the place, unless the interactor has booked again since.
    void Complete();

    const Ref<IInteractor> Interactor;
    const Ref<IInteractable> Target;

private:
    Ref<InteractPointsDispatcher> _dispatcher;
    Waypoint _waypoint;
    bool _isNew = false;
};

// Hands out bookings, at most one to each interactor. Owned by the settlement context.
class InteractPointsDispatcher : public Service, public ITickable {
public:
    // The target itself must carry an interactable.
    std::shared_ptr<InteractionBooking> Booking(IInteractor& interactor, const Object& target);
    void CompleteBooking(const InteractionBooking& booking);
    bool HasEmptySpace(const Object& target) const { return target.Require<IInteractable>().HasEmptySpace(); }
    int GetFreeSpaceCount(const Object& target) const;
    int BookingsCount() const { return static_cast<int>(_bookings.size()); }

    void Tick() override;

private:
    void RemoveAnyBooking(IInteractor& interactor);

    OrderedMap<IInteractor*, std::shared_ptr<InteractionBooking>> _bookings;
};

// Authored places, shared out so that the waiting actors walk the least. When all are held, newcomers share them.
class CommonInteractable : public Component, public IInteractable {
public:
    int Capacity() override { return _capacity; }
    int Interactors() override { return static_cast<int>(_data.size()); }
    void AddInteractor(IInteractor& interactor, std::shared_ptr<InteractionBooking> booking) override;
    void RemoveInteractor(IInteractor& interactor) override { _data.Remove(&interactor); }
    void Tick() override;

    Vec3 GetPointPosition(int index) const;
    Vec3 GetLookAtPosition(int index) const;
    std::vector<Vec3> GetAllPoints() const;
    // For authoring `points`: a ring of places that hug the colliders, in the object's own space.
    std::vector<Vec3> GetInteractionPoints(const std::vector<Collider*>& colliders, float pointRadius,
                                           float distanceFromCollider) const;
    void Validate() const;

private:
    static constexpr int Waiting = -1;

    struct Data {
        std::shared_ptr<InteractionBooking> Booking;
        int Index = Waiting;
    };

    int Holders(int index) const;
    void Place(Data& data, int index);

    bool _useObjectRotation = false;
    std::vector<Vec3> _points;
    // One for each point; without them everyone faces the object.
    std::vector<Vec3> _pointLookAts;
    int _capacity = 0;

    OrderedMap<IInteractor*, Data> _data;
    std::unordered_map<Ref<IInteractor>, int> _history;

    DESCRIBE(CommonInteractable, (Component), _useObjectRotation, _points, _pointLookAts, _capacity);
};

// Stands on an object whose real interactable changes, such as a tree that falls, and carries the bookings over.
class ProxyInteractable : public Component, public IInteractable {
public:
    int Capacity() override { return Inner() ? Inner()->Capacity() : 0; }
    int Interactors() override { return Inner() ? Inner()->Interactors() : 0; }
    bool HasEmptySpace() override { return Inner() && Inner()->HasEmptySpace(); }
    void AddInteractor(IInteractor& interactor, std::shared_ptr<InteractionBooking> booking) override;
    void RemoveInteractor(IInteractor& interactor) override;
    void Tick() override;

    void SetTarget(IInteractable& interactable);

private:
    // Looks for a new one first, if the last is gone or switched off.
    IInteractable* Inner();

    bool _setBehaviourAutomatically = true;

    Ref<IInteractable> _behaviour;
    OrderedMap<IInteractor*, std::shared_ptr<InteractionBooking>> _interactors;

    DESCRIBE(ProxyInteractable, (Component), _setBehaviourAutomatically);
};

class CharacterInteractor : public Component, public IInteractor {
public:
    Vec3 Position() const override { return Owner().Position(); }

private:
    void OnDestroy() override { Removed.Raise(*this); }

    DESCRIBE(CharacterInteractor, (Component));
};

} // namespace greenhold::settlement
