/*
 * Writes one detail into the renderers found at and below the object, inactive ones included; too
 * high a level throws.
 */
#include "engine/render/LodGroup.h"

#include "engine/render/Renderer.h"
#include "engine/scene/Object.h"

namespace greenhold {

REGISTER(LodGroup);

void LodGroup::ForceLod(int level) {
    const auto detail = level < 0 ? std::nullopt : std::optional(_levels.at(level));
    for (Renderer* renderer : Owner().GetAllInChildren<Renderer>(Inactive::Include)) renderer->ForcedDetail = detail;
}

} // namespace greenhold
