#pragma once

#include <functional>
#include <vector>

#include "engine/di/Lifecycle.h"
#include "game/battle/road/BattleLevelInfo.h"

namespace greenhold {
class BattleLevelsProgression;
class Feedbacks;
} // namespace greenhold

namespace greenhold::battle {

class AssetsCollection;
class Barrel;
class ExplosionBarrelsRow;
class FieldInfo;
class Hero;
class HeroesFactory;
class BridgeRoadGenerator;
struct SquadRunDirectionState;
class HeroesUpgrade;

// What each kind of barrel reward does when its barrel breaks, and which heroes the upgrade barrels upgrade.
class BarrelRewardsFactory {
public:
    BarrelRewardsFactory(HeroesFactory& heroesFactory, HeroesUpgrade* heroesUpgrade, Feedbacks* feedbacks)
        : _heroesFactory(heroesFactory), _heroesUpgrade(heroesUpgrade), _feedbacks(feedbacks) {}

    // An upgrade reward's hero is chosen now, and written into the reward.
    std::function<void()> GetRewardAction(BarrelReward& reward);
    void SetUpgradeNames(std::vector<HeroName> names, std::vector<HeroName> priority);
    HeroName GetRandomHeroUpgradeReward();
    const std::vector<HeroName>& UpgradeRewards() const { return _upgradeRewards; }

private:
    void PlayDestroyed() const;

    HeroesFactory& _heroesFactory;
    [[maybe_unused]] HeroesUpgrade* _heroesUpgrade;
    Feedbacks* _feedbacks;
    HeroName _randomHeroForEmpty = HeroName::Default;
    std::vector<HeroName> _priorityUpgradeHeroes;
    std::vector<HeroName> _upgradeRewards;
};

// Stands a reward's figures on its barrel.
class BarrelRewardPresentationsFactory {
public:
    explicit BarrelRewardPresentationsFactory(const HeroesInfoCollection* heroesInfo) : _heroesInfo(heroesInfo) {}

    void Create(Barrel& barrel, const BarrelReward& reward) const;

private:
    const HeroesInfoCollection* _heroesInfo;
};

// Puts a level's barrels on the road: reward barrels, explosion barrels and the explosion rows. A service of the
// battle scene; the barrels belong to its object "BarrelsContainer".
class BarrelsFactory : public Service, public IInitializable {
public:
    BarrelsFactory(const AssetsCollection& assets, HeroesFactory& heroesFactory, BattleLevelsProgression& levels,
                   FieldInfo* field, const HeroesInfoCollection* heroesInfo, HeroesUpgrade* heroesUpgrade,
                   Feedbacks* feedbacks, const SquadRunDirectionState& runDirection, BridgeRoadGenerator* road);

    void Initialize() override;
    // Once a run, before its first barrel: which heroes the upgrade barrels go to.
    void FillUpgradeRewards();
    Barrel& Create(const BarrelItem& item, Vec3 position);
    Barrel& CreateExplosionBarrel(Vec3 position);
    ExplosionBarrelsRow& CreateExplosionBarrelsRow(Vec3 position);
    // The last row made, or null.
    ExplosionBarrelsRow* ExplosionBarrelsRows() const { return _explosionBarrelsRows.Get(); }
    const std::vector<Ref<Barrel>>& Barrels() const { return _barrels; }
    BarrelRewardsFactory& Rewards() { return _rewardsFactory; }

private:
    const BattleLevelInfo& CurrentLevel() const;
    void SetMovement(Barrel& barrel) const;
    Object& Container();

    const AssetsCollection& _assets;
    HeroesFactory& _heroesFactory;
    BattleLevelsProgression& _levels;
    BarrelRewardsFactory _rewardsFactory;
    BarrelRewardPresentationsFactory _presentationsFactory;
    Feedbacks* _feedbacks;
    const SquadRunDirectionState& _runDirection;
    BridgeRoadGenerator* _road;
    Ref<Object> _container;
    std::vector<Ref<Barrel>> _barrels;
    Ref<ExplosionBarrelsRow> _explosionBarrelsRows;
};

// Hits every enemy with a collider within the radius, once for each such collider; bosses may be spared.
void ExplodeEnemies(Vec3 centre, float radius, float damage, bool spareBosses);

} // namespace greenhold::battle
