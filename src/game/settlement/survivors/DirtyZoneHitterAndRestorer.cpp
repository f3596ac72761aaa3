#include "game/settlement/survivors/DirtyZoneHitterAndRestorer.h"

#include "engine/base/Time.h"
#include "game/economy/estates/LevelEstates.h"
#include "game/settlement/green/GreenAreas.h"
#include "game/settlement/survivors/LocationSurvivors.h"
#include "game/settlement/survivors/RestingStates.h"
#include "game/settlement/survivors/WorkerBehaviour.h"
#include "game/settlement/survivors/WorkerToBuildingAssignator.h"

namespace greenhold::settlement {
namespace {

// The one survivor who always wears the best mask, whatever the respirators.
constexpr std::string_view BestMasked = "zezeziv";

} // namespace

void DirtyZoneHitterAndRestorer::Tick() {
    if (_skip < SkippedTicks) {
        ++_skip;
        return;
    }
    const float delta = Time::Delta();
    // A hit never takes anyone out of the list, so it can be walked as it is.
    for (const Ref<InGameSurvivor>& survivor : _survivors.InGame) {
        if (CanRestoreHealth(*survivor))
            survivor->RestoreHealth(_settings.RestoreHealthPerSecond * delta);
        else if (CanGetDamage(*survivor))
            survivor->Hit(GetDamage(*survivor) * delta, DamageType::Radiation);
    }
}

bool DirtyZoneHitterAndRestorer::CanRestoreHealth(const InGameSurvivor& survivor) const {
    if (!survivor.BiomeReactor().IsGreen() && !CanRestoreNearCampfire(survivor)) return false;
    return !survivor.IsHealingHeld();
}

bool DirtyZoneHitterAndRestorer::CanGetDamage(const InGameSurvivor& survivor) const {
    if (survivor.Soul().Data.IgnoreRadiation) return false;
    const IBuildingWithWorker* work = _assignator.GetWork(survivor.Soul());
    if (work && work->WorkInside()) return false;
    return !survivor.BiomeReactor().IsGreen();
}

float DirtyZoneHitterAndRestorer::GetDamage(const InGameSurvivor& survivor) const {
    const std::vector<float>& damages = _settings.DirtyAreaDamagePerSecond;
    if (damages.empty()) return 0;
    if (survivor.Soul().Data.Key == BestMasked) return damages.back();
    // Respirators past the list breathe as well as its last.
    const int level = _levelEstates.GetGroupLevel(EstateGroup::RESPIRATOR);
    return damages[std::clamp<std::size_t>(std::max(level, 0), 0, damages.size() - 1)];
}

bool DirtyZoneHitterAndRestorer::CanRestoreNearCampfire(const InGameSurvivor& survivor) const {
    if (_levelEstates.GetGroupLevel(EstateGroup::GEC) != 0) return false;
    const auto* behaviour = survivor.Owner().Get<WorkerBehaviour>();
    const auto* resting =
        behaviour ? dynamic_cast<const RestingNearCentralBuilding*>(behaviour->ActiveState()) : nullptr;
    // Not on the way there: a worker who healed wherever it turned back would never reach the fire.
    return resting && resting->HasArrived();
}

} // namespace greenhold::settlement
