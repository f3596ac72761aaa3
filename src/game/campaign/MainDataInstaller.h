#pragma once

#include <vector>

#include "engine/di/Context.h"
#include "game/campaign/progression/BattleLevels.h"
#include "game/campaign/progression/LevelsRewards.h"

namespace greenhold {

// The campaign's data and the player's place in it, for the settlement and the battle alike.
class MainDataInstaller : public Installer {
public:
    void CheckContent() const override;
    const BattleLevelsGroups& Levels() const { return *_levels; }
    const LevelsRewardsCollection& Rewards() const { return *_rewards; }

private:
    void Install(Container& container) override;

    std::vector<Asset*> _assets;
    BattleLevelsGroups* _levels = nullptr;
    LevelsRewardsCollection* _rewards = nullptr;

    DESCRIBE(MainDataInstaller, (Installer), _assets, _levels, _rewards);
};

} // namespace greenhold
