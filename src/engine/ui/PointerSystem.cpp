/*
 * Follows each admitted finger from landing to lifting and calls the press and drag handlers it
 * concerns. An update of the input drives it: a touch that begins makes a `Pointer`, later ones
 * move it, and the last one removes it before the closing calls go out. Locks and `Enabled` are
 * asked only when a touch begins or the wheel turns, so a finger that is already down carries on
 * whatever changes. Handlers may disable or remove objects, hence the references and the repeated
 * checks that a handler still listens.
 */
#include "engine/ui/PointerSystem.h"

#include "engine/base/Global.h"
#include "engine/base/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Rect.h"

namespace greenhold {
namespace {

// In units of the canvas.
constexpr float DragThreshold = 20;

PointerHit FrontHit(Vec2 point) {
    const std::vector<PointerHit> hits = Global<PointerRaycaster>().RaycastAll(point);
    return hits.empty() ? PointerHit() : hits.front();
}

// An allowed object of the interface that something else covers cannot be reached, so it holds no lock: whatever came
// over it is the player's to close first. One in the world only has to be there.
bool IsReachable(const Object& allowed) {
    if (!allowed.IsActiveInHierarchy()) return false;
    if (!allowed.Get<Rect>()) return true;
    const std::optional<Area> area = VisibleArea(allowed);
    if (!area) return false;
    const Object* front = FrontHit(area->Centre()).Target.Get();
    // Only the centre of the visible part is probed. A hit on something inside the allowed object
    // counts, and so does one on an ancestor of it.
    return front && (front->IsWithin(allowed) || allowed.IsWithin(*front));
}

template <class Handler>
bool IsListening(const Handler* handler) {
    // Handlers are found by their interface, which knows nothing of components, so this casts
    // across. It needs each handler to be a `Component` as well.
    return dynamic_cast<const Component*>(handler)->IsActiveAndEnabled();
}

void Send(const Ref<Object>& target, void (IPressHandler::*message)(const PointerEvent&), const PointerEvent& event) {
    if (!target) return;
    for (IPressHandler* handler : target->GetAll<IPressHandler>())
        if (IsListening(handler)) Guarded(typeid(*handler), [&] { (handler->*message)(event); });
}

// Climbs from the hit object, and a handler that refuses does not end the search: the drag passes
// to the next one further up.
IDragHandler* FindDragHandler(Object* hit, const auto& accepts) {
    for (; hit; hit = hit->Parent())
        for (IDragHandler* handler : hit->GetAll<IDragHandler>())
            if (IsListening(handler) && accepts(*handler)) return handler;
    return nullptr;
}

} // namespace

std::optional<Vec2> PointerEvent::LocalTo(const Object& object) const {
    const Canvas* canvas = Canvas::RootOf(object);
    return canvas ? canvas->ScreenToLocal(object, Position) : std::nullopt;
}

PointerSystem::PointerSystem() {
    Global<Input>().Updated.Subscribe(this, &PointerSystem::Update);
}

Object* PointerSystem::PressTarget(Object* hit) {
    while (hit && std::ranges::none_of(hit->GetAll<IPressHandler>(), IsListening<IPressHandler>)) hit = hit->Parent();
    return hit;
}

bool PointerSystem::IsOverInterface(Vec2 screenPoint) {
    return FrontHit(screenPoint).IsInterface();
}

void PointerSystem::LockTouches(const Scope& owner, std::vector<Ref<Object>> allowed) {
    // Dropping the owner's earlier lock first leaves it with one at most, and puts the new one
    // last, where `CurrentLock` looks first.
    Unlock(owner);
    _locks.push_back({&owner, owner.WorkStamp(), std::move(allowed)});
}

void PointerSystem::Unlock(const Scope& owner) {
    std::erase_if(_locks, [&](const Lock& lock) { return lock.Owner == &owner || !lock.Work.IsCurrent(); });
}

bool PointerSystem::Lock::IsHeld() const {
    return Work.IsCurrent() &&
           std::ranges::any_of(Allowed, [](const Ref<Object>& each) { return each && IsReachable(*each); });
}

// A lock that is not held is passed over but kept, so an older one decides meanwhile and the newer
// takes over again once its target can be reached.
const PointerSystem::Lock* PointerSystem::CurrentLock() const {
    for (auto lock = _locks.rbegin(); lock != _locks.rend(); ++lock)
        if (lock->IsHeld()) return &*lock;
    return nullptr;
}

bool PointerSystem::IsLocked() const {
    return CurrentLock() != nullptr;
}

bool PointerSystem::Admits(const Object* hit) const {
    const Lock* lock = CurrentLock();
    if (!lock) return true;
    return hit && std::ranges::any_of(lock->Allowed, [hit](const Ref<Object>& each) {
               return each && each->IsActiveInHierarchy() && hit->IsWithin(*each);
           });
}

void PointerSystem::Update() {
    const Input& input = Global<Input>();
    // The locks of owners that have ended go.
    std::erase_if(_locks, [](const Lock& lock) { return !lock.Work.IsCurrent(); });
    for (const Touch& touch : input.Touches()) {
        if (touch.Phase == TouchPhase::Began) {
            if (Enabled) Begin(touch);
            continue;
        }
        const auto pointer =
            std::ranges::find(_pointers, touch.Id, [](const Pointer& each) { return each.State.Finger; });
        // A finger that was turned away when it landed has no pointer, and stays ignored until it
        // lands again.
        if (pointer == _pointers.end()) continue;
        pointer->State.Position = touch.Position;
        pointer->State.Delta = touch.Delta;
        Move(*pointer);
        if (touch.IsDown()) continue;
        // Copied because erasing ends the life of the element, and erased first so that the finger
        // no longer counts as pressing or dragging while its last handlers run.
        const Pointer ended = *pointer;
        _pointers.erase(pointer);
        End(ended, touch.Phase == TouchPhase::Ended);
    }

    if (input.Wheel() == 0 || !Enabled || IsLocked()) return;
    Object* hovered = FrontHit(input.PointerPosition()).Target.Get();
    if (IDragHandler* handler = FindDragHandler(hovered, [](const IDragHandler&) { return true; }))
        handler->OnWheel(input.Wheel());
}

void PointerSystem::Begin(const Touch& touch) {
    Pointer pointer{{touch.Id, touch.Position, touch.Position, {}, FrontHit(touch.Position)}};
    if (!Admits(pointer.State.Hit.Target.Get())) return;
    Pressing.Raise(pointer.State);
    Object* target = PressTarget(pointer.State.Hit.Target.Get());
    // A second finger on a button must not buy the same thing twice.
    if (std::ranges::any_of(_pointers, [&](const Pointer& other) { return target && other.Pressed == target; })) return;
    pointer.Pressed = target;
    // A finger without a press target is kept too, as it may still begin a drag.
    _pointers.push_back(pointer);
    Send(pointer.Pressed, &IPressHandler::OnPointerDown, pointer.State);
}

void PointerSystem::Move(Pointer& pointer) {
    const PointerEvent& event = pointer.State;
    // The threshold is scaled to pixels: at a scale factor of 2 a finger must move more than 40.
    // Once set, the flag stays, even if the finger returns.
    if (!pointer.HasTravelled &&
        glm::distance(event.Position, event.PressPosition) > DragThreshold * Canvas::ScaleFactor())
        BeginDrag(pointer);
    if (IDragHandler* dragged = pointer.Dragged.Get(); dragged && IsListening(dragged))
        Guarded(typeid(*dragged), [&] { dragged->OnDrag(event); });

    // A finger that has not travelled keeps to what it landed on, though the interface moves under it.
    if (!pointer.Pressed || !pointer.HasTravelled || event.Delta == Vec2(0)) return;
    const bool isOff = pointer.Pressed != PressTarget(FrontHit(event.Position).Target.Get());
    // Tells of the exit only on the change from on to off. Sliding back clears the flag, so a
    // later exit is sent again.
    if (!std::exchange(pointer.HasLeft, isOff) && isOff) Send(pointer.Pressed, &IPressHandler::OnPointerExit, event);
}

void PointerSystem::BeginDrag(Pointer& pointer) {
    // Set before the search, so a finger looks for a drag handler once. If none wants it then,
    // moving further does not ask again.
    pointer.HasTravelled = true;
    IDragHandler* handler = FindDragHandler(pointer.State.Hit.Target.Get(), [&](const IDragHandler& each) {
        const auto isTaken = [&](const Pointer& other) { return other.Dragged == &each; };
        return each.WantsDrag(pointer.State) && std::ranges::none_of(_pointers, isTaken);
    });
    if (!handler) return;
    pointer.Dragged = handler;
    // When the drag belongs to another object, the press ends now, and clearing it keeps `End`
    // from sending a second `OnPointerUp`. When it belongs to the pressed object, the press lasts
    // until the finger goes, but gives no click.
    if (pointer.Pressed != &dynamic_cast<Component*>(handler)->Owner())
        Send(std::exchange(pointer.Pressed, nullptr), &IPressHandler::OnPointerUp, pointer.State);
    Guarded(typeid(*handler), [&] { handler->OnBeginDrag(pointer.State); });
}

void PointerSystem::End(Pointer pointer, bool wasLifted) {
    // A tap goes to what was under the finger when it landed, even if that has moved since or something else has
    // come in front: only a finger that slid away takes its click back.
    const auto isStillOn = [&] {
        return !pointer.HasTravelled ||
               PressTarget(FrontHit(pointer.State.Position).Target.Get()) == pointer.Pressed.Get();
    };
    // Decided before `OnPointerUp` is sent, since its handlers may move, cover or remove what is
    // under the finger.
    const bool isClick = wasLifted && !pointer.Dragged && pointer.Pressed && isStillOn();
    Send(pointer.Pressed, &IPressHandler::OnPointerUp, pointer.State);
    if (isClick) Send(pointer.Pressed, &IPressHandler::OnPointerClick, pointer.State);
    if (IDragHandler* dragged = pointer.Dragged.Get(); dragged && IsListening(dragged))
        Guarded(typeid(*dragged), [&] { dragged->OnEndDrag(pointer.State); });
}

} // namespace greenhold
