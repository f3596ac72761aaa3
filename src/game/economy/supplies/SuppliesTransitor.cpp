/*
 * Moves an item along a randomly scattered arc to a container that may itself be moving, then
 * makes it the container's child. Transit is a coroutine: a tween places the item while the
 * coroutine waits for the tween's end or for the item's arrival, whichever is first.
 */
#include "game/economy/supplies/SuppliesTransitor.h"

#include "engine/async/Waits.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"
#include "game/economy/supplies/SupplyView.h"

namespace greenhold {
namespace {

constexpr float ArcHeight = 5;
constexpr float ArcScatter = 2.5f;
constexpr float ArrivalDistance = 0.3f;

// A point of the quadratic Bézier curve.
Vec3 GetFirstDirective(Vec3 p0, Vec3 p1, Vec3 p2, float t) {
    return (1 - t) * (1 - t) * p0 + 2 * (1 - t) * t * p1 + t * t * p2;
}

} // namespace

REGISTER(SuppliesTransitorSettings);

Task<> SuppliesTransitor::Transit(Ref<SupplyView> item, Ref<Object> container, Scope*) {
    if (!item) co_return;
    if (!container) {
        Log::Warning("[SuppliesTransitor] Destination is null, skipping move.");
        co_return;
    }

    // Detached first, so that the old parent's movement doesn't carry the item along during the
    // flight.
    item->Owner().SetParent(nullptr);
    const Vec3 start = item->Owner().Position();
    const Vec2 scatter = Random::InsideUnitCircle() * ArcScatter;
    // The control point lies 4.5 to 5.5 above the middle of the way. The curve gives it a weight
    // of one half at t = 0.5, so there the item is 2.25 to 2.75 above the straight line.
    const Vec3 control =
        Lerp(start, container->Position(), 0.5f) + Vec3(scatter.x, ArcHeight + Random::Range(-0.5f, 0.5f), scatter.y);
    const Vec3 startAngles = EulerAngles(item->Owner().Rotation());
    const Vec3 endAngles{Random::Range(0.f, 360.f), Random::Range(0.f, 360.f), Random::Range(0.f, 360.f)};

    const float duration = _settings.MaxTime;
    // An item or container that is gone counts as arrived, which ends the wait instead of touching
    // a dead object.
    const auto isThere = [&item, &container] {
        return !item || !container || Distance(item->Owner().Position(), container->Position()) < ArrivalDistance;
    };
    // The way is aimed anew each frame at where the container is now, and ends early once the item is there.
    // The tween ends with this toss, however it ends.
    Scope tossing;
    // Running from 0 to the duration within the duration makes the tween's value the elapsed
    // seconds.
    const Tween flight = Tween::Between(&tossing, 0.f, duration, duration, [&, isThere](float elapsed) {
        if (isThere()) return;
        Object& flying = item->Owner();
        flying.SetPosition(
            GetFirstDirective(start, control, container->Position(), _settings.TimeCurve.Evaluate(elapsed / duration)));
        flying.SetRotation(Euler(Lerp(startAngles, endAngles, elapsed / (duration * 0.5f))));
    });
    co_await Until([&flight, isThere] { return !flight.IsActive() || isThere(); });
    // Stopped before the item gets its new parent, or the tween could still move it there.
    flight.Kill();
    MoveImmediately(item, container);
}

void SuppliesTransitor::MoveImmediately(Ref<SupplyView> item, Ref<Object> destination) {
    if (item && destination) item->Owner().SetParent(destination.Get());
}

} // namespace greenhold
