#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/campaign/heroes/HeroName.h"
#include "game/core/localization/LocalizationStrings.h"
#include "game/core/startup/Instantiator.h"
#include "game/core/utility/ModValue.h"
#include "game/economy/supplies/SupplyType.h"
#include "game/offers/ApplyingEffect.h"
#include "game/settlement/actors/CharacterRig.h"
#include "game/settlement/combat/ShooterStats.h"
#include "game/settlement/construction/WorkType.h"

namespace greenhold::settlement {

enum class WorkerStateType {
    Agony,
    InterruptAnimation,
    IsGoodHealthCondition,
    Scaring,
    GoToWork,
    SuppliesGathering,
    SuppliesDelivering,
    WorkingOnConstructionSite,
    PreparingToConstruct,
    RestingNearSpecializationBuilding,
    RestingNearCentralBuilding
};
DESCRIBE_ENUM(WorkerStateType, Agony, InterruptAnimation, IsGoodHealthCondition, Scaring, GoToWork, SuppliesGathering,
              SuppliesDelivering, WorkingOnConstructionSite, PreparingToConstruct, RestingNearSpecializationBuilding,
              RestingNearCentralBuilding);

// A flat tree in place of the usual one, most urgent state first.
struct WorkerBehaviourStatesConfig : Asset {
    std::vector<WorkerStateType> States;

    DESCRIBE(WorkerBehaviourStatesConfig, (Asset), States);
};

class Survivor;

// What a hero brings to the settlement while living there, as strong as the hero's level makes it:
// `{type: settlement::WorkMultiplicatorEffectData, workType: Sawmill}`.
struct HeroEffectData : ApplyingEffectData {
    // The hero's effect, which the hero's spawning applies at once.
    virtual std::unique_ptr<ApplyingEffect> MakeFor(Container& scene, Survivor& hero) const = 0;
    // Only a hero carries one.
    std::unique_ptr<ApplyingEffect> Make(Container& scene) const override;

    DESCRIBE(HeroEffectData, (ApplyingEffectData));
};

// One kind of survivor.
struct SurvivorData : Asset {
    // Whether it has any of these flags.
    bool CanDo(WorkType work) const { return (static_cast<int>(WorkTypes) & static_cast<int>(work)) != 0; }

    std::string Key;
    std::string NameKey;
    greenhold::HeroName HeroName = HeroName::Default;
    TemplateReference Skin;
    bool IsCommonWorker = false;
    WorkType WorkTypes = WorkType::None;
    bool IsRobot = false;
    bool IsFighter = false;
    // A fighter who strikes in close rather than shoots.
    bool IsMeleeAttack = false;
    settlement::ShooterStats ShooterStats;
    // What a fighter always holds.
    Tool DefaultWeapon = Tool::None;
    float DefaultWeaponScale = 1;
    bool IgnoreRadiation = false;
    std::vector<TextKey> RestPhrases;
    WorkerBehaviourStatesConfig* StatesConfig = nullptr;
    // A hero's gifts to the settlement, from the moment it comes to live there.
    std::vector<HeroEffectData*> Effects;

    DESCRIBE(SurvivorData, (Asset), Key, NameKey, HeroName, Skin, IsCommonWorker, WorkTypes, IsRobot, IsFighter,
             IsMeleeAttack, ShooterStats, DefaultWeapon, DefaultWeaponScale, IgnoreRadiation, RestPhrases, StatesConfig,
             Effects);
};

// A survivor's soul: who it is and how fast it works, apart from its body. Owned by `LocationSurvivors`.
class Survivor : public Scope {
public:
    Survivor(std::string uid, const SurvivorData& data);

    // The seconds that one unit of that work takes, from a base of 1.
    ModValue& WorkTime(WorkType work) { return _workTime.at(work); }

    // Shared by all of one kind.
    std::string UID;
    const SurvivorData& Data;

private:
    std::map<WorkType, ModValue> _workTime;
};

// Whatever has no kind of its own is gathered like wood.
WorkType GatheringWorkOf(SupplyType type);

} // namespace greenhold::settlement
