#pragma once

#include "engine/scene/Template.h"

namespace greenhold::battle {

class SquadBuildPlacePoint;

// The templates that a battle makes its pieces from.
class AssetsCollection : public Asset {
public:
    TemplateOf<SquadBuildPlacePoint> BuildPlacePoint;

    DESCRIBE(AssetsCollection, (Asset), BuildPlacePoint);
};

} // namespace greenhold::battle
