/*
 * Makes interface objects follow objects of the world, by placing every pair again on each update
 * of the camera rig while active. Adding a pair places it at once, even when inactive. Pairs that
 * have lost either end are skipped.
 */
#include "game/presentation/widgets/ScreenToWorldUIBinder.h"

#include <algorithm>

#include "engine/base/Error.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Canvas.h"

namespace greenhold {

ScreenToWorldUIBinder::ScreenToWorldUIBinder() {
    CameraRig::Updated().Clear();
    Activate();
}

void ScreenToWorldUIBinder::Activate() {
    // Cancelled first, so that activating twice leaves one subscription and not two.
    _listening.CancelWork();
    CameraRig::Updated().Subscribe(&_listening, [this] { UpdatePositions(); });
}

void ScreenToWorldUIBinder::Deactivate() {
    _listening.CancelWork();
}

void ScreenToWorldUIBinder::Add(Object& target, Object& follower) {
    // A target has at most one follower, which lets `Remove` find the pair by its target alone.
    if (std::ranges::any_of(_pairs, [&](const Pair& pair) { return pair.Target.Get() == &target; }))
        throw Error("{} follows its target already", target.Path());
    _pairs.push_back({&target, &follower});
    Place(target, follower);
}

void ScreenToWorldUIBinder::Remove(const Object& target) {
    std::erase_if(_pairs, [&](const Pair& pair) { return pair.Target.Get() == &target; });
}

void ScreenToWorldUIBinder::UpdatePositions() {
    for (const Pair& pair : _pairs)
        if (pair.Target && pair.Follower) Place(*pair.Target, *pair.Follower);
}

void ScreenToWorldUIBinder::Place(const Object& target, Object& follower) {
    const Camera* camera = Camera::Main();
    if (!camera) return;
    const Vec2 screen(camera->WorldToScreenPoint(target.Position()));
    const Canvas* canvas = Canvas::RootOf(follower);
    if (!canvas || canvas->IsOverlay()) {
        // On an overlay canvas the screen point serves as the position as it is; on others it is
        // converted to the parent's space below, and the follower keeps its own depth.
        follower.SetPosition(Vec3(screen, 0));
        return;
    }
    const Object* parent = follower.Parent();
    if (!parent) return;
    if (const std::optional<Vec2> local = canvas->ScreenToLocal(*parent, screen))
        follower.SetLocalPosition({local->x, local->y, follower.LocalPosition().z});
}

} // namespace greenhold
