/*
 * Turns enemy data into live enemies and sees them through to their return to the pool. Create
 * takes a pooled enemy, gives it movement, attack, health, a health bar and states, then lists it
 * and announces it. The shared enemy events lead back here: damage spawns an effect, and a death
 * takes the enemy off the list, raises OnEnemyDie and starts the delayed hiding. EnemiesCounter
 * lives on that same event, while the appearance components at the end only switch child objects
 * on and off.
 */
#include "game/battle/levels/EnemiesFactory.h"

#include <limits>

#include "engine/async/Waits.h"
#include "engine/base/Random.h"
#include "engine/tween/Tween.h"
#include "game/battle/BattleEvents.h"
#include "game/battle/combat/HealthBars.h"
#include "game/battle/enemies/BossStates.h"
#include "game/battle/enemies/Enemy.h"
#include "game/battle/enemies/EnemyAnimators.h"
#include "game/battle/enemies/EnemyStates.h"
#include "game/battle/levels/CameraController.h"
#include "game/battle/road/AssetsCollection.h"
#include "game/battle/road/BattleLevelInfo.h"
#include "game/battle/road/BridgeRoadGenerator.h"
#include "game/battle/road/FieldInfo.h"
#include "game/battle/squad/HeroesFactory.h"
#include "game/battle/squad/HeroesSquad.h"
#include "game/battle/ui/EnemiesCounterView.h"
#include "game/campaign/progression/BattleLevelsProgression.h"
#include "game/core/cheats/DeveloperMode.h"

namespace greenhold::battle {

REGISTER(EnemyAppearance);
REGISTER(UnitAppearanceRandomizer);
REGISTER(BossPoints);

// The distance is the field's plus 1.5, read once here, so a later change of the field does not
// reach enemy speeds. The half turn makes enemies face back along the road.
EnemiesFactory::EnemiesFactory(ObjectPool& pool, HealthTracker& healthTracker, FieldInfo& fieldInfo,
                               HeroesFactory& heroesFactory, AssetsCollection& assetsCollection,
                               BridgeRoadGenerator& roadGenerator, BattleLevelsProgression& levelsProgression,
                               EnemyEvents& enemyEvents, CameraShake* cameraShake,
                               const SquadRunDirectionState& runDirection)
    : _pool(pool),
      _healthTracker(healthTracker),
      _distanceToPlayer(fieldInfo.Distance() + 1.5f),
      _defaultRotation(AngleAxis(180, Axis::Up)),
      _container(Object::Create("Enemies")),
      _heroesFactory(heroesFactory),
      _assetsCollection(assetsCollection),
      _roadGenerator(roadGenerator),
      _levelsProgression(levelsProgression),
      _enemyEvents(enemyEvents),
      _cameraShake(cameraShake),
      _statesFactory(std::make_unique<EnemiesStatesFactory>(&roadGenerator, cameraShake)),
      _runDirection(runDirection) {}

EnemiesFactory::~EnemiesFactory() = default;

// Deaths and hits arrive through the shared events, not from the single enemy, so nothing needs
// subscribing when one is made.
void EnemiesFactory::Initialize() {
    _enemyEvents.Died.Subscribe(this, &EnemiesFactory::HandleDeath);
    _enemyEvents.Damaged.Subscribe(this, &EnemiesFactory::SpawnDamageEffect);
}

// Builds a new list on each call, leaving out handles that have gone empty. Callers may therefore
// create or lose enemies while they walk it.
std::vector<Enemy*> EnemiesFactory::Enemies() const {
    std::vector<Enemy*> living;
    for (const auto& each : _enemies)
        if (each) living.push_back(each.Get());
    return living;
}

// Null when the current level is of another type; callers then fall back to their defaults.
const BattleLevelInfo* EnemiesFactory::Level() const {
    return dynamic_cast<const BattleLevelInfo*>(&_levelsProgression.CurrentLevel());
}

HeroesSquad* EnemiesFactory::Squad() const {
    return _heroesFactory.Squad();
}

// The part that both ways of making an enemy share. Road, squad and push delay are set on every
// take, since a pooled enemy may come with those of its last use.
Enemy& EnemiesFactory::Take(const EnemyData& data, Vec3 position) {
    auto& enemy = _pool.PopOrCreate(data.Template, position, _defaultRotation, _container.Get());
    enemy.SetRoad(&_roadGenerator.Owner());
    enemy.SetSquad(Squad());
    enemy.PushTimer.SetDelay(data.PushDelay);
    return enemy;
}

Enemy& EnemiesFactory::Create(const EnemyData& data, Vec3 position, float healthMultiplier) {
    Enemy& enemy = Take(data, position);
    if (data.IsBoss()) Boss = enemy;
    SetupMovement(enemy, data);
    enemy.Attack.Setup(enemy, data.Settings->Attack);
    enemy.SetIsAngrySingle(data.IsAngrySingle);
    // The multiplier counts for a boss that keeps this value: one met before the intro is
    // finished, or on an explosion level. Otherwise the health from the level's battle power
    // replaces it below.
    enemy.Health->SetValue(data.Settings->Base.Health * healthMultiplier);

    const float attack = GetAttackValue(data);
    const float aoeDamage = attack * data.Settings->Attack.AoeDamage;
    const BattleLevelInfo* level = Level();
    const bool isExplosion = level && level->VictoryCondition.Condition == VictoryCondition::Explosion;
    if (data.IsBoss()) {
        // Until the intro is finished a boss keeps its settings' health and gets no damage from
        // the level. After it, an explosion level still leaves the health alone but sets the
        // damage.
        if (_levelsProgression.IntroFinished()) {
            if (!isExplosion) enemy.Health->SetValue(GetHeathValue(data));
            enemy.Attack.SetDamage(attack, aoeDamage);
        }
        enemy.ToggleLod();
        _healthTracker.CreateBossHealthBar(*enemy.Health);
    } else {
        enemy.Health->SetValue(GetHeathValue(data));
        enemy.Attack.SetDamage(attack, aoeDamage);
        _healthTracker.Add(*enemy.Health);
    }

    // The states come after the stats, and the announcement comes last, so that a listener to
    // Created finds the enemy complete and already in Enemies.
    SetupStates(enemy, data);
    _enemies.emplace_back(enemy);
    Created.Raise(enemy.Grade);
    return enemy;
}

void EnemiesFactory::SetupMovement(Enemy& enemy, const EnemyData& data) const {
    const BattleLevelInfo* level = Level();
    // A speed fixed by the level wins over everything, including the squad's own speed.
    if (const auto fixed = level ? level->TryGetSpeedOverride(LevelItemType::Enemy) : std::nullopt) {
        enemy.Movement->Setup(*fixed);
        return;
    }
    // The speed that covers the distance in the set duration, corrected for the squad's run. With
    // a distance of 30, a duration of 3 and a squad speed of 4, it is 10 in place, 6 when the
    // squad runs forward and 14 when it runs backward. No level counts as forward.
    float speed = _distanceToPlayer / data.Settings->Base.MoveDuration;
    const auto direction = level ? level->RunDirection : SquadRunDirection::Forward;
    if (direction == SquadRunDirection::Forward)
        speed -= _runDirection.MoveSpeed();
    else if (direction == SquadRunDirection::Backward)
        speed += _runDirection.MoveSpeed();
    enemy.Movement->Setup(speed);
}

void EnemiesFactory::SetupStates(Enemy& enemy, const EnemyData& data) {
    if (!data.IsBoss()) {
        enemy.SetStates(EnemyStateMachine::CreateStates(enemy), TypeId::Of<RunningToTargetEnemyState>());
        return;
    }
    const BattleLevelInfo* level = Level();
    // The explosion states need a squad to work on; without one the boss gets the default
    // sequence.
    if (level && level->VictoryCondition.Condition == VictoryCondition::Explosion && Squad())
        enemy.SetStates(_statesFactory->CreateBossStates(enemy, *Squad()));
    else
        enemy.SetStates(DefaultBossStates::CreateStatesSequence(enemy, _cameraShake));
    SetupBossCallbacks(enemy);
    if (auto* eye = enemy.Owner().GetInChildren<BossEye>(Inactive::Include); eye && Squad())
        eye->SetTarget(Squad()->UnitsContainer());
}

void EnemiesFactory::SetupBossCallbacks(Enemy& boss) {
    auto* points = boss.Owner().GetInChildren<BossPoints>(Inactive::Include);
    if (!points || !boss.Animator) return;
    // The callbacks stay with the animator, so they hold a reference that they can test before
    // each use.
    const Ref<BossPoints> hands(points);
    // Dust lies on the ground: the hand gives only x and z, and the height is 0. An effect that is
    // not set is skipped.
    const auto dustAt = [this](const auto& effect, Vec3 at) {
        if (effect) _pool.PopOrCreate(effect, Vec3(at.x, 0, at.z), NoRotation);
    };
    boss.Animator->AddAttackCallback([this, hands, dustAt] {
        if (!hands) return;
        dustAt(_assetsCollection.BossDamageEffect, hands->RightHandPosition());
        dustAt(_assetsCollection.BossDamageEffect, hands->LeftHandPosition());
    });
    boss.Animator->AddStepsCallbacks(
        [this, hands, dustAt] {
            if (hands) dustAt(_assetsCollection.BossMoveStepEffect, hands->LeftHandPosition());
        },
        [this, hands, dustAt] {
            if (hands) dustAt(_assetsCollection.BossMoveStepEffect, hands->RightHandPosition());
        });
}

// Differs from Create in that the enemy is neither listed nor announced, so Enemies and Closest
// leave it out. Its speed is one of two constants, chosen by the run direction, and its stats come
// straight from the level's battle power.
Enemy& EnemiesFactory::CreateBossFightEnemy(const EnemyData& data, Vec3 position) {
    Enemy& enemy = Take(data, position);
    const auto* level = Level();
    const bool backward = level && level->RunDirection == SquadRunDirection::Backward;
    enemy.Movement->Setup(backward ? BossFightBackwardSpeed : BossFightSpeed);
    enemy.Attack.Setup(enemy, data.Settings->Attack);
    const float attack = GetAttackValue(data);
    enemy.Attack.SetDamage(attack, attack * data.Settings->Attack.AoeDamage);
    enemy.Health->SetValue(GetHeathValue(data));
    _healthTracker.Add(*enemy.Health);
    SetupEnemyFightStates(enemy);
    return enemy;
}

void EnemiesFactory::SetupEnemyFightStates(Enemy& enemy) {
    StateMachine::States states;
    AddState<RunningToAttackEnemyState>(states, enemy);
    AddState<IdleEnemyState>(states, enemy);
    AddState<IdleAttackEnemyState>(states, enemy);
    AddState<AttackEnemyState>(states, enemy);
    AddState<DeathEnemyState, DeathBossState>(states, enemy);
    enemy.SetStates(std::move(states), TypeId::Of<RunningToAttackEnemyState>());
}

// Damage is scaled by attacks per second, so a slower attacker hits weaker: a multiplier of 0.5, a
// battle power of 200 and a delay of 2 give 50.
float EnemiesFactory::GetAttackValue(const EnemyData& data) const {
    return data.AttackMultiplier * static_cast<float>(_levelsProgression.GetCurrentLevelBattlePower()) *
           (1 / data.Settings->Attack.AttackDelay);
}

// Both multipliers apply to the battle power: 2 and 1.5 at a power of 100 give 300.
float EnemiesFactory::GetHeathValue(const EnemyData& data) const {
    return data.HealthFirstMultiplier * static_cast<float>(_levelsProgression.GetCurrentLevelBattlePower()) *
           data.HealthSecondMultiplier;
}

float EnemiesFactory::Closest() const {
    float closest = std::numeric_limits<float>::max();
    for (const Enemy* enemy : Enemies())
        if (enemy->IsAlive()) closest = std::min(closest, enemy->Position().z);
    return closest;
}

void EnemiesFactory::SpawnDamageEffect(const DamagedInfo& info) {
    if (_assetsCollection.EnemyTakeDamageEffect && info.HitTransform)
        _pool.PopOrCreate(_assetsCollection.EnemyTakeDamageEffect, info.HitTransform->Position(), NoRotation);
}

void EnemiesFactory::Forget(Enemy& enemy) {
    // Sweeps out empty handles on the way, which keeps the list from growing with them.
    std::erase_if(_enemies, [&](const Pooled<Enemy>& each) { return !each || each.Get() == &enemy; });
}

void EnemiesFactory::HandleDeath(Enemy& enemy) {
    if (_assetsCollection.EnemyDeathEffect)
        _pool.PopOrCreate(_assetsCollection.EnemyDeathEffect, enemy.Position(), NoRotation);
    // Off the list before OnEnemyDie goes out, so that listeners no longer see the dead one and
    // may make a new enemy at once.
    Forget(enemy);
    // The body now belongs to the road and moves with it; keeping the world pose stops it from
    // jumping at the change of parent.
    enemy.Owner().SetParent(&_roadGenerator.Owner(), Keep::WorldPose);
    OnEnemyDie.Raise();
    HideDead(Ref<Enemy>(enemy)).Within(&enemy);
}

// The body lies for 1.5 seconds, then loses its health tracking and sinks for 0.65 more. The push
// comes last, because from then on the pool may hand the same enemy out again.
Task<> EnemiesFactory::HideDead(Ref<Enemy> enemy) {
    co_await RealDelay(HideDelay);
    _healthTracker.Remove(*enemy->Health);
    co_await Tween::LocalMoveY(&*enemy, Ref<Object>(enemy->Owner()), -1, 0.65f);
    enemy->Push();
}

// Listens from construction on, so enemies that die earlier are not counted. The factory is held
// by reference and must outlive the counter.
EnemiesCounter::EnemiesCounter(EnemiesCounterView* view, int totalCount, EnemiesFactory& factory)
    : _view(view), _totalCount(totalCount), _currentCount(totalCount), _enemiesFactory(factory) {
    if (_view) _view->SetMaxCount(totalCount);
    _enemiesFactory.OnEnemyDie.Subscribe(this, &EnemiesCounter::Decrement);
}

// The view gets the new count before Finished is raised, so it already shows the last death when
// listeners act.
void EnemiesCounter::Decrement() {
    --_currentCount;
    if (_view) _view->SetTargetCount(_currentCount);
    if (_currentCount <= 0) Finished.Raise();
}

void EnemiesCounter::Tick() {
    // Only the count drops; no enemy dies, and the factory's list stays as it is.
    if (IsCheats::WasAidKeyPressed(Key::Down)) Decrement();
}

// Deaths no longer count after this, but Decrement and Tick still work when called.
void EnemiesCounter::Clear() {
    _enemiesFactory.OnEnemyDie.Unsubscribe(this);
}

void EnemyAppearance::PickChildren() {
    const auto fill = [](const Ref<Object>& container, std::vector<Ref<Object>>& items) {
        // Emptied first, so that picking again does not double the items; a group without a
        // container ends up empty.
        items.clear();
        if (container)
            for (Object* child : container->Children()) items.emplace_back(*child);
    };
    fill(_bodies, _bodyItems);
    fill(_heads, _headItems);
    fill(_topClothes, _topClothItems);
    fill(_botClothes, _botClothItems);
    fill(_shoes, _shoesItems);
}

void EnemyAppearance::Refresh() {
    for (auto* items : {&_bodyItems, &_headItems, &_topClothItems, &_botClothItems, &_shoesItems}) {
        // An empty group has nothing to draw from. The others are drawn independently, so looks
        // mix freely between groups.
        if (items->empty()) continue;
        const int shown = Random::Range(0, static_cast<int>(items->size()));
        for (int i = 0; i < std::ssize(*items); ++i)
            if ((*items)[i]) (*items)[i]->SetActive(i == shown);
    }
}

void EnemyAppearance::Setup(const AppearancesIndices& indices) {
    const auto show = [](std::vector<Ref<Object>>& items, int index) {
        for (int i = 0; i < std::ssize(items); ++i)
            if (items[i]) items[i]->SetActive(i == index);
    };
    show(_bodyItems, indices.Body);
    show(_headItems, indices.Head);
    show(_topClothItems, indices.TopClothes);
    show(_botClothItems, indices.BotClothes);
    show(_shoesItems, indices.Shoes);
}

void UnitAppearanceRandomizer::OnEnable() {
    // Works only with exactly two looks, both set; otherwise their visibility stays as it was.
    if (_appearances.size() != 2 || !_appearances[0] || !_appearances[1]) return;
    const bool first = Random::Value() > 0.4f;
    _appearances[0]->SetActive(first);
    _appearances[1]->SetActive(!first);
}

} // namespace greenhold::battle
