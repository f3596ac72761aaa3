#pragma once

#include "engine/assets/Asset.h"
#include "engine/base/Event.h"
#include "engine/di/Lifecycle.h"
#include "game/core/saves/ISaveLoad.h"

namespace greenhold {
class BattleLevelsProgression;
class Calculator;
class LevelEstates;
class LevelsRewardsDistributor;
} // namespace greenhold

namespace greenhold::settlement {

class ConstructionSite;
class ExtraSupplies;

// Grants, as the settlement comes back, the estate parts and the construction supplies of the levels won since it last
// did. Owned by the settlement's context.
class RewardForCompletedLevels : public Service, public IInitializable {
public:
    RewardForCompletedLevels(BattleLevelsProgression& progression, LevelsRewardsDistributor& rewards,
                             ExtraSupplies& extraSupplies, LevelEstates& estates)
        : _progression(progression), _rewards(rewards), _extraSupplies(extraSupplies), _estates(estates) {}

    void Initialize() override;
    void UnlockEstates(int from, int to);
    void GiveSupplies(int from, int to);

    // Levels below it have been granted.
    int LastRewardedLevel = 0;
    // In the frame that the levels since the last return were granted.
    Event<> Granted;

private:
    BattleLevelsProgression& _progression;
    LevelsRewardsDistributor& _rewards;
    ExtraSupplies& _extraSupplies;
    LevelEstates& _estates;
};

class RewardForCompletedLevelsSaves : public Service, public ISaveBehaviour, public IPerformLocationComplete {
public:
    RewardForCompletedLevelsSaves(RewardForCompletedLevels& rewards, ISaveLoad& saves)
        : _rewards(rewards), _saves(saves) {}

    LoadingResultType Load() override;
    void OnAppSave() override;
    void PerformLocationComplete() override;

private:
    RewardForCompletedLevels& _rewards;
    ISaveLoad& _saves;
};

// When the last settlement of this run was left, in game seconds; 0 before the first. Owned by the project context.
struct GameplayExitTime : Service {
    double Seconds = 0;
};

struct SimulationSettings : Asset {
    // Units per second that the workers would have carried to the site while the player was away.
    std::string DeliveryResourcesFormula = "1";

    DESCRIBE(SimulationSettings, (Asset), DeliveryResourcesFormula);
};

// Fills the construction site with what its workers would have brought during a battle. Owned by the settlement's
// context; the time of leaving lasts for the run.
class SimulationWhileMiniGame : public Service, public IInitializable, public IDisposable {
public:
    SimulationWhileMiniGame(const SimulationSettings& settings, ConstructionSite& site, Calculator& calculator,
                            GameplayExitTime& exitTime)
        : _settings(settings), _site(site), _calculator(calculator), _exitTime(exitTime) {}

    void Initialize() override;
    void Dispose() override;

private:
    const SimulationSettings& _settings;
    ConstructionSite& _site;
    Calculator& _calculator;
    GameplayExitTime& _exitTime;
};

} // namespace greenhold::settlement
