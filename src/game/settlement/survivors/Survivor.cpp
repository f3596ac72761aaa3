/*
 * Starts every survivor at a work time of 1 for each kind of work, and tells which work gathers a
 * supply.
 */
#include "game/settlement/survivors/Survivor.h"

namespace greenhold::settlement {

REGISTER(WorkerBehaviourStatesConfig);
REGISTER(SurvivorData);
REGISTER(HeroEffectData);

// This signature carries no hero, so it can only throw; MakeFor takes one.
std::unique_ptr<ApplyingEffect> HeroEffectData::Make(Container&) const {
    throw Error("only a hero who lives in the settlement carries this effect");
}

Survivor::Survivor(std::string uid, const SurvivorData& data) : UID(std::move(uid)), Data(data) {
    // WorkTime uses at(), which throws on a missing key.
    for (const auto& [name, work] : AllEnumEntries<WorkType>()) _workTime.try_emplace(work, 1.f);
}

WorkType GatheringWorkOf(SupplyType type) {
    switch (type) {
        case SupplyType::Rocks: return WorkType::GatheringRocks;
        case SupplyType::Iron: return WorkType::GatheringIron;
        case SupplyType::DirtyWater: return WorkType::GatheringWater;
        default: return WorkType::GatheringWood;
    }
}

} // namespace greenhold::settlement
