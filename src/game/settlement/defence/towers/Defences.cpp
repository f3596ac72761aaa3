/*
 * Collects the first watch tower found under each building place, inactive ones included, and
 * skips empty places and those without a tower.
 */
#include "game/settlement/defence/towers/Defences.h"

#include "game/settlement/construction/Buildings.h"
#include "game/settlement/defence/towers/WatchTower.h"

namespace greenhold::settlement {

void Defences::Initialize() {
    for (const Ref<BuildingPlace>& place : _buildings.BuildingPlaces())
        if (place)
            if (WatchTower* tower = place->Owner().GetInChildren<WatchTower>(Inactive::Include))
                _watchTowers.emplace_back(tower);
}

} // namespace greenhold::settlement
