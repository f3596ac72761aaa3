/*
 * Gives actors places to stand at an object. Booking files each actor under one booking at most
 * and hands it to the target; the dispatcher's Tick then lets every booked target assign places,
 * and the waypoint waits in the booking until TakeNewPoint. Completing a booking, making another
 * and the actor's Removed event all lead to RemoveAnyBooking, which has the target let go of the
 * actor. A proxy passes all this on to an inner interactable that may appear later or be swapped,
 * and carries its bookings over.
 */
#include "game/settlement/actors/Interactables.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/core/utility/HungarianAlgorithm.h"

namespace greenhold::settlement {
namespace {

// An actor this near to its earlier place gets it back.
constexpr float ReturnDistance = 3;
// Dearer than any walk, so that a place is shared only when none is free.
constexpr int CostPerHolder = 1'000'000;

Vec3 OnGround(Vec3 point) {
    return {point.x, 0, point.z};
}

bool IsLive(IInteractable* interactable) {
    // The cast goes sideways from the interface to the component. An interactable that is no
    // component counts as live whenever it is not null.
    const auto* component = dynamic_cast<Component*>(interactable);
    return component ? component->IsActiveAndEnabled() : interactable != nullptr;
}

// Direct children go before grandchildren.
IInteractable* FindChildWithInterface(const Object& parent, int depth) {
    if (depth < 1) return nullptr;
    for (const Object* child : parent.Children())
        if (auto* found = child->Get<IInteractable>(); IsLive(found)) return found;
    for (const Object* child : parent.Children())
        if (auto* found = FindChildWithInterface(*child, depth - 1)) return found;
    return nullptr;
}

} // namespace

REGISTER(CommonInteractable);
REGISTER(ProxyInteractable);
REGISTER(CharacterInteractor);

InteractionBooking::InteractionBooking(IInteractor& interactor, IInteractable& target,
                                       InteractPointsDispatcher& dispatcher)
    : Interactor(interactor), Target(target), _dispatcher(dispatcher) {}

void InteractionBooking::SetWaypoint(Vec3 point, Vec3 lookAtPoint) {
    _waypoint = {point, lookAtPoint};
    _isNew = true;
}

std::optional<Waypoint> InteractionBooking::TakeNewPoint() {
    // Reading clears the flag, so a second call gives nothing until SetWaypoint is called again.
    if (!std::exchange(_isNew, false)) return std::nullopt;
    return _waypoint;
}

void InteractionBooking::Complete() {
    if (_dispatcher) _dispatcher->CompleteBooking(*this);
}

std::shared_ptr<InteractionBooking> InteractPointsDispatcher::Booking(IInteractor& interactor, const Object& target) {
    IInteractable& interactable = target.Require<IInteractable>();
    // This also ends the former subscription to Removed, so the actor is not subscribed twice.
    RemoveAnyBooking(interactor);
    interactor.Removed.Subscribe(this, &InteractPointsDispatcher::RemoveAnyBooking);
    const auto booking = std::make_shared<InteractionBooking>(interactor, interactable, *this);
    _bookings[&interactor] = booking;
    interactable.AddInteractor(interactor, booking);
    return booking;
}

void InteractPointsDispatcher::CompleteBooking(const InteractionBooking& booking) {
    // An actor may have booked again since. Only the booking now on file ends anything; completing
    // an older one changes nothing.
    const auto* current = _bookings.Find(booking.Interactor.Get());
    if (current && current->get() == &booking) RemoveAnyBooking(*booking.Interactor);
}

int InteractPointsDispatcher::GetFreeSpaceCount(const Object& target) const {
    IInteractable& interactable = target.Require<IInteractable>();
    return interactable.Capacity() - interactable.Interactors();
}

void InteractPointsDispatcher::Tick() {
    // Gathered first, so that a target with several actors ticks once and a tick may change
    // _bookings without upsetting the walk over it.
    std::vector<IInteractable*> targets;
    for (const auto& [interactor, booking] : _bookings)
        if (IInteractable* target = booking->Target.Get();
            target && std::ranges::find(targets, target) == targets.end())
            targets.push_back(target);
    for (IInteractable* target : targets) Guarded(typeid(*target), [&] { target->Tick(); });
}

void InteractPointsDispatcher::RemoveAnyBooking(IInteractor& interactor) {
    const auto* booking = _bookings.Find(&interactor);
    if (!booking) return;
    // Copied out, because the pointer into _bookings is no longer valid after Remove.
    const Ref<IInteractable> target = (*booking)->Target;
    _bookings.Remove(&interactor);
    interactor.Removed.Unsubscribe(this);
    if (target) target->RemoveInteractor(interactor);
}

void CommonInteractable::AddInteractor(IInteractor& interactor, std::shared_ptr<InteractionBooking> booking) {
    _data[&interactor] = {std::move(booking)};
}

void CommonInteractable::Tick() {
    std::vector<Data*> waiting;
    for (auto& [interactor, data] : _data) {
        if (data.Index != Waiting) continue;
        // The earlier place is given back even if another is nearer now. Place counts at once, so
        // of two actors with the same earlier place the first gets it and the second waits for the
        // assignment below.
        const auto last = _history.find(interactor);
        if (last != _history.end() && Holders(last->second) == 0 &&
            Distance(interactor->Position(), GetPointPosition(last->second)) <= ReturnDistance)
            Place(data, last->second);
        else
            waiting.push_back(&data);
    }
    if (waiting.empty()) return;

    std::vector<std::vector<int>> costs;
    for (const Data* data : waiting) {
        auto& row = costs.emplace_back();
        // The cost is the distance in hundredths plus a million for each holder. A free place 12.5
        // away costs 1,250 and a held one 2 away costs 1,000,200, so the free one is chosen.
        for (int index = 0; index < std::ssize(_points); ++index)
            row.push_back(Holders(index) * CostPerHolder +
                          TruncToInt(Distance(data->Booking->Interactor->Position(), GetPointPosition(index)) * 100));
    }
    // Rows are waiting actors and columns are places, solved together for the least total cost
    // rather than actor by actor. A row given a negative place stays waiting and is tried again at
    // the next Tick.
    const std::vector<int> places = HungarianAlgorithm::FindAssignments(costs);
    for (std::size_t row = 0; row < waiting.size(); ++row)
        if (places[row] >= 0) Place(*waiting[row], places[row]);
}

Vec3 CommonInteractable::GetPointPosition(int index) const {
    // Without the object's rotation a point is only scaled and shifted: at scale 2, the point (1,
    // 0, 0) lies 2 along the world's x however the object is turned.
    return OnGround(_useObjectRotation ? Owner().TransformPoint(_points[index])
                                       : Owner().Position() + _points[index] * Owner().WorldScale());
}

Vec3 CommonInteractable::GetLookAtPosition(int index) const {
    // Validate wants as many look-ats as points, or none, so one index serves both lists. With
    // none, the actor faces the object's own position.
    return OnGround(_pointLookAts.empty() ? Owner().Position() : Owner().TransformPoint(_pointLookAts[index]));
}

std::vector<Vec3> CommonInteractable::GetAllPoints() const {
    std::vector<Vec3> points;
    for (const Vec3& point : _points) points.push_back(point + OnGround(Owner().Position()));
    return points;
}

std::vector<Vec3> CommonInteractable::GetInteractionPoints(const std::vector<Collider*>& colliders, float pointRadius,
                                                           float distanceFromCollider) const {
    if (colliders.empty() || pointRadius <= 0) return {};
    Bounds box;
    for (const Collider* collider : colliders) box.Include(collider->WorldBounds());
    // Half the box's diagonal puts the ring round the whole box at any angle.
    const float radius = glm::length(box.Size()) / 2 + distanceFromCollider;
    // Neighbours on the ring are then about two point radii apart: a ring of radius 2 with points
    // of radius 0.5 gives 12.57, so 12 directions.
    const int count = FloorToInt(radius * Pi / pointRadius);
    // Just clear of the ground, which a ray along it would graze.
    const Vec3 centre = OnGround(box.Centre()) + Axis::Up * 0.05f;

    std::vector<Vec3> points;
    for (int index = 0; index < count; ++index) {
        const Vec3 outwards =
            AngleAxis(360.f * static_cast<float>(index) / static_cast<float>(count), Axis::Up) * Axis::Forward;
        // Cast inwards from the ring and no further than the centre. A direction that meets
        // nothing gives no point.
        const auto hit = Physics::Raycast({centre + outwards * radius, -outwards}, radius);
        if (!hit) continue;
        // Moved back out by the point's radius to stand clear of the surface, then kept in the
        // object's own space, which TransformPoint turns back into the world.
        const Vec3 point = Owner().InverseTransformPoint(OnGround(hit->Point) + outwards * pointRadius);
        if (std::ranges::count(points, point) == 0) points.push_back(point);
    }
    return points;
}

void CommonInteractable::Validate() const {
    if (_points.empty()) throw Error("it needs a point");
    if (!_pointLookAts.empty() && _pointLookAts.size() != _points.size())
        throw Error("it needs one look-at for each point");
}

int CommonInteractable::Holders(int index) const {
    return static_cast<int>(std::ranges::count(_data, index, [](const auto& entry) { return entry.second.Index; }));
}

void CommonInteractable::Place(Data& data, int index) {
    data.Index = index;
    _history[data.Booking->Interactor] = index;
    data.Booking->SetWaypoint(GetPointPosition(index), GetLookAtPosition(index));
}

void ProxyInteractable::AddInteractor(IInteractor& interactor, std::shared_ptr<InteractionBooking> booking) {
    // Done before the actor is listed: Inner may find a target and hand it everyone listed so far,
    // and a listed newcomer would then be added twice.
    if (IInteractable* inner = Inner()) inner->AddInteractor(interactor, booking);
    _interactors[&interactor] = std::move(booking);
}

void ProxyInteractable::RemoveInteractor(IInteractor& interactor) {
    _interactors.Remove(&interactor);
    // Goes to _behaviour and not through Inner, so that leaving does not start a search for a new
    // target.
    if (_behaviour) _behaviour->RemoveInteractor(interactor);
}

void ProxyInteractable::Tick() {
    // A target that appears after the actors booked is found here, and receives them with their
    // bookings.
    if (IInteractable* inner = Inner()) inner->Tick();
}

void ProxyInteractable::SetTarget(IInteractable& interactable) {
    for (const auto& [interactor, booking] : _interactors) {
        if (_behaviour) _behaviour->RemoveInteractor(*interactor);
        // The same booking goes along, so the actor gets its new waypoint through the one it
        // already holds.
        interactable.AddInteractor(*interactor, booking);
    }
    _behaviour = interactable;
}

IInteractable* ProxyInteractable::Inner() {
    // A target that is gone or disabled is looked for again among children and grandchildren. If
    // no live one is found, the present one stays.
    if (_setBehaviourAutomatically && !IsLive(_behaviour.Get()))
        if (IInteractable* found = FindChildWithInterface(Owner(), 2)) SetTarget(*found);
    return _behaviour.Get();
}

} // namespace greenhold::settlement
