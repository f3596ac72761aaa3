/*
 * Brings the squad from the road's end to the arena's trigger and then runs the fight until the
 * boss dies or the squad is lost. The first state moves the squad's body so that a chosen hero
 * lands on the trigger. The activator hears that trigger, plays the level's dialogue if there is
 * one, and asks the manager for the fight state, which builds the targets, the boss and the
 * joystick control. The tile and the trigger are looked up among the road's tiles wherever needed.
 * Both states listen for the squad's loss from Enter to Exit.
 */
#include "game/battle/run/BossFightStates.h"

#include "engine/async/Waits.h"
#include "engine/base/Time.h"
#include "engine/tween/Tween.h"
#include "game/battle/arena/BossZone.h"
#include "game/battle/boss/ArenaBonuses.h"
#include "game/battle/boss/ArenaBoss.h"
#include "game/battle/boss/ArenaBossFactory.h"
#include "game/battle/boss/ArenaBossStates.h"
#include "game/battle/boss/ArenaEnemiesSpawner.h"
#include "game/battle/boss/BossFightViews.h"
#include "game/battle/combat/ShootingAudio.h"
#include "game/battle/enemies/Enemy.h"
#include "game/battle/levels/CameraController.h"
#include "game/battle/levels/EnemiesFactory.h"
#include "game/battle/road/BattleLevelInfo.h"
#include "game/battle/road/BridgeRoadGenerator.h"
#include "game/battle/run/GameStatesManager.h"
#include "game/battle/run/OpeningStates.h"
#include "game/battle/run/ResultStates.h"
#include "game/battle/run/RunStates.h"
#include "game/battle/squad/AdditionalHero.h"
#include "game/battle/squad/HeroesFactory.h"
#include "game/battle/squad/HeroesSquad.h"
#include "game/battle/squad/JoystickRun.h"
#include "game/battle/squad/SquadStates.h"
#include "game/battle/ui/Panels.h"
#include "game/battle/ui/UIFactory.h"
#include "game/campaign/progression/BattleLevelsProgression.h"
#include "game/story/BattleDialogues.h"
#include "game/story/Dialogues.h"

namespace greenhold::battle {

REGISTER(BossZoneActivator);

namespace {

Object* TilesOf(const BridgeRoadGenerator* road) {
    return road ? road->TilesContainer() : nullptr;
}

// Where a hero will stand once the squad's sideways drag is taken back.
Vec3 LinedUpPosition(const HeroesSquad& squad, const Hero& hero) {
    // The hero's local position is applied straight to the squad's body, which leaves out any
    // offset of the units' container. With an unrotated, unscaled body at x 5 and a hero at local
    // x 1 the result is x 6, however far the container has been dragged.
    return squad.Owner().TransformPoint(hero.Owner().LocalPosition());
}

} // namespace

// Inactive objects are searched too, so an arena that is still switched off is found.
BossFightZoneTile* FindArenaTile(const BridgeRoadGenerator* road) {
    Object* tiles = TilesOf(road);
    return tiles ? tiles->GetInChildren<BossFightZoneTile>(Inactive::Include) : nullptr;
}

// Both passes share one best distance. With heroes at 6 and 4 and a companion at 3, the result is
// the first hero, not the one at 4. On equal distances the earlier candidate stays.
Hero* PrepareBossFightState::FindClosestHeroToTrigger(const HeroesSquad& squad, Vec3 trigger) {
    Hero* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    const auto& heroes = squad.Heroes();
    for (const Ref<Hero>& hero : heroes) {
        if (!hero || !hero->IsAlive()) continue;
        const float distance = Distance(LinedUpPosition(squad, *hero), trigger);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = hero.Get();
        }
    }
    // A companion runs ahead of the formation, so the squad lines up on its first hero instead.
    for (const Ref<AdditionalHero>& companion : squad.AdditionalHeroes()) {
        if (!companion || companion->GetHealth().Value() <= 0) continue;
        const float distance = Distance(companion->Position(), trigger);
        if (distance < bestDistance) {
            bestDistance = distance;
            // The companion only decides the choice and is never returned. The first hero is taken
            // here without a check that it is alive.
            best = heroes.empty() ? nullptr : heroes.front().Get();
        }
    }
    // With nobody alive the first hero still serves as the reference, so a null result means that
    // the list is empty or its first entry is.
    if (best) return best;
    return heroes.empty() ? nullptr : heroes.front().Get();
}

void PrepareBossFightState::Enter(GameState*) {
    _ui.GetOrCreateItem<BossFightPreparePanel>();
    HeroesSquad* squad = _heroes ? _heroes->Squad() : nullptr;
    Object* tiles = TilesOf(_road);
    auto* trigger = tiles ? tiles->GetInChildren<BossZoneTrigger>(Inactive::Include) : nullptr;
    _tile = FindArenaTile(_road);
    if (!squad) return;
    // The battle is lost also while the squad walks in, and a squad without a hero has nobody to line up.
    squad->Lost.Subscribe(this, [this] { Manager->GameOver(); });
    Hero* reference = trigger ? FindClosestHeroToTrigger(*squad, trigger->Owner().Position()) : nullptr;
    if (!reference) {
        // A squad that is already dead on arrival is caught here rather than by the event. The
        // request is deferred instead of made inside Enter, so this state's own switch is not
        // nested around the next one.
        if (!squad->IsAlive()) After(this, 0, [this] { Manager->GameOver(); });
        return;
    }
    Object& body = squad->Owner();
    // The hero's offset from the body is subtracted, so that the hero and not the body ends on the
    // trigger. With the trigger at z 100, the body at 80 and the hero at 83, the offset is 3 and
    // the body goes to 97.
    const Vec3 target = trigger->Owner().Position() - (LinedUpPosition(*squad, *reference) - body.Position());
    // A walk of 17 units at speed 10 takes 1.7 seconds; one of 30 would take 3 and is cut to 2, so
    // the squad then moves faster than its usual speed.
    const float duration = std::min(Distance(target, body.Position()) / squad->Movement().MoveSpeed(), MaxWalkSeconds);
    Tween::Move(this, &body, target, duration);
    // Takes the sideways drag back over the same time as the walk. The target above was computed
    // as if the drag were already gone, so without this the hero would arrive beside the trigger.
    if (Object* container = squad->UnitsContainer()) Tween::LocalMoveX(this, container, 0, duration);
    squad->SquadPoints().Reshuffle();
    squad->ShootingAudioHandler().TryDeactivateLoopSounds();
}

void PrepareBossFightState::Tick() {
    HeroesSquad* squad = _heroes ? _heroes->Squad() : nullptr;
    Object* stop = _tile ? _tile->AdditionalStopPoint() : nullptr;
    if (!squad || !stop) return;
    const auto& companions = squad->AdditionalHeroes();
    // Runs from the last index down, so that a companion leaving the list does not shift those
    // still to be checked.
    for (int i = static_cast<int>(companions.size()) - 1; i >= 0; --i) {
        const Ref<AdditionalHero>& companion = companions[static_cast<std::size_t>(i)];
        if (companion && companion->Position().z > stop->Position().z) squad->FreeAdditional(i);
    }
}

void PrepareBossFightState::Exit(GameState*) {
    // The state outlives its phase, so a subscription left behind would ask for the game over
    // again during the fight, which listens for the loss itself.
    if (HeroesSquad* squad = _heroes ? _heroes->Squad() : nullptr) squad->Lost.Unsubscribe(this);
}

BossFightState::BossFightState(CameraController* camera, HeroesFactory* heroes, EnemiesFactory& enemies, UIFactory& ui,
                               BridgeRoadGenerator* road, BattleLevelsProgression& progression,
                               ArenaBossFactory* bosses, BattleCameraBackground* background, ArenaBonusManager* bonuses)
    : _camera(camera),
      _heroes(heroes),
      _enemies(enemies),
      _ui(ui),
      _road(road),
      _progression(progression),
      _bosses(bosses),
      _background(background),
      _bonuses(bonuses) {}

// Defined here because the header only declares the types held by the unique pointers, and
// deleting them needs their full definitions.
BossFightState::~BossFightState() = default;

void BossFightState::Enter(GameState*) {
    BossFightZoneTile* tile = FindArenaTile(_road);
    BossFightPanel& panel = _ui.GetOrCreateItem<BossFightPanel>();
    // Behind the rest of the interface: the bars and numbers stay over it.
    panel.Owner().SetSiblingIndex(0);
    HeroesSquad* squad = _heroes ? _heroes->Squad() : nullptr;
    if (_camera) {
        _camera->SwitchTo(BattleCameraType::BossFight);
        _camera->SetCurrentFollowTarget(squad ? &squad->Owner() : nullptr);
    }
    if (_background) _background->Owner().SetActive(false);
    // The content check holds every level that ends in the arena to have one; a test may switch here without.
    if (!tile) return;

    const ArenaBossLevelInfo& info = CurrentBattleLevel(_progression).ArenaBossLevelInfo;
    // The shared list of targets comes first: the spawner, the bonuses, the enemies left from the
    // road, the boss and the joystick state are all given it below.
    _bossZoneEnemies = std::make_unique<BossZoneEnemies>();
    std::vector<Ref<Object>> points = tile->SpawnPoints();
    _spawner = std::make_unique<ArenaEnemiesSpawner>(info.EnemiesInfo, _enemies, *_bossZoneEnemies, std::move(points));
    _spawner->Spawn();
    if (_bonuses) {
        _bonuses->Load(*tile, *_bossZoneEnemies);
        _bonuses->Activate();
    }
    // Those still alive at the road's end fight on in the arena.
    for (Enemy* enemy : _enemies.Enemies()) {
        _enemies.SetupEnemyFightStates(*enemy);
        _bossZoneEnemies->Register(*enemy);
    }
    if (_bosses) {
        // With the centre at z 200 and a radius of 25, the boss stands at z 215, 10 short of the
        // far edge.
        const float z = tile->Centre().z + tile->Radius() - BossDistanceFromEdge;
        ArenaBoss& boss = _bosses->Create(info, Vec3(0, 0, z), *tile);
        boss.Load(*_spawner, info.BattlePower);
        _bossZoneEnemies->Register(boss);
        _boss = &boss;
    }
    if (squad) {
        // The joystick state gets its targets, arena and stick before the next line switches the
        // squad to it.
        squad->StateMachine().Get<JoystickRunSquadState>().Load(*_bossZoneEnemies, *tile, panel.Joystick());
        squad->StateMachine().JoystickRun();
        squad->ResetCenter();
        squad->Free();
        squad->Lost.Subscribe(this, [this] { Manager->GameOver(); });
    }
}

void BossFightState::Tick() {
    TickSquad(_heroes);
    // Checked after the squad's tick. The request runs this state's Exit before it returns, so
    // nothing that relies on the fight should follow it.
    if (_boss && _boss->StateMachine && _boss->StateMachine->IsDead()) Manager->PreVictory();
}

void BossFightState::FixedTick() {
    FixedTickSquad(_heroes);
}

void BossFightState::Exit(GameState* to) {
    if (_bonuses) _bonuses->Deactivate();
    if (HeroesSquad* squad = _heroes ? _heroes->Squad() : nullptr) squad->Lost.Unsubscribe(this);
    _ui.DestroyItem<GamePanel>();
    _ui.DestroyItem<BossFightPanel>();
    // The closing shot belongs to a win only; on any other way out the camera keeps its present
    // mode.
    if (!dynamic_cast<PreVictoryState*>(to) || !_camera) return;
    _camera->SwitchTo(BattleCameraType::BossWin);
    // A separate object marks where the boss's chest is at this moment, so the camera's target
    // does not depend on the boss staying in the scene.
    Object& focus = Object::Create("BossWinFocus");
    focus.SetPosition(_boss ? _boss->ChestPoint().Position() : Vec3(0));
    _winFocus = &focus;
    _camera->SetCurrentFollowTarget(&focus);
    _camera->SetCurrentAimTarget(&focus);
}

void BossZoneActivator::OnStart() {
    After(this, ListenDelay, [this] {
        // The tiles are looked up when the delay ends, not at the start, so the road has to be in
        // place only by then.
        Object* tiles = TilesOf(_roadGenerator);
        auto* trigger = tiles ? tiles->GetInChildren<BossZoneTrigger>(Inactive::Include) : nullptr;
        if (trigger) trigger->Entered.Subscribe(this, [this] { Activate(); });
    });
}

void BossZoneActivator::Activate() {
    // The squad can be lost while it walks in. Without this check a trigger entered afterwards
    // would replace the game over with the fight.
    if (!_gameStatesManager || dynamic_cast<GameOverState*>(_gameStatesManager->CurrentState())) return;
    const DialoguePhrasesSequence* dialogue =
        _levelsProgression ? CurrentBattleLevel(*_levelsProgression).ArenaBossLevelInfo.Dialogue : nullptr;
    if (dialogue && _dialoguePanel && _dialoguePanel->Template)
        PlayDialogue(*dialogue);
    else
        StartFight();
}

Task<> BossZoneActivator::PlayDialogue(const DialoguePhrasesSequence& dialogue) {
    DialogueActivator& made = Instantiate(_dialoguePanel->Template);
    Ref<DialogueActivator> activator = &made;
    made.SetDialogue(dialogue);
    made.Activate();
    // The fight waits, frozen, for the last phrase.
    Time::SetScale(0);
    // The captured reference also ends the wait if the activator is destroyed early; otherwise
    // time would stay stopped.
    co_await Until([activator] { return !activator || activator->IsFinished(); });
    // Time runs again before the fight is entered, so that its setup does not begin frozen.
    Time::SetScale(1);
    if (activator) Destroy(activator->Owner());
    StartFight();
}

void BossZoneActivator::StartFight() {
    if (_gameStatesManager) _gameStatesManager->StartBossFight();
}

} // namespace greenhold::battle
