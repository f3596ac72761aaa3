#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/di/Lifecycle.h"

namespace greenhold::settlement {

class Buildings;
class WatchTower;

// Every watch tower and catapult of the settlement, in the order of their building places; fixed once the places are
// known. Owned by the settlement's context.
class Defences : public Service, public IInitializable {
public:
    explicit Defences(Buildings& buildings) : _buildings(buildings) {}

    void Initialize() override;

    const std::vector<Ref<WatchTower>>& WatchTowers() const { return _watchTowers; }

private:
    Buildings& _buildings;
    std::vector<Ref<WatchTower>> _watchTowers;
};

} // namespace greenhold::settlement
