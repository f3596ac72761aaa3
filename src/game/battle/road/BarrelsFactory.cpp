/*
 * Makes the barrels of the current level and decides what each gives when it breaks. For a reward
 * barrel, Create copies the level's record, has the rewards factory turn it into an action, and
 * then has the presentations factory stand matching figures on top. The action is stored in the
 * barrel and runs later, from its Break. Upgrade rewards draw names from a pool that
 * FillUpgradeRewards prepares, so that call belongs after the squad exists and before the barrels
 * are created. Explosive barrels and rows skip the reward factories.
 */
#include "game/battle/road/BarrelsFactory.h"

#include <algorithm>

#include "engine/base/Random.h"
#include "engine/physics/Physics.h"
#include "game/battle/combat/Health.h"
#include "game/battle/combat/Weapons.h"
#include "game/battle/enemies/Enemy.h"
#include "game/battle/road/AssetsCollection.h"
#include "game/battle/road/Barrels.h"
#include "game/battle/road/BridgeRoadGenerator.h"
#include "game/battle/road/Explosions.h"
#include "game/battle/squad/HeroStatisticHandler.h"
#include "game/battle/squad/HeroesFactory.h"
#include "game/battle/squad/HeroesUpgrade.h"
#include "game/battle/squad/Movement.h"
#include "game/battle/squad/SquadHealing.h"
#include "game/campaign/progression/BattleLevelsProgression.h"
#include "game/presentation/effects/DamagedPainter.h"
#include "game/presentation/feedback/Feedbacks.h"

namespace greenhold::battle {

namespace {

// Multiplied by the level's battle power: a power of 1000 gives a barrel 350 health.
constexpr float RewardBarrelHealthShare = 0.7f * 0.5f;
constexpr float ExplosionBarrelHealth = 5;
constexpr float ExplosionBarrelSpeed = 11.72f;
constexpr float BlastRadius = 5;
constexpr float BlastDamage = 500;

// Direction 0 also stops the roll in Barrel's OnUpdate, so barrels of a Forward run do not turn.
int BarrelDirection(SquadRunDirection run) {
    return run == SquadRunDirection::Forward ? 0 : -1;
}

} // namespace

void ExplodeEnemies(Vec3 centre, float radius, float damage, bool spareBosses) {
    // The overlap counts colliders that reach into the sphere, so an enemy whose centre lies
    // beyond the radius can still be hit. The collider may sit on a child, hence the search
    // through its parents.
    for (Collider* collider : Physics::OverlapSphere(centre, radius, Layers::EnemyMask(), Triggers::Include)) {
        auto* enemy = collider->Owner().GetInParents<Enemy>();
        if (!enemy || (spareBosses && enemy->Grade == EnemyPowerType::Boss)) continue;
        enemy->TakeDamage({.Damage = damage, .HitPosition = enemy->Position(), .PushMultiplier = 1});
    }
}

// Rewards

void BarrelRewardsFactory::PlayDestroyed() const {
    if (_feedbacks) _feedbacks->Play(FeedbackType::DestroyBarrel);
}

// Takes the reward by reference because an upgrade writes the chosen hero's name into it, and the
// figure on the barrel reads that name afterwards. The returned actions hold copies of what they
// need, since the reward itself is gone when the barrel breaks. The weapon, hero and upgrade
// actions also hold this factory, which must therefore outlive the barrels.
std::function<void()> BarrelRewardsFactory::GetRewardAction(BarrelReward& reward) {
    switch (reward.RewardType) {
        case BarrelRewardType::Weapon:
            return [this, weapon = reward.Weapon] {
                PlayDestroyed();
                // The squad is asked for at the moment of breaking, so the weapon goes to the one
                // that exists then.
                if (auto* squad = _heroesFactory.Squad(); weapon && squad) squad->SetWeapon(*weapon);
            };
        case BarrelRewardType::Hero:
            return [this, hero = reward.Hero, count = reward.Count] {
                PlayDestroyed();
                // A reward without a hero or a prefab still plays the feedback but adds nobody.
                if (!hero || !hero->Prefab) return;
                const TemplateOf<Hero> unit(*hero->Prefab);
                for (int i = 0; i < count; ++i) _heroesFactory.Create(unit);
            };
        case BarrelRewardType::HeroUpgrade: {
            // Drawn when the barrel is made and not when it breaks, so that the barrel can show
            // whose upgrade it carries.
            reward.HeroName = GetRandomHeroUpgradeReward();
            Ref<Hero> hero = _heroesFactory.Squad() ? _heroesFactory.Squad()->GetHeroByName(reward.HeroName) : nullptr;
            return [this, hero, count = reward.UpgradesCount] {
                PlayDestroyed();
                // The hero may have gone between the making and the breaking of the barrel; the
                // upgrade is then lost and not passed to another.
                if (hero) hero->UpgradeProgression->Increment(count);
            };
        }
        case BarrelRewardType::Explosion:
        case BarrelRewardType::ExplosionRow: break;
    }
    // An empty action rather than a null one, so the result can be called without a test.
    return [] {};
}

void BarrelRewardsFactory::SetUpgradeNames(std::vector<HeroName> names, std::vector<HeroName> priority) {
    // Must come before the move below, which empties names. An empty list leaves the earlier
    // fallback name in place.
    if (!names.empty()) _randomHeroForEmpty = names.front();
    _upgradeRewards = std::move(names);
    _priorityUpgradeHeroes = std::move(priority);
}

HeroName BarrelRewardsFactory::GetRandomHeroUpgradeReward() {
    const auto* squad = _heroesFactory.Squad();
    // Priority names win in their listed order, as long as the hero is in the squad and not yet
    // upgraded. They are not taken out of either list, so barrels made in a row before any upgrade
    // can all get the same name.
    for (const HeroName name : _priorityUpgradeHeroes) {
        const Hero* hero = squad ? squad->GetHeroByName(name) : nullptr;
        if (hero && !hero->UpgradeProgression->IsUpgraded()) return name;
    }
    if (_upgradeRewards.empty()) return _randomHeroForEmpty;
    const int index = Random::Range(0, static_cast<int>(_upgradeRewards.size()));
    const HeroName name = _upgradeRewards[static_cast<std::size_t>(index)];
    // The last one stays, for any number of further barrels.
    if (_upgradeRewards.size() > 1) _upgradeRewards.erase(_upgradeRewards.begin() + index);
    return name;
}

// Figures

void BarrelRewardPresentationsFactory::Create(Barrel& barrel, const BarrelReward& reward) const {
    const Vec3 at = barrel.Transform().Position();
    // The top of a barrel that rests on height 0: radius 1.56 puts the figures at 3.12. The
    // barrel's own height is not added.
    const Vec3 top(at.x, 2 * barrel.Radius, at.z);
    std::vector<Ref<Object>> items;
    const auto stand = [&](const Template& figure, Vec3 position) -> Object& {
        // Parented to the barrel's root and not to the inner part that rolls, so figures travel
        // with the barrel without turning, and are destroyed with it.
        Object& item = Instantiate(figure, position, NoRotation, &barrel.Owner());
        items.emplace_back(&item);
        return item;
    };
    switch (reward.RewardType) {
        case BarrelRewardType::Weapon:
            if (reward.Weapon && reward.Weapon->Templates.BarrelPresentation)
                stand(*reward.Weapon->Templates.BarrelPresentation, top);
            break;
        case BarrelRewardType::Hero:
            if (reward.Hero && reward.Hero->Presentation) {
                const float step = barrel.Width * 0.5f;
                // Centres the row on the barrel. With width 2.72 the step is 1.36, so three
                // figures stand at -1.36, 0 and 1.36 from the middle, and a single one stands
                // right in it.
                const float first = top.x - step * static_cast<float>(reward.Count - 1) * 0.5f;
                for (int i = 0; i < reward.Count; ++i)
                    stand(*reward.Hero->Presentation, Vec3(first + step * static_cast<float>(i), top.y, top.z));
            }
            break;
        case BarrelRewardType::HeroUpgrade:
            if (reward.UpgradePresentation) {
                Object& item = stand(*reward.UpgradePresentation, top);
                // Inactive children are searched too, so an icon that starts hidden still gets its
                // picture.
                auto* icon = item.GetInChildren<IconPresentationItem>(Inactive::Include);
                if (icon && _heroesInfo) icon->SetIcon(HeadIcon(*_heroesInfo, reward.HeroName));
            }
            break;
        case BarrelRewardType::Explosion:
        case BarrelRewardType::ExplosionRow: break;
    }
    barrel.SetRewardItems(std::move(items));
}

// Factory

BarrelsFactory::BarrelsFactory(const AssetsCollection& assets, HeroesFactory& heroesFactory,
                               BattleLevelsProgression& levels, FieldInfo* /*field*/,
                               const HeroesInfoCollection* heroesInfo, HeroesUpgrade* heroesUpgrade,
                               Feedbacks* feedbacks, const SquadRunDirectionState& runDirection,
                               BridgeRoadGenerator* road)
    : _assets(assets),
      _heroesFactory(heroesFactory),
      _levels(levels),
      _rewardsFactory(heroesFactory, heroesUpgrade, feedbacks),
      _presentationsFactory(heroesInfo),
      _feedbacks(feedbacks),
      _runDirection(runDirection),
      _road(road) {}

void BarrelsFactory::Initialize() {
    _barrels.clear();
    _container = &Object::Create("BarrelsContainer");
}

// Makes the container on demand, so barrels have a parent even when none has been set up yet.
Object& BarrelsFactory::Container() {
    if (!_container) _container = &Object::Create("BarrelsContainer");
    return *_container;
}

// Levels of other kinds lack the battle settings read here, so asking for them stops with an error
// instead of giving defaults.
const BattleLevelInfo& BarrelsFactory::CurrentLevel() const {
    const auto* level = dynamic_cast<const BattleLevelInfo*>(&_levels.CurrentLevel());
    if (!level) throw Error("the current level is not a battle level");
    return *level;
}

// Fills the pool with one name per upgrade barrel, in groups of up to three for a hero. A count of
// 7 with heroes A, B and C could give B three times, A three times and C once. The last candidate
// is kept, so with a single hero all 7 names are his and the loop still ends.
void BarrelsFactory::FillUpgradeRewards() {
    const auto& level = CurrentLevel();
    std::vector<HeroName> candidates;
    if (_heroesFactory.Squad())
        for (const auto& hero : _heroesFactory.Squad()->Heroes())
            if (hero && hero->Name != HeroName::Default) candidates.push_back(hero->Name);

    std::vector<HeroName> pool;
    // With nobody to upgrade the pool stays empty, and the barrels fall back on the default name.
    for (int count = level.UpgradeHeroBarrelsCount; count > 0 && !candidates.empty();) {
        const int index = Random::Range(0, static_cast<int>(candidates.size()));
        const HeroName name = candidates[static_cast<std::size_t>(index)];
        if (candidates.size() > 1) candidates.erase(candidates.begin() + index);
        const int times = std::min(3, count);
        pool.insert(pool.end(), static_cast<std::size_t>(times), name);
        count -= times;
    }
    _rewardsFactory.SetUpgradeNames(std::move(pool), level.PriorityUpgradeHeroes);
}

Barrel& BarrelsFactory::Create(const BarrelItem& item, Vec3 position) {
    const float health = static_cast<float>(_levels.GetCurrentLevelBattlePower()) * RewardBarrelHealthShare;
    auto& barrel = Instantiate(_assets.Barrel, position, NoRotation, &Container());
    // The level's own record stays as it was loaded; the chosen hero goes into this barrel's copy.
    BarrelReward reward = item.Rewards.empty() ? BarrelReward{} : item.Rewards.front();
    // Has to precede both Setup and the figures: Setup stores this action, and the figures need
    // the hero's name that it writes into reward.
    auto action = _rewardsFactory.GetRewardAction(reward);
    Barrel::Modifiers modifiers;
    // One modifier for each entry in the item, bound to the squad of this moment. Without a squad
    // its Tick does nothing. Extra ones do no harm, as Tick leaves a broken barrel alone.
    for (std::size_t i = 0; i < item.Modifiers.size(); ++i)
        modifiers.push_back(std::make_unique<DestroyBehindHeroBarrelModifier>(_heroesFactory.Squad(), barrel));
    barrel.Setup(health, std::move(action), reward.RewardType, std::move(modifiers));
    SetMovement(barrel);
    _barrels.emplace_back(&barrel);
    _presentationsFactory.Create(barrel, reward);
    return barrel;
}

// A speed override of the level comes first, whatever the run. Otherwise barrels get speed 0 in
// the Forward and InPlace runs, and in the remaining case the run's own speed times the level's
// multiplier: 6 with a multiplier of 1.5 makes 9.
void BarrelsFactory::SetMovement(Barrel& barrel) const {
    const auto& level = CurrentLevel();
    auto& movement = barrel.Movement();
    const int direction = BarrelDirection(level.RunDirection);
    if (const auto speed = level.TryGetSpeedOverride(LevelItemType::Barrel))
        movement.SetSpeed(*speed).SetDirection(direction);
    else if (level.RunDirection == SquadRunDirection::Forward)
        movement.UpdateSpeed(0, 0);
    else if (level.RunDirection == SquadRunDirection::InPlace)
        movement.UpdateSpeed(0, -1);
    else {
        movement.UpdateSpeed(_runDirection.MoveSpeed(), -1);
        movement.MultiplySpeed(level.Multipliers.BarrelSpeed);
    }
    // Comes last because the roll is worked out from the final speed; a later change of speed
    // needs this call again.
    barrel.UpdateRotationSpeed(movement.MoveSpeed());
}

// Has its own fixed health and speed, independent of the level's power and speed override. It
// carries no figures or modifiers, and its reward is the blast itself.
Barrel& BarrelsFactory::CreateExplosionBarrel(Vec3 position) {
    auto& barrel = Instantiate(_assets.ExplosionBarrel, position, NoRotation, &Container());
    Ref<Barrel> self = &barrel;
    barrel.Setup(ExplosionBarrelHealth,
                 [self] {
                     // The action lives inside the barrel it refers to, so it holds a checked
                     // reference. The centre is read at the break, after the barrel has rolled on,
                     // and bosses are spared.
                     if (self) ExplodeEnemies(self->Transform().Position(), BlastRadius, BlastDamage, true);
                 },
                 BarrelRewardType::Explosion, {});
    barrel.Movement().SetSpeed(ExplosionBarrelSpeed).SetDirection(BarrelDirection(CurrentLevel().RunDirection));
    barrel.UpdateRotationSpeed(barrel.Movement().MoveSpeed());
    _barrels.emplace_back(&barrel);
    return barrel;
}

// Squad and bridge are handed over only if they exist at this moment, so both should be made
// before the row. The row is remembered in its own field and is not added to _barrels.
ExplosionBarrelsRow& BarrelsFactory::CreateExplosionBarrelsRow(Vec3 position) {
    auto& row = Instantiate(_assets.ExplosionBarrelsRow, position, NoRotation, &Container());
    _explosionBarrelsRows = &row;
    if (_heroesFactory.Squad()) row.SetSquad(*_heroesFactory.Squad());
    if (BridgeRoadTile* bridge = _road ? _road->GetBrokenTile() : nullptr) row.SetBridge(&bridge->Owner());
    row.SetFeedbacks(_feedbacks);
    return row;
}

} // namespace greenhold::battle
