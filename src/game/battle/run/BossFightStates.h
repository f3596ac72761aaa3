#pragma once

#include <memory>

#include "engine/async/Task.h"
#include "engine/scene/Component.h"
#include "game/battle/run/GameState.h"

namespace greenhold {
class BattleLevelsProgression;
struct BattleDialoguePanel;
struct DialoguePhrasesSequence;
} // namespace greenhold

namespace greenhold::battle {

class ArenaBoss;
class ArenaBonusManager;
class ArenaBossFactory;
class ArenaEnemiesSpawner;
class BattleCameraBackground;
class BossFightZoneTile;
class BossZoneEnemies;
class BossZoneTrigger;
class BridgeRoadGenerator;
class CameraController;
class EnemiesFactory;
class Hero;
class HeroesFactory;
class HeroesSquad;
class UIFactory;

// The squad walks onto the arena at the end of the road and lines up on its trigger, which starts the fight.
class PrepareBossFightState : public GameState {
public:
    PrepareBossFightState(UIFactory& ui, BattleLevelsProgression& progression, HeroesFactory* heroes,
                          BridgeRoadGenerator* road)
        : _ui(ui), _progression(progression), _heroes(heroes), _road(road) {}

    void Enter(GameState* from) override;
    void Exit(GameState* to) override;
    void Tick() override;

    // The living hero nearest to the trigger; a companion nearer than all of them makes it the first hero.
    static Hero* FindClosestHeroToTrigger(const HeroesSquad& squad, Vec3 trigger);
    static constexpr float MaxWalkSeconds = 2;

private:
    UIFactory& _ui;
    BattleLevelsProgression& _progression;
    HeroesFactory* _heroes;
    BridgeRoadGenerator* _road;
    Ref<BossFightZoneTile> _tile;
};

// The fight in the arena: the squad steers freely against the boss, its waves and the bonus barrels, and wins when
// the boss dies.
class BossFightState : public GameState {
public:
    BossFightState(CameraController* camera, HeroesFactory* heroes, EnemiesFactory& enemies, UIFactory& ui,
                   BridgeRoadGenerator* road, BattleLevelsProgression& progression, ArenaBossFactory* bosses,
                   BattleCameraBackground* background, ArenaBonusManager* bonuses);
    ~BossFightState() override;

    void Enter(GameState* from) override;
    void Exit(GameState* to) override;
    void Tick() override;
    // The squad's shots are played in the physics steps.
    void FixedTick() override;

    ArenaBoss* Boss() const { return _boss.Get(); }
    const BossZoneEnemies* Targets() const { return _bossZoneEnemies.get(); }
    // The boss's place: `BossDistanceFromEdge` in from the far side of the ring.
    static constexpr float BossDistanceFromEdge = 10;

private:
    void SetupSquad(BossFightZoneTile& tile);

    CameraController* _camera;
    HeroesFactory* _heroes;
    EnemiesFactory& _enemies;
    UIFactory& _ui;
    BridgeRoadGenerator* _road;
    BattleLevelsProgression& _progression;
    ArenaBossFactory* _bosses;
    BattleCameraBackground* _background;
    ArenaBonusManager* _bonuses;
    std::unique_ptr<BossZoneEnemies> _bossZoneEnemies;
    std::unique_ptr<ArenaEnemiesSpawner> _spawner;
    Ref<ArenaBoss> _boss;
    Ref<Object> _winFocus;
};

// Hears the arena's trigger a while after the battle starts, and starts the fight unless the battle is lost.
class BossZoneActivator : public Component {
public:
    void Inject(BridgeRoadGenerator& road, GameStatesManager& manager, BattleLevelsProgression& progression,
                const BattleDialoguePanel* dialoguePanel) {
        _roadGenerator = &road;
        _gameStatesManager = &manager;
        _levelsProgression = &progression;
        _dialoguePanel = dialoguePanel;
    }

    // After the level's arena dialogue, when it has one.
    void Activate();
    // Straight to the fight.
    void StartFight();

    static constexpr float ListenDelay = 3;

private:
    void OnStart() override;
    Task<> PlayDialogue(const DialoguePhrasesSequence& dialogue);

    BridgeRoadGenerator* _roadGenerator = nullptr;
    GameStatesManager* _gameStatesManager = nullptr;
    BattleLevelsProgression* _levelsProgression = nullptr;
    const BattleDialoguePanel* _dialoguePanel = nullptr;

    DESCRIBE(BossZoneActivator, (Component));
};

// The tile of the road that holds the arena; null when there is none.
BossFightZoneTile* FindArenaTile(const BridgeRoadGenerator* road);

} // namespace greenhold::battle
