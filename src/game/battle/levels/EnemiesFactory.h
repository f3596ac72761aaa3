#pragma once

#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/di/Lifecycle.h"
#include "engine/scene/Template.h"
#include "game/battle/BattleTypes.h"
#include "game/battle/combat/Damage.h"
#include "game/battle/enemies/EnemyData.h"
#include "game/core/utility/ObjectPool.h"

namespace greenhold {
class BattleLevelsProgression;
} // namespace greenhold

namespace greenhold::battle {

class AssetsCollection;
struct BattleLevelInfo;
class BridgeRoadGenerator;
class CameraShake;
class Enemy;
class EnemyEvents;
class EnemiesCounterView;
class EnemiesStatesFactory;
class FieldInfo;
class HealthTracker;
class HeroesFactory;
class HeroesSquad;
struct SquadRunDirectionState;

// Makes every enemy of a battle from the pool, sets its stats from the level, gives it its states and takes it back
// after its death. Owned by the battle scene's context.
class EnemiesFactory : public Service, public IInitializable {
public:
    EnemiesFactory(ObjectPool& pool, HealthTracker& healthTracker, FieldInfo& fieldInfo, HeroesFactory& heroesFactory,
                   AssetsCollection& assetsCollection, BridgeRoadGenerator& roadGenerator,
                   BattleLevelsProgression& levelsProgression, EnemyEvents& enemyEvents, CameraShake* cameraShake,
                   const SquadRunDirectionState& runDirection);
    ~EnemiesFactory() override;

    void Initialize() override;

    Enemy& Create(const EnemyData& data, Vec3 position, float healthMultiplier);
    Enemy& CreateBossFightEnemy(const EnemyData& data, Vec3 position);
    // The arena's states, starting with the run at a target.
    void SetupEnemyFightStates(Enemy& enemy);
    float GetAttackValue(const EnemyData& data) const;
    float GetHeathValue(const EnemyData& data) const;
    // The smallest z of the living; the largest float when there are none.
    float Closest() const;

    // The last boss made by `Create`; may be gone.
    Ref<Enemy> Boss;
    // The living ones, in the order they were made.
    std::vector<Enemy*> Enemies() const;

    Event<> OnEnemyDie;
    Event<EnemyPowerType> Created;

    static constexpr float BossFightSpeed = 10.2f;
    static constexpr float BossFightBackwardSpeed = 5.7f;
    static constexpr float HideDelay = 1.5f;

private:
    Enemy& Take(const EnemyData& data, Vec3 position);
    void SetupMovement(Enemy& enemy, const EnemyData& data) const;
    void SetupStates(Enemy& enemy, const EnemyData& data);
    void SetupBossCallbacks(Enemy& boss);
    void HandleDeath(Enemy& enemy);
    void SpawnDamageEffect(const DamagedInfo& info);
    Task<> HideDead(Ref<Enemy> enemy);
    const BattleLevelInfo* Level() const;
    HeroesSquad* Squad() const;
    void Forget(Enemy& enemy);

    ObjectPool& _pool;
    HealthTracker& _healthTracker;
    float _distanceToPlayer;
    Quat _defaultRotation;
    Ref<Object> _container;
    HeroesFactory& _heroesFactory;
    AssetsCollection& _assetsCollection;
    BridgeRoadGenerator& _roadGenerator;
    BattleLevelsProgression& _levelsProgression;
    EnemyEvents& _enemyEvents;
    CameraShake* _cameraShake;
    std::unique_ptr<EnemiesStatesFactory> _statesFactory;
    const SquadRunDirectionState& _runDirection;
    std::vector<Pooled<Enemy>> _enemies;
};

// Counts a battle's enemies down on its counter view, and says when all are dead.
class EnemiesCounter : public Scope {
public:
    EnemiesCounter(EnemiesCounterView* view, int totalCount, EnemiesFactory& factory);

    void Decrement();
    // A developer's aid: the down key kills one on the counter.
    void Tick();
    void Clear();
    int CurrentCount() const { return _currentCount; }

    // Whenever the count is at or below zero.
    Event<> Finished;

private:
    EnemiesCounterView* _view;
    int _totalCount;
    int _currentCount;
    EnemiesFactory& _enemiesFactory;
};

// Which of the looks under each of five groups an enemy wears.
struct AppearancesIndices {
    int Body = 0, Head = 0, TopClothes = 0, BotClothes = 0, Shoes = 0;

    DESCRIBE(AppearancesIndices, (), Body, Head, TopClothes, BotClothes, Shoes);
};

// The looks of an enemy body, gathered from five groups of children, one of each shown.
class EnemyAppearance : public Component {
public:
    void PickChildren();
    void Refresh();
    // Shows only the item at each index; an index with no item shows none of that group.
    void Setup(const AppearancesIndices& indices);

private:
    Ref<Object> _bodies, _heads, _topClothes, _botClothes, _shoes;
    std::vector<Ref<Object>> _bodyItems, _headItems, _topClothItems, _botClothItems, _shoesItems;

    DESCRIBE(EnemyAppearance, (Component), _bodies, _heads, _topClothes, _botClothes, _shoes, _bodyItems, _headItems,
             _topClothItems, _botClothItems, _shoesItems);
};

// Shows the first of two looks three times in five, the second otherwise, each time its object comes out.
class UnitAppearanceRandomizer : public Component {
private:
    void OnEnable() override;

    std::vector<Ref<Object>> _appearances;

    DESCRIBE(UnitAppearanceRandomizer, (Component), _appearances);
};

// Where a boss's fists are, for the dust of its blows and steps.
class BossPoints : public Component {
public:
    Vec3 RightHandPosition() const { return _rightHand ? _rightHand->Position() : Owner().Position(); }
    Vec3 LeftHandPosition() const { return _leftHand ? _leftHand->Position() : Owner().Position(); }

private:
    Ref<Object> _rightHand, _leftHand;

    DESCRIBE(BossPoints, (Component), _rightHand, _leftHand);
};

} // namespace greenhold::battle
