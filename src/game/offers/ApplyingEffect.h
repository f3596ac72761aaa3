#pragma once

#include <memory>

#include "engine/assets/Asset.h"
#include "engine/base/Scope.h"

namespace greenhold {

class Container;

// A lasting change to some of the game's values, made by a running pass or by a hero who lives in the settlement.
class ApplyingEffect : public Scope {
public:
    virtual void Apply() {}
};

// What a pass switches on while the monthly one runs: `{type: GateHealthMultiplicatorEffectData, multiplicator: 1.5}`.
class ApplyingEffectData : public Asset {
public:
    virtual std::unique_ptr<ApplyingEffect> Make(Container& scene) const = 0;

    DESCRIBE(ApplyingEffectData, (Asset));
};

} // namespace greenhold
