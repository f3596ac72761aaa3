#pragma once

#include "game/settlement/construction/WorkType.h"
#include "game/settlement/survivors/Survivor.h"

namespace greenhold::settlement {

// The hero speeds up every common worker of the location, those who come later too.
struct AllWorkersSpeedEffectData : HeroEffectData {
    std::unique_ptr<ApplyingEffect> MakeFor(Container& scene, Survivor& hero) const override;
    DESCRIBE(AllWorkersSpeedEffectData, (HeroEffectData));
};

// The hero makes buildings, tools or both cheaper.
struct ConstructionPriceEffectData : HeroEffectData {
    bool ForBuildings = false;
    bool ForTools = false;

    std::unique_ptr<ApplyingEffect> MakeFor(Container& scene, Survivor& hero) const override;
    DESCRIBE(ConstructionPriceEffectData, (HeroEffectData), ForBuildings, ForTools);
};

// The hero makes the radio tower call new workers sooner.
struct RadioTowerRestoreEffectData : HeroEffectData {
    std::unique_ptr<ApplyingEffect> MakeFor(Container& scene, Survivor& hero) const override;
    DESCRIBE(RadioTowerRestoreEffectData, (HeroEffectData));
};

// The hero makes each batch of dirty water yield more clean water.
struct WaterPurificationEffectData : HeroEffectData {
    std::unique_ptr<ApplyingEffect> MakeFor(Container& scene, Survivor& hero) const override;
    DESCRIBE(WaterPurificationEffectData, (HeroEffectData));
};

// The hero's own time for one kind of work: shorter for gathering, longer for any other work.
struct WorkMultiplicatorEffectData : HeroEffectData {
    greenhold::settlement::WorkType WorkType = WorkType::None;

    void Validate() const;
    std::unique_ptr<ApplyingEffect> MakeFor(Container& scene, Survivor& hero) const override;
    DESCRIBE(WorkMultiplicatorEffectData, (HeroEffectData), WorkType);
};

} // namespace greenhold::settlement
