#pragma once

#include "engine/base/CallbackPool.h"
#include "engine/base/OrderedMap.h"
#include "engine/render/VectorShapes.h"
#include "engine/scene/Template.h"

namespace greenhold {
class InWorldIndicatorsFactory;
}

namespace greenhold::settlement {

// A range drawn on the ground: a ring and the area inside it.
class RadiusShape : public Component {
public:
    void SetRadius(float radius);
    void Validate() const;

private:
    Ref<DiscShape> _border;
    Ref<DiscShape> _fill;

    DESCRIBE(RadiusShape, (Component), _border, _fill);
};

// Shows a circle about each target that asks, as the watch tower's window does for its range. Owned by the
// settlement's context.
class RadiusDisplayer : public Service {
public:
    RadiusDisplayer(TemplateOf<RadiusShape> shapeTemplate, InWorldIndicatorsFactory& indicators);

    // The circle hangs on the target, centred on its origin, and follows it. A second call only sets the radius.
    void ShowRadius(Object& target, float radius);
    void HideRadius(const Object& target);
    void HideAll();

    bool IsShown(const Object& target) const { return _active.Contains(Ref<const Object>(target)); }

private:
    void GiveBack(const Ref<RadiusShape>& shape);

    Object& _spare;
    CallbackPool<Ref<RadiusShape>> _pool;
    OrderedMap<Ref<const Object>, Ref<RadiusShape>> _active;
};

} // namespace greenhold::settlement
