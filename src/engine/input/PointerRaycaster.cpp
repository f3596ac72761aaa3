/*
 * Collects hits from the subscribers of `Raycasting` and sorts them front to back, with a stable
 * sort so that equal hits keep the order in which they were added.
 */
#include "engine/input/PointerRaycaster.h"

#include <algorithm>

namespace greenhold {

void PointerRaycaster::RaycastAll(Vec2 screenPoint, std::vector<PointerHit>& hits) {
    // Subscribers append, so hits from an earlier call must go first.
    hits.clear();
    Raycasting.Raise(screenPoint, hits);
    std::ranges::stable_sort(hits, [](const PointerHit& a, const PointerHit& b) {
        return a.Order != b.Order ? a.Order > b.Order : a.Distance < b.Distance;
    });
}

std::vector<PointerHit> PointerRaycaster::RaycastAll(Vec2 screenPoint) {
    std::vector<PointerHit> hits;
    RaycastAll(screenPoint, hits);
    return hits;
}

} // namespace greenhold
