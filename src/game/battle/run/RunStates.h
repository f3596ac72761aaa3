#pragma once

#include <memory>

#include "game/battle/levels/EnemiesFactory.h"
#include "game/battle/levels/FiringZone.h"
#include "game/battle/run/GameState.h"

namespace greenhold {
class BattleLevelsProgression;
class BattleMissions;
class IconsStorage;
class LevelsRewardsDistributor;
} // namespace greenhold

namespace greenhold::battle {

class BarrelsFactory;
class BattleButtonsConfig;
class BattleLevelSpawner;
class BridgeRoadGenerator;
class CameraController;
class DamageSystem;
class ExplosionTrigger;
class GamePanel;
class GameplayRewardedDistributor;
class HealthTracker;
class HeroesFactory;
class InputHandler;
class UIFactory;

// The road run: the squad runs, steers and shoots while the level's items come towards it.
class GameplayState : public GameState {
public:
    GameplayState(UIFactory& ui, BattleLevelsProgression& progression, LevelsRewardsDistributor& rewards,
                  IconsStorage& icons, const BattleButtonsConfig& buttons, EnemiesFactory& enemies,
                  BattleLevelSpawner& spawner, HeroesFactory* heroes, InputHandler* input, HealthTracker* health,
                  DamageSystem* damage, BridgeRoadGenerator* road, GameplayRewardedDistributor* rewarded,
                  BattleMissions* missions)
        : _ui(ui),
          _progression(progression),
          _rewards(rewards),
          _icons(icons),
          _buttons(buttons),
          _enemies(enemies),
          _spawner(spawner),
          _heroes(heroes),
          _input(input),
          _health(health),
          _damage(damage),
          _road(road),
          _rewarded(rewarded),
          _missions(missions) {}

    void Enter(GameState* from) override;
    void Exit(GameState* to) override;
    void Tick() override;
    void FixedTick() override;

    EnemiesCounter* Counter() const { return _enemiesCounter.get(); }

private:
    void SetupPanel();
    void SetupSquad();
    void SetupVictoryCondition();
    // The trigger at the breakable bridge of the road, or null.
    ExplosionTrigger* FindBridgeTrigger() const;

    UIFactory& _ui;
    BattleLevelsProgression& _progression;
    LevelsRewardsDistributor& _rewards;
    IconsStorage& _icons;
    const BattleButtonsConfig& _buttons;
    EnemiesFactory& _enemies;
    BattleLevelSpawner& _spawner;
    HeroesFactory* _heroes;
    InputHandler* _input;
    HealthTracker* _health;
    DamageSystem* _damage;
    BridgeRoadGenerator* _road;
    GameplayRewardedDistributor* _rewarded;
    BattleMissions* _missions;

    std::unique_ptr<EnemiesCounter> _enemiesCounter;
    GamePanel* _panel = nullptr;
    Ref<ExplosionTrigger> _bridgeTrigger;
};

// The squad stands at the firing zone and shoots the enemies that rise from it.
class FinalShootingState : public GameState {
public:
    FinalShootingState(UIFactory& ui, EnemiesFactory& enemies, BattleLevelSpawner& spawner, HeroesFactory* heroes,
                       CameraController* camera)
        : _ui(ui), _enemies(enemies), _spawner(spawner), _heroes(heroes), _camera(camera) {}

    void Enter(GameState* from) override;
    void Exit(GameState* to) override;
    void Tick() override;
    void FixedTick() override;

private:
    UIFactory& _ui;
    EnemiesFactory& _enemies;
    BattleLevelSpawner& _spawner;
    HeroesFactory* _heroes;
    CameraController* _camera;
    std::unique_ptr<EnemiesCounter> _enemiesCounter;
    Ref<FiringZone> _zone;
};

// The mission-complete banner, under which the squad runs on, then the victory.
class PreVictoryState : public GameState {
public:
    PreVictoryState(UIFactory& ui, HeroesFactory* heroes) : _ui(ui), _heroes(heroes) {}

    void Enter(GameState* from) override;
    void Exit(GameState*) override {}
    void Tick() override;
    void FixedTick() override;

private:
    UIFactory& _ui;
    HeroesFactory* _heroes;
    float _nextStateDelay = 1.35f;
};

// The bridge of an explosion level blows with the drums that rolled onto it, and the victory follows. The squad's
// arrival at the bridge's trigger leads here.
class WaitForVictoryState : public GameState {
public:
    WaitForVictoryState(UIFactory& ui, BarrelsFactory* barrels, BridgeRoadGenerator* road)
        : _ui(ui), _barrels(barrels), _road(road) {}

    void Enter(GameState* from) override;
    void Exit(GameState*) override {}

    static constexpr float NextStateDelay = 3;

private:
    UIFactory& _ui;
    BarrelsFactory* _barrels;
    BridgeRoadGenerator* _road;
};

// Ticks the squad's own machine, when there is a squad.
void TickSquad(HeroesFactory* heroes);
void FixedTickSquad(HeroesFactory* heroes);

} // namespace greenhold::battle
