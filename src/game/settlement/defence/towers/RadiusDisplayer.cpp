/*
 * Keeps one pooled circle for each target in a map from target to shape. Showing takes a circle
 * from the pool and hangs it on the target, and hiding removes the entry and moves the circle back
 * under a spare parent.
 */
#include "game/settlement/defence/towers/RadiusDisplayer.h"

#include "engine/scene/World.h"
#include "game/campaign/indicators/InWorldIndicatorsFactory.h"
#include "game/core/utility/TemplatePool.h"

namespace greenhold::settlement {

REGISTER(RadiusShape);

void RadiusShape::Validate() const {
    if (!_border || !_fill) throw Error("it needs its border and its fill");
}

void RadiusShape::SetRadius(float radius) {
    _border->Radius = radius;
    _fill->Radius = radius;
}

RadiusDisplayer::RadiusDisplayer(TemplateOf<RadiusShape> shapeTemplate, InWorldIndicatorsFactory& indicators)
    : _spare(Object::Create("RadiusShapes", &indicators.Owner().GetScene().Root())),
      _pool(MakeTemplatePool(shapeTemplate, _spare)) {}

void RadiusDisplayer::ShowRadius(Object& target, float radius) {
    Ref<RadiusShape>* shown = _active.Find(Ref<const Object>(target));
    Ref<RadiusShape> shape = shown ? *shown : _pool.Take();
    shape->SetRadius(radius);
    // A circle already shown hangs on its target, so the new radius is all it needs.
    if (shown) return;
    shape->Owner().SetParent(&target);
    shape->Owner().SetLocalPosition(Vec3(0));
    _active[Ref<const Object>(target)] = shape;
}

void RadiusDisplayer::HideRadius(const Object& target) {
    Ref<RadiusShape>* shown = _active.Find(Ref<const Object>(target));
    if (!shown) return;
    // Copied before the removal, because `shown` points into the map's entry.
    const Ref<RadiusShape> shape = *shown;
    _active.Remove(Ref<const Object>(target));
    GiveBack(shape);
}

void RadiusDisplayer::HideAll() {
    // The map is emptied first, so the loop walks a detached copy while the shapes go back.
    for (const auto& [target, shape] : std::exchange(_active, {})) GiveBack(shape);
}

// A shape that went with its target is not given back.
void RadiusDisplayer::GiveBack(const Ref<RadiusShape>& shape) {
    if (!shape) return;
    // Moved off the target first, so that a waiting shape does not depend on the target's life.
    shape->Owner().SetParent(&_spare);
    _pool.Return(shape);
}

} // namespace greenhold::settlement
