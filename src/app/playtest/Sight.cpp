/*
 * Works out from the live scene what is on screen and whether a touch would reach it. `FindAll`
 * turns a target into sightings by matching names or texts and keeping what is in view; `Obstacle`
 * then casts a ray at a point and tells what would take the touch instead. `Locate` and `TextsOf`
 * rest on sightings alone, so a covered object still counts there, while aiming and the lists of
 * buttons and enemies also need a clear path. No result is kept between calls.
 */
#include "app/playtest/Sight.h"

#include <algorithm>

#include "engine/base/Strings.h"
#include "engine/physics/Collider.h"
#include "engine/render/Screen.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerSystem.h"
#include "game/presentation/camera/TapTap.h"

namespace greenhold::script {
namespace {

// An object on screen. One in the world is a single point.
struct Sighting {
    Object* Seen;
    Area Covers;
    bool IsInterface;
};

// An interface object is judged by its visible area. One in the world needs a main camera, and is
// placed at the centre of a collider on or below it, or at its own position if it has none.
std::optional<Sighting> Look(Object& object) {
    if (object.Get<Rect>()) {
        const std::optional<Area> area = VisibleArea(object);
        return area ? std::optional(Sighting{&object, *area, true}) : std::nullopt;
    }
    if (!object.IsActiveInHierarchy() || !Camera::Main()) return std::nullopt;
    const auto* collider = object.GetInChildren<Collider>();
    const Vec3 point =
        Camera::Main()->WorldToScreenPoint(collider ? collider->WorldBounds().Centre() : object.Position());
    // `z` is the depth in front of the camera. A point behind the camera can still project to an x
    // and y within the screen, so the depth is tested as well.
    if (point.z <= 0 || !Area{{}, Global<Screen>().Size}.Contains(point)) return std::nullopt;
    return Sighting{&object, {point, point}, false};
}

// "MainPanel/CraftButton" also names the button where layout has put a bar between the two.
bool IsNamedLoosely(const Object& object, std::string_view path) {
    const std::size_t slash = path.rfind('/');
    if (slash == path.npos) return object.Name() == path;
    if (object.Name() != path.substr(slash + 1)) return false;
    for (const Object* above = object.Parent(); above; above = above->Parent())
        if (IsNamedLoosely(*above, path.substr(0, slash))) return true;
    return false;
}

std::vector<Sighting> FindAll(const Target& target) {
    std::vector<Sighting> found;
    if (target.IsText) {
        for (const VisibleElement& element : VisibleElements())
            if (element.Text == target.Name) found.push_back({element.Source, element.ScreenArea, true});
        return found;
    }
    // Looking lays the interface out, which must not happen in the middle of a search.
    std::vector<Object*> named;
    Global<World>().Search(Inactive::Skip, [&](Object& object) {
        if (IsNamedLoosely(object, target.Name)) named.push_back(&object);
        return false;
    });
    const auto isExact = [&](const Object* object) { return object->PathEndsWith(target.Name); };
    // Exact matches win before visibility is looked at: if the exact one is out of view, a loose
    // match in view is dropped all the same and the target counts as not found.
    if (std::ranges::any_of(named, isExact)) std::erase_if(named, std::not_fn(isExact));
    for (Object* object : named)
        if (const auto sighting = Look(*object)) found.push_back(*sighting);
    return found;
}

// What keeps a touch at that point from the object; nothing if it gets through.
std::optional<std::string> Obstacle(const Sighting& target, Vec2 point) {
    const std::vector<PointerHit> hits = Global<PointerRaycaster>().RaycastAll(point);
    // This "nothing" is a text for the error message and counts as an obstacle, unlike the empty
    // optional.
    if (hits.empty()) return "nothing";
    const Object& seen = *target.Seen;
    const auto isPartOfTarget = [&](const PointerHit& hit) {
        // It works both ways: the hit may be a label inside the target button, or the target may
        // be a label inside the button that was hit.
        return hit.Target->IsWithin(seen) || seen.IsWithin(*hit.Target);
    };
    // In the world a tap goes by layer rather than by depth: to the first hit of the tap's layers, or else to all.
    const PointerHit& front = hits.front();
    if (!Global<PointerSystem>().Admits(front.Target.Get())) return "a walkthrough's lock on " + front.Target->Path();
    if (!target.IsInterface && !front.IsInterface()) {
        if (const PointerHit* taken = TapTap::Receiver(hits)) {
            if (isPartOfTarget(*taken)) return std::nullopt;
            return taken->Target->Path();
        }
        if (std::ranges::any_of(hits, isPartOfTarget)) return std::nullopt;
    }
    // Covers siblings: with a label as the target and an icon beside it in front, neither is
    // within the other, but the touch gets through if the press goes to the button that holds
    // both.
    const Object* pressed = PointerSystem::PressTarget(front.Target.Get());
    if (isPartOfTarget(front) || (pressed && seen.IsWithin(*pressed))) return std::nullopt;
    return front.Target->Path();
}

} // namespace

std::optional<Vec2> Locate(const Target& target) {
    const std::vector<Sighting> found = FindAll(target);
    return found.empty() ? std::nullopt : std::optional(found.front().Covers.Centre());
}

std::vector<std::string> TextsOf(const Target& target) {
    const std::vector<Sighting> found = FindAll(target);
    std::vector<std::string> texts;
    for (const VisibleElement& element : VisibleElements()) {
        const auto holdsIt = [&](const Sighting& each) { return element.Source->IsWithin(*each.Seen); };
        if (!element.Text.empty() && std::ranges::any_of(found, holdsIt)) texts.push_back(element.Text);
    }
    return texts;
}

Vec2 AimAt(const Target& target) {
    std::optional<std::string> obstacle;
    for (const Sighting& sighting : FindAll(target)) {
        // The middle of a large thing, such as the dimming behind a window, may well be covered.
        for (const Vec2& fraction : {Vec2(0.5f), Vec2(0.5f, 0.9f), Vec2(0.5f, 0.1f), Vec2(0.02f, 0.5f)}) {
            const Vec2 point = sighting.Covers.At(fraction);
            const std::optional<std::string> inTheWay = Obstacle(sighting, point);
            if (!inTheWay) return point;
            // The first obstacle is kept, so the message names what covers the middle of the first
            // sighting. If none was recorded, there was no sighting to try, and the target is not
            // visible.
            if (!obstacle) obstacle = inTheWay;
        }
    }
    throw obstacle ? Error("a touch there hits {}", *obstacle) : Error("it is not visible");
}

std::vector<Reachable> ReachableButtons() {
    std::vector<Reachable> reachable;
    for (const VisibleElement& element : VisibleElements()) {
        const Vec2 centre = element.ScreenArea.Centre();
        // The centre alone is tried here, unlike in `AimAt`, so a button whose middle is covered
        // is left out.
        if (element.IsPressable && !Obstacle({element.Source, element.ScreenArea, true}, centre))
            reachable.push_back({centre, element.Source});
    }
    return reachable;
}

bool IsDeaf(const Object& pressable) {
    // What a touch passes through only looks like a button for the one behind it.
    if (!CanvasGroup::AllowsTouches(pressable)) return false;
    // A button decides the answer by itself, even if the object also has a trigger. One that does
    // not respond is not deaf.
    if (const auto* button = pressable.Get<Button>()) return button->Responds() && !button->IsHeard();
    if (const auto* trigger = pressable.Get<EventTrigger>()) return trigger->IsEnabled() && !trigger->IsHeard();
    return false;
}

std::vector<Vec2> ReachableEnemies() {
    std::vector<Vec2> points;
    const Layer enemy = Layer::Named("Enemy");
    std::vector<Object*> enemies;
    Global<World>().Search(Inactive::Skip, [&](Object& object) {
        if (object.GetLayer() == enemy && object.Get<Collider>()) enemies.push_back(&object);
        return false;
    });
    for (Object* object : enemies) {
        const std::optional<Sighting> sighting = Look(*object);
        if (sighting && !Obstacle(*sighting, sighting->Covers.Centre())) points.push_back(sighting->Covers.Centre());
    }
    return points;
}

std::string DescribeScreen() {
    std::string lines;
    for (const VisibleElement& element : VisibleElements()) {
        // Fractions, as `tap` takes them in a script: a centre of (540, 480) on a screen of 1080
        // by 1920 prints as 0.500 0.250.
        const Vec2 at = element.ScreenArea.Centre() / Global<Screen>().Size;
        lines += fmt::format("{} {:.3f} {:.3f} {}", element.IsPressable ? "button" : "text  ", at.x, at.y,
                             element.Source->Path());
        // Line breaks in a text are written as `\n`, which keeps an element on one line.
        lines += element.Text.empty() ? "\n" : fmt::format(" \"{}\"\n", ReplaceAll(element.Text, "\n", "\\n"));
    }
    return lines;
}

} // namespace greenhold::script
