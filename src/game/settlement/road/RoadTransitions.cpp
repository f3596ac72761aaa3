/*
 * Plays the scenes of the road of levels as coroutines: settling in place, walking on after a
 * victory, and picking up a hero, a part or a capsule. Each scene first clears or builds the
 * screen, then reads the Current, Target and Enemy steps that CreateStepsInfo leaves in
 * StepsInfos, so a pick has to raise the level before it calls that again. MoveToTarget and BlowUp
 * do the walking and the blasts for them. Where a new section is about to rise, its figures and
 * the enemy's zone wait until TryAnimateNewRoads has finished. PickHero and PickPart keep the
 * game's clock stopped, which is why the waits on their way are in real time.
 */
#include "engine/animation/Animator.h"
#include "engine/async/Waits.h"
#include "engine/base/Time.h"
#include "game/campaign/progression/BattleLevelsProgression.h"
#include "game/presentation/widgets/MapWidgets.h"
#include "game/settlement/road/IRoadSpecials.h"
#include "game/settlement/road/LevelsRoad.h"

namespace greenhold::settlement {
namespace {

constexpr float TurnSeconds = 0.5f;

// A pick stops the game's clock; however it ends, even with the scene, the clock runs again as fast as before.
struct PausedGame {
    // Reads the scale before zeroing it, so a pause inside another pause saves 0 and restores 0,
    // and the outer one brings the real speed back.
    PausedGame() : _scale(Time::Scale()) { Time::SetScale(0); }
    ~PausedGame() { Time::SetScale(_scale); }
    // A copy would restore the saved scale a second time, at a moment of its own.
    PausedGame(const PausedGame&) = delete;
    PausedGame& operator=(const PausedGame&) = delete;

private:
    float _scale;
};

// A figure already standing at the target gets a zero direction, which gives no rotation to look
// along, so it keeps the one it has.
void Face(Object& figure, Vec3 target) {
    const Vec3 direction = FlatDirection(target - figure.Position());
    if (glm::length(direction) > 0) figure.SetRotation(LookRotation(direction));
}

// `lookAt` is a point on the map and not a direction; callers with only a direction add it to the
// hero's position first.
void PlaceHero(MapLevelsRoad& road, const LevelsMapRoadTile& at, Vec3 lookAt) {
    road.ItemsFactory().CreateHero(*at.Transform, lookAt, road.ItemsPlacer().Container());
}

} // namespace

// Dies where it stood: the animator's "Die", and a second later it shrinks away with a blast.
Task<> MapLevelsRoad::Kill(Ref<Object> figure, Vec3 at) {
    // The caller may leave this running without awaiting it. The figure can be destroyed during
    // the second of waiting, and BlowUp checks it again for that reason.
    if (!figure) co_return;
    if (Animator* animator = figure->GetInChildren<Animator>()) animator->SetTrigger("Die");
    co_await RealDelay(1);
    BlowUp(figure, at, true);
}

// The explosion starts together with the shrinking, not after it. `unscaled` lets the shrinking
// run while the game's clock is stopped; without it the figure keeps its size until the clock runs
// again.
void MapLevelsRoad::BlowUp(Ref<Object> figure, Vec3 at, bool unscaled) {
    if (!figure) return;
    // The callback holds a reference that is checked once more, since something else may destroy
    // the figure during the 0.75 seconds.
    Tween::Scale(this, figure, 0.f, 0.75f).Unscaled(unscaled).OnComplete([figure] {
        if (figure) greenhold::Destroy(*figure);
    });
    EffectsFactory().CreateEnemyExplosion(at);
}

// The picked figure blows up, and the hero walks onto its step and turns to the next one, where an enemy and its
// zone wait unless a new section is still to rise there.
Task<> MapLevelsRoad::WalkOntoPick(LevelsMapRoadTile picked, bool opens) {
    // On the last step there is no next one, so the picked step stands in for it: with 10 steps
    // and index 9 picked, min(10, 9) gives 9. The hero then ends on the very point it should turn
    // to, and MoveToTarget leaves out the turn.
    const int nextIndex = std::min(picked.Index + 1, StepsCount() - 1);
    const LevelsMapRoadTile next{nextIndex, &Step(nextIndex)};
    co_await RealDelay(0.25f);
    BlowUp(_itemsPlacer->FigureOn(picked.Index), picked.Transform->Position(), true);
    if (!opens) _itemsPlacer->TryPlaceEnemy(next.Index);
    co_await RealDelay(0.5f);
    // Both zones go before the walk, because MoveToTarget puts a fresh player zone on the picked
    // step when it ends.
    _effectsFactory->DestroyPlayerZone();
    _effectsFactory->DestroyEnemyZone();
    co_await MoveToTarget(picked, next.Transform->Position(), true);
    if (!opens) _effectsFactory->CreateEnemyZoneEffect(next);
    // MoveToTarget does not wait for its closing turn, so this pause covers it: the turn takes 0.5
    // seconds and the wait 0.625.
    co_await RealDelay(0.625f);
}

// The hero's walk onto the target, turning at the end towards `next`. The zone of the target shows meanwhile.
Task<> MapLevelsRoad::MoveToTarget(LevelsMapRoadTile target, Vec3 next, bool unscaled) {
    MapLevelsRoad& road = *this;
    auto& items = road.ItemsFactory();
    Ref<MapHero> hero = items.Hero;
    // Without a hero or a place to go the walk ends at once, and a caller awaiting it simply goes
    // on.
    if (!hero || !target.Transform) co_return;
    Face(hero->Owner(), target.Transform->Position());
    Ref<Object> zone = road.EffectsFactory().CreateTargetZoneEffect(target);
    road.SaveMovedAt(road.LevelIndex());
    hero->StartRunAnimation();
    // Every walk lasts WalkSeconds however far the target is, and VictoryArrival counts on that
    // length for its own delay. Linear easing keeps the speed even, to match the running
    // animation.
    co_await Tween::Move(this, &hero->Owner(), target.Transform->Position(), MapLevelsRoad::WalkSeconds)
        .Ease(Ease::Linear)
        .Unscaled(unscaled);
    // The hero may have been destroyed during the walk, so it is checked again before it is
    // touched.
    if (!hero) co_return;
    hero->StopRunAnimation();
    // The turn is started but not awaited: the task completes while the hero is still turning, for
    // up to TurnSeconds.
    const Vec3 direction = FlatDirection(next - hero->Owner().Position());
    if (glm::length(direction) > 0)
        Tween::Rotate(this, &hero->Owner(), LookRotation(direction), TurnSeconds).Unscaled(unscaled);
    road.EffectsFactory().CreatePlayerZoneEffect(target);
    if (zone) greenhold::Destroy(*zone);
}

// Builds the map at rest, with nobody walking. CreateStepsInfo has to come before the steps are
// used, as everything below is placed by them.
Task<> MapLevelsRoad::DefaultArrival() {
    MapLevelsRoad& road = *this;
    road.TryMoveCamera();
    road.CreateStepsInfo(false);
    road.SetSwordsClickHandler();
    road.TrySetupShelter();
    RoadSteps& steps = road.StepsInfos;
    auto& items = road.ItemsFactory();
    if (road.StepsOver()) {
        const int n = road.StepsCount();
        items.CreateLevelsStarter(*steps.Current->Transform);
        // With no enemy left to face, the hero looks along the last stretch of road: with 10 steps
        // that is from step 8 to step 9. A road of a single step has no stretch, so a fixed
        // forward direction serves.
        const Vec3 along = n > 1 ? road.Step(n - 1).Position() - road.Step(n - 2).Position() : Axis::Forward;
        PlaceHero(road, *steps.Current, steps.Current->Transform->Position() + FlatDirection(along));
        road.UI().CreateSwords(*steps.Current->Transform, Vec3(0));
    } else {
        items.CreateLevelsStarter(*steps.Enemy->Transform);
        // There may be no current step yet; then neither the hero nor its zone is placed.
        if (steps.Current) PlaceHero(road, *steps.Current, steps.Enemy->Transform->Position());
        road.EffectsFactory().CreateEnemyZoneEffect(*steps.Enemy);
        road.CreateEnemyMarker();
    }
    if (steps.Current) road.EffectsFactory().CreatePlayerZoneEffect(*steps.Current);
    road.ItemsPlacer().Place(road.GetRoadIndex(), false);
    co_return;
}

// The hero starts on the Current step facing the Target, sees the enemy there die, walks onto the
// Target and turns to the next Enemy.
Task<> MapLevelsRoad::VictoryArrival() {
    MapLevelsRoad& road = *this;
    // CanAnimateRoad fills `section` through the reference, and it is used below whether or not
    // the road opens.
    int section = 0;
    const bool opens = road.CanAnimateRoad(section);
    road.TryMoveCamera();
    road.CreateStepsInfo(false);
    road.SetSwordsClickHandler();
    road.TrySetupShelter();
    // A copy, so the walk keeps its own steps through all the waits even if StepsInfos is filled
    // anew meanwhile.
    const RoadSteps steps = road.StepsInfos;
    auto& items = road.ItemsFactory();
    auto& effects = road.EffectsFactory();
    const int c = road.LevelIndex();
    PlaceHero(road, *steps.Current, steps.Target->Transform->Position());
    effects.CreateVictoryEffect(*steps.Target->Transform);
    effects.CreatePlayerZoneEffect(*steps.Current);
    // The beaten enemy is made again just to die on the Target step; its index is one behind the
    // level's, so level index 5 asks for enemy 4.
    items.MapEnemyToDie = road.ItemsPlacer().CreateEnemy(c - 1);
    if (!opens) {
        road.ItemsPlacer().Place(section, false);
        effects.CreateEnemyZoneEffect(*steps.Enemy);
    }
    co_await Delay(0.25f);
    if (items.MapEnemyToDie) {
        // Not awaited, so the scenes overlap: at normal speed the blast comes 1 second after this
        // line, while the hero sets off after 0.75.
        Kill(items.MapEnemyToDie, steps.Target->Transform->Position());
        co_await Delay(0.75f);
    }
    effects.DestroyPlayerZone();
    // Held as a task and not awaited here, so that a new section can rise while the hero is still
    // walking.
    Task<> walk = MoveToTarget(*steps.Target, steps.Enemy->Transform->Position(), false);
    if (!opens) co_await Delay(MapLevelsRoad::WalkSeconds);
    if (opens) {
        co_await road.TryAnimateNewRoads(section);
        road.ItemsPlacer().Place(section, true);
        co_await Delay(0.33f);
        effects.CreateEnemyZoneEffect(*steps.Enemy);
    }
    // The rising road and the walk may end in either order; the starter and the marker appear only
    // when both are done.
    co_await walk.Completes();
    items.CreateLevelsStarter(*steps.Enemy->Transform);
    road.CreateEnemyMarker();
}

Task<> MapLevelsRoad::PickHero() {
    // Taken before SetLevel below, so the meeting is given the number that belongs to the step
    // being picked.
    const int level = LevelIndex() + 1;
    _ui->HideMainPanel();
    // Lives until the coroutine ends and so spans every wait below. A delay or tween in game time
    // would not advance here, hence RealDelay and the unscaled walk.
    const PausedGame paused;
    _ui->DestroySwords();
    _ui->DestroyHand();
    _itemsFactory->DestroyLevelsStarter();
    MoveCameraToCurrentLevel();
    co_await _specials->MeetHero(level);
    _ui->ShowMainPanel();

    _effectsFactory->DestroyPlayerZone();
    _effectsFactory->DestroyEnemyZone();
    // Raised only after the meeting. The steps are then built anew, which makes the picked step
    // the Target that the hero walks onto.
    _progression->SetLevel(LevelIndex() + 1);
    CreateStepsInfo(true);
    const RoadSteps steps = StepsInfos;
    if (steps.Current) _effectsFactory->CreatePlayerZoneEffect(*steps.Current);
    _itemsFactory->MapEnemyToDie = _itemsPlacer->FigureOn(steps.Target->Index);
    int section = 0;
    const bool opens = CanAnimateRoad(section);
    if (!opens && steps.Enemy) {
        _effectsFactory->CreateEnemyZoneEffect(*steps.Enemy);
        CreateEnemyMarker();
    }
    co_await RealDelay(0.25f);
    if (Ref<Object> figure = _itemsFactory->MapEnemyToDie) {
        // In game time: it goes once the game runs again.
        BlowUp(figure, steps.Target->Transform->Position(), false);
        if (steps.Enemy) _itemsPlacer->TryPlaceEnemy(steps.Enemy->Index);
        co_await RealDelay(0.25f);
    }
    _effectsFactory->DestroyPlayerZone();
    // After the last step there is no enemy to turn to; the Target's own position then leaves the
    // hero facing the way it walked.
    const Vec3 next = steps.Enemy ? steps.Enemy->Transform->Position() : steps.Target->Transform->Position();
    Task<> walk = MoveToTarget(*steps.Target, next, true);
    if (opens) {
        co_await TryAnimateNewRoads(section);
        _itemsPlacer->Place(section, true);
        co_await RealDelay(0.33f);
        if (steps.Enemy) _effectsFactory->CreateEnemyZoneEffect(*steps.Enemy);
        CreateEnemyMarker();
    } else {
        _itemsPlacer->TryPlaceSpecial(true);
    }
    co_await walk.Completes();
    if (steps.Enemy) _itemsFactory->CreateLevelsStarter(*steps.Enemy->Transform);
}

// Unlike PickHero, the hero walks onto the step first and the part is shown afterwards, with the
// level raised last.
Task<> MapLevelsRoad::PickPart() {
    const int level = LevelIndex() + 1;
    const PausedGame paused;
    _ui->HideMainPanel();
    _ui->DestroySwords();
    _itemsFactory->DestroyLevelsStarter();
    _ui->DestroyHand();
    const LevelsMapRoadTile part = *StepsInfos.Enemy;
    _itemsPlacer->RemoveIndicator(part.Index + 1);
    MoveCameraToCurrentLevel();
    int section = 0;
    // The level is not raised yet, so the question is put for the level that the pick will lead
    // to.
    bool opens = CanAnimateRoad(LevelIndex() + 1, section);
    co_await WalkOntoPick(part, opens);

    co_await _specials->PickPart(level);
    _ui->ShowMainPanel();

    _effectsFactory->DestroyPlayerZone();
    _effectsFactory->DestroyEnemyZone();
    _progression->SetLevel(LevelIndex() + 1);
    CreateStepsInfo(true);
    PlayerMoved = true;
    // MoveToTarget recorded the walk under the level index from before the pick; this records it
    // under the one after SetLevel.
    SaveMovedAt(LevelIndex());
    opens = CanAnimateRoad(section);
    if (opens) {
        co_await TryAnimateNewRoads(section);
        _itemsPlacer->Place(section, true);
        co_await RealDelay(0.33f);
    }
    if (StepsInfos.Enemy) {
        _effectsFactory->CreateEnemyZoneEffect(*StepsInfos.Enemy);
        CreateEnemyMarker();
        _itemsFactory->CreateLevelsStarter(*StepsInfos.Enemy->Transform);
    }
    if (StepsInfos.Current) _effectsFactory->CreatePlayerZoneEffect(*StepsInfos.Current);
}

// The level is raised before the wait and the walk, so CanAnimateRoad needs no level passed to it.
// The game's clock keeps running throughout.
Task<> MapLevelsRoad::PickCapsule() {
    _ui->HideMainPanel();
    _itemsFactory->DestroyLevelsStarter();
    _ui->DestroySwords();
    _ui->DestroyHand();
    // Taken while StepsInfos still describes the old level; the steps are built anew only after
    // the walk.
    const LevelsMapRoadTile capsule = *StepsInfos.Enemy;
    _progression->SetLevel(LevelIndex() + 1);
    co_await Delay(4.5f);

    int section = 0;
    const bool opens = CanAnimateRoad(section);
    co_await WalkOntoPick(capsule, opens);

    _effectsFactory->DestroyPlayerZone();
    _effectsFactory->DestroyEnemyZone();
    CreateStepsInfo(true);
    if (StepsInfos.Enemy) _itemsFactory->CreateLevelsStarter(*StepsInfos.Enemy->Transform);
    if (opens) {
        co_await TryAnimateNewRoads(section);
        _itemsPlacer->Place(section, true);
        co_await RealDelay(0.33f);
    }
    if (StepsInfos.Enemy) {
        _effectsFactory->CreateEnemyZoneEffect(*StepsInfos.Enemy);
        CreateEnemyMarker();
    }
    if (StepsInfos.Current) _effectsFactory->CreatePlayerZoneEffect(*StepsInfos.Current);
    _ui->ShowMainPanel();
}

} // namespace greenhold::settlement
