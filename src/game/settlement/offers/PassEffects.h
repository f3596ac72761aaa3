#pragma once

#include "game/offers/passes/DailyPasses.h"

namespace greenhold::settlement {

// While the monthly pass runs, every building that can be destroyed has this much of its health.
struct GateHealthMultiplicatorEffectData : ApplyingEffectData {
    float Multiplicator = 1.5f;

    std::unique_ptr<ApplyingEffect> Make(Container& scene) const override;
    void Validate() const;
    DESCRIBE(GateHealthMultiplicatorEffectData, (ApplyingEffectData), Multiplicator);
};

// While the monthly pass runs, each pet brings this much of its find.
struct PetsRewardMultiplicatorEffectData : ApplyingEffectData {
    float Multiplicator = 1.5f;

    std::unique_ptr<ApplyingEffect> Make(Container& scene) const override;
    void Validate() const;
    DESCRIBE(PetsRewardMultiplicatorEffectData, (ApplyingEffectData), Multiplicator);
};

} // namespace greenhold::settlement
