#include "game/settlement/green/RadArea.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Object.h"

namespace greenhold::settlement {

REGISTER(RadArea);

float RadArea::Radius() const {
    return _sphere ? _sphere->Radius() : 0;
}

void RadArea::OnStart() {
    _sphere = Owner().Require<SphereCollider>();
    _defaultGreenScale = _greenZone->LocalScale().x;
    _defaultRadius = _sphere->Radius();
}

// The collider is reshaped, never replaced, and only when the zone has changed.
void RadArea::OnUpdate() {
    if (!_greenZone || !_sphere) return;
    // A zone that is switched off has not grown yet.
    const float scale = _greenZone->IsActiveInHierarchy() ? _greenZone->LocalScale().x : 0;
    const float ratio = _defaultGreenScale > 0 ? scale / _defaultGreenScale : 0;
    const float radius = _defaultRadius * (1 - std::clamp(ratio, 0.0f, 1.0f));
    if (radius == _sphere->Radius()) return;
    _sphere->SetRadius(radius);
    if (_view) {
        _view->SetActive(radius > 0);
        _view->SetLocalScale(Vec3(radius * 2));
    }
}

} // namespace greenhold::settlement
