#pragma once

#include "engine/scene/Component.h"

namespace greenhold {
class SphereCollider;
}

namespace greenhold::settlement {

// A sphere of poisoned air over dry ground, which shrinks away as the green zone beneath it grows. It starts at the
// zone's full size, so a zone at that size leaves nothing of it, and a zone that is not there yet leaves all of it.
class RadArea : public Component {
public:
    float Radius() const;

private:
    void OnStart() override;
    void OnUpdate() override;

    Ref<Object> _greenZone;
    // Drawn at the sphere's size.
    Ref<Object> _view;

    Ref<SphereCollider> _sphere;
    float _defaultGreenScale = 1;
    float _defaultRadius = 0;

    DESCRIBE(RadArea, (Component), _greenZone, _view);
};

} // namespace greenhold::settlement
