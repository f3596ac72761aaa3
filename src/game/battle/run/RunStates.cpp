/*
 * Carries the battle from the road run, through the shooting at the firing zone, to the short
 * pauses before the victory. The run and the firing zone set up their counter and squad hooks on
 * entry, and the handlers of those events ask Manager for the next phase; the two pauses ask for
 * it after a delay instead. The squad goes on from phase to phase, so a state that subscribed to
 * its Lost event unsubscribes on exit, or a later loss would reach a state that is over. The
 * squad's own state machine moves only when a state passes its ticks on through TickSquad and
 * FixedTickSquad.
 */
#include "game/battle/run/RunStates.h"

#include "engine/async/Waits.h"
#include "engine/scene/World.h"
#include "game/battle/combat/DamageNumbers.h"
#include "game/battle/combat/HealthBars.h"
#include "game/battle/levels/BattleLevelSpawner.h"
#include "game/battle/levels/CameraController.h"
#include "game/battle/levels/FiringZone.h"
#include "game/battle/lineup/SquadBuildingHud.h"
#include "game/battle/road/BarrelsFactory.h"
#include "game/battle/road/BattleLevelInfo.h"
#include "game/battle/road/BridgeRoadGenerator.h"
#include "game/battle/road/Explosions.h"
#include "game/battle/road/FieldInfo.h"
#include "game/battle/road/FinishCondition.h"
#include "game/battle/run/BossFightStates.h"
#include "game/battle/run/GameStatesManager.h"
#include "game/battle/run/OpeningStates.h"
#include "game/battle/run/ResultStates.h"
#include "game/battle/run/rewarded/GameplayRewarded.h"
#include "game/battle/squad/HeroesFactory.h"
#include "game/battle/squad/HeroesSquad.h"
#include "game/battle/squad/Movement.h"
#include "game/battle/squad/SquadStates.h"
#include "game/battle/ui/Panels.h"
#include "game/battle/ui/UIFactory.h"
#include "game/campaign/CampaignEvents.h"
#include "game/campaign/IconsStorage.h"
#include "game/campaign/progression/BattleLevelsProgression.h"
#include "game/core/startup/ScenesSwitcher.h"

namespace greenhold::battle {

namespace {

// A missing factory and a factory without a squad both give null, so the callers need a single
// check.
SquadStateMachine* MachineOf(HeroesFactory* heroes) {
    HeroesSquad* squad = heroes ? heroes->Squad() : nullptr;
    return squad ? &squad->StateMachine() : nullptr;
}

} // namespace

void TickSquad(HeroesFactory* heroes) {
    if (SquadStateMachine* machine = MachineOf(heroes)) machine->Tick();
}

void FixedTickSquad(HeroesFactory* heroes) {
    if (SquadStateMachine* machine = MachineOf(heroes)) machine->FixedTick();
}

// The panel comes first because the playtime timer and SetupVictoryCondition use _panel without a
// null check. The finish trigger is read after the spawner has been activated for this level; a
// level without one just lacks that way to end.
void GameplayState::Enter(GameState*) {
    CustomEvents::SendEvent(BattleAnalyticEventsCreator::CreateStartBattleEventData(_progression));
    SetupPanel();
    SetupSquad();
    if (PlaytimeTimer* timer = _panel->Playtime()) timer->Activate();
    if (_input) _input->Activate();
    SetupVictoryCondition();
    // Takes one charge from the helpers that were switched on before the run. One switched on
    // later, during the run, pays at its own click.
    if (_rewarded) _rewarded->Use();
    _spawner.Activate(CurrentBattleLevel(_progression), *Manager);
    if (FinishBattleTrigger* finish = _spawner.FinishTrigger)
        finish->Entered.Subscribe(this, [this] { Manager->PreVictory(); });
}

// Chooses what ends the level. EliminateEnemiesAll ends with the last kill, BossFight goes from
// the last kill to the boss's preparation, and Explosion ends at the bridge. An Explosion level
// whose road has no bridge trigger falls back to the last kill, so it can still be won. Other
// conditions get no counter here.
void GameplayState::SetupVictoryCondition() {
    const BattleLevelInfo& level = CurrentBattleLevel(_progression);
    const VictoryCondition condition = level.VictoryCondition.Condition;
    EnemiesCounterView& view = _panel->CounterView();
    // Must be found before the counter is hooked up, since the choice of handler below depends on
    // whether there is a bridge.
    if (condition == VictoryCondition::Explosion) _bridgeTrigger = FindBridgeTrigger();
    if (condition == VictoryCondition::EliminateEnemiesAll || condition == VictoryCondition::Explosion ||
        condition == VictoryCondition::BossFight) {
        _enemiesCounter = std::make_unique<EnemiesCounter>(&view, level.EnemiesCount(), _enemies);
        if (condition == VictoryCondition::BossFight)
            _enemiesCounter->Finished.Subscribe(this, [this] { Manager->PrepareBossFight(); });
        else if (!_bridgeTrigger)
            _enemiesCounter->Finished.Subscribe(this, [this] { Manager->PreVictory(); });
    }
    // With a bridge to blow, the run ends there and not at the last kill, so that every player sees it go; the
    // counter still tells how many are left.
    if (_bridgeTrigger) _bridgeTrigger->Entered.Subscribe(this, [this] { Manager->WaitForVictory(); });
    // On a boss level the counter still counts, as its Finished event leads to the boss, but its
    // view stays hidden.
    view.Owner().SetActive(condition == VictoryCondition::EliminateEnemiesAll ||
                           condition == VictoryCondition::Explosion);
}

// No road, no broken tile and no trigger under the tile all come out as null, which
// SetupVictoryCondition reads as a level without a bridge.
ExplosionTrigger* GameplayState::FindBridgeTrigger() const {
    BridgeRoadTile* bridge = _road ? _road->GetBrokenTile() : nullptr;
    return bridge ? bridge->Owner().GetInChildren<ExplosionTrigger>() : nullptr;
}

void GameplayState::SetupPanel() {
    _panel = &_ui.GetOrCreateItem<GamePanel>();
    // The index counts from 0 and the panel from 1: index 4 is shown as level 5.
    _panel->SetLevel(_progression.CurrentLevelIndex() + 1);
    // Both start over from the scene's first frame.
    _panel->SetClickHandlers(
        [this] {
            // The game starts again as it does when launched, so the last switch is forgotten.
            Scenes->Clear();
            Scenes->StartOver(SceneNames::EntryPoint);
        },
        [this] { Scenes->StartOver(SceneNames::Battle); });
    _panel->SetBackButtonActive(_buttons.IsActive(_progression.CompletedLocations(), _progression.CurrentLevelIndex(),
                                                  BattleButtonType::SquadBuildingBack));
    // Comes after the button has been set from the config, so that the intro hides it whatever the
    // config says.
    if (!_progression.IntroFinished()) _panel->HideBackButton();
    // The counter shows a ghoul's head of its own; a stronger grade shows its mark instead.
    if (const greenhold::EnemyPowerType grade = _rewards.GetReward(_progression.CurrentLevelIndex()).Enemy;
        grade != greenhold::EnemyPowerType::Common)
        _panel->CounterView().SetEnemyIcon(_icons[grade]);
    // The health bars need their container before SetupSquad asks for the squad's bar, which is
    // why the panel is set up ahead of the squad.
    if (_health) _health->Setup(&_panel->HealthBarsContainer());
    if (_damage) _damage->Setup(&_panel->DamageContainer());
    if (_missions)
        _panel->MissionTimerView().Show(*_missions);
    else
        _panel->MissionTimerView().Hide();
}

void GameplayState::SetupSquad() {
    HeroesSquad* squad = _heroes ? _heroes->Squad() : nullptr;
    if (!squad) return;
    const BattleLevelInfo& level = CurrentBattleLevel(_progression);
    squad->Activate();
    squad->Movement().SetMoveDirection(level.RunDirection);
    if (_input) squad->StartShooting(*_input, level.WithAutoAim);
    squad->Lost.Subscribe(this, [this] { Manager->GameOver(); });
    if (_health) _health->CreateHealthBarForSquad();
}

// On an InPlace level the road is moved towards the squad, and only once the intro is finished.
void GameplayState::Tick() {
    TickSquad(_heroes);
    if (_road && CurrentBattleLevel(_progression).RunDirection == SquadRunDirection::InPlace &&
        _progression.IntroFinished())
        _road->MoveForward();
}

void GameplayState::FixedTick() {
    FixedTickSquad(_heroes);
}

void GameplayState::Exit(GameState* to) {
    _spawner.Deactivate();
    // The boss phases go on with the same panel, so it is destroyed only when the run leads
    // anywhere else.
    if (!dynamic_cast<PrepareBossFightState*>(to) && !dynamic_cast<BossFightState*>(to)) _ui.DestroyItem<GamePanel>();
    // The counter is cleared but not released, so Counter() still returns it after the run.
    if (_enemiesCounter) {
        _enemiesCounter->Clear();
        _enemiesCounter->Finished.Unsubscribe(this);
    }
    if (HeroesSquad* squad = _heroes ? _heroes->Squad() : nullptr) squad->Lost.Unsubscribe(this);
    if (_bridgeTrigger) _bridgeTrigger->Entered.Unsubscribe(this);
}

// Without a zone or a spawner in it the counter starts from 0 enemies. The zone is kept in _zone
// because Exit has to open it.
void FinalShootingState::Enter(GameState*) {
    _zone = _spawner.Zone();
    FiringZoneEnemiesSpawner* spawner = _zone ? _zone->Owner().GetInChildren<FiringZoneEnemiesSpawner>() : nullptr;
    // The zone's spawner asks for the victory itself when its last enemy dies.
    _enemiesCounter = std::make_unique<EnemiesCounter>(&_ui.GetOrCreateItem<EnemiesCounterView>(),
                                                       spawner ? spawner->Count() : 0, _enemies);
    // A squad lost here has lost the battle too.
    if (HeroesSquad* squad = _heroes ? _heroes->Squad() : nullptr)
        squad->Lost.Subscribe(this, [this] { Manager->GameOver(); });
}

void FinalShootingState::Tick() {
    TickSquad(_heroes);
}

void FinalShootingState::FixedTick() {
    FixedTickSquad(_heroes);
}

void FinalShootingState::Exit(GameState* to) {
    _enemiesCounter->Clear();
    // The counter has done its work: the result screen comes without it showing through.
    _enemiesCounter.reset();
    // The view goes after the counter, which was built with a pointer to it.
    _ui.DestroyItem<EnemiesCounterView>();
    if (HeroesSquad* squad = _heroes ? _heroes->Squad() : nullptr) squad->Lost.Unsubscribe(this);
    // After a loss the fences stay up and the camera keeps its target; what follows is the squad's
    // way out after a win.
    if (dynamic_cast<GameOverState*>(to)) return;
    if (_zone) _zone->HideFences();
    if (_camera) _camera->ClearFollowTarget(BattleCameraType::Gameplay);
    if (HeroesSquad* squad = _heroes ? _heroes->Squad() : nullptr) {
        squad->StateMachine().StartShootingRun();
        // Doubles the speed the squad has, so this must run once per exit.
        squad->Movement().MultiplySpeed(2);
    }
}

// Coming from the boss fight the wait is twice as long: 2 * 1.35 = 2.7 instead of 1.35. A null
// previous state fails the cast and gets the shorter wait.
void PreVictoryState::Enter(GameState* from) {
    _ui.CreateMissionCompleteView();
    const float delay = dynamic_cast<BossFightState*>(from) ? 2 * _nextStateDelay : _nextStateDelay;
    AfterReal(this, delay, [this] { Manager->Victory(); });
}

void PreVictoryState::Tick() {
    TickSquad(_heroes);
}

void PreVictoryState::FixedTick() {
    FixedTickSquad(_heroes);
}

// The drums, the bridge and its charges may each be missing; the banner and the victory come all
// the same, so the battle cannot get stuck here. Without a row the charges are given an empty list
// of barrels.
void WaitForVictoryState::Enter(GameState*) {
    ExplosionBarrelsRow* row = _barrels ? _barrels->ExplosionBarrelsRows() : nullptr;
    BridgeRoadTile* bridge = _road ? _road->GetBrokenTile() : nullptr;
    // The chain through the drums ends in the blast that takes those standing on the bridge down with it.
    if (row) row->Explode();
    if (TestExplosion* charges = bridge ? bridge->Owner().GetInChildren<TestExplosion>() : nullptr)
        charges->ExplodeParts(row ? row->AllBarrels() : std::vector<Ref<Barrel>>{});
    _ui.CreateMissionCompleteView();
    AfterReal(this, NextStateDelay, [this] { Manager->Victory(); });
}

} // namespace greenhold::battle
