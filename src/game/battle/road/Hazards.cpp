/*
 * Creates traps and fences and deals their contact damage. A trap remembers whom it has hurt,
 * while a fence calls back into its factory, which hurts the toucher and then the rest of the
 * squad. Fence health is taken from the squad's power at the moment of creation.
 */
#include "game/battle/road/Hazards.h"

#include "game/battle/combat/DamageableObstacle.h"
#include "game/battle/combat/HealthBars.h"
#include "game/battle/road/AssetsCollection.h"
#include "game/battle/road/BattleLevelInfo.h"
#include "game/battle/squad/HeroesFactory.h"
#include "game/battle/squad/Movement.h"
#include "game/campaign/progression/BattleLevelsProgression.h"

namespace greenhold::battle {

REGISTER(Trap);

namespace {

constexpr float FenceHealthShare = 1.f / 7;
constexpr float TouchDamageShare = 0.3f;
// Of the toucher's maximum, not each hero's own.
constexpr float SquadDamageShare = 0.15f;

} // namespace

// The insert doubles as the test: it fails for a member already recorded, so several colliders or
// a second pass cost nothing more. At a share of 0.25, a member with 200 maximum health loses 50
// once.
void Trap::OnTriggerEnter(Collider& other) {
    auto* member = other.Owner().GetInParents<ISquadMember>();
    if (!member || !_damaged.insert(Ref(member)).second) return;
    member->TakeDamage(member->GetHealth().MaxValue() * _damagePercent);
}

TrapsFactory::TrapsFactory(const AssetsCollection& assets, FieldInfo* /*field*/, BattleLevelsProgression& levels)
    : _assetsCollection(assets), _levels(levels) {}

Trap& TrapsFactory::Create(Vec3 position) {
    if (!_container) _container = &Object::Create("Traps");
    auto& trap = Instantiate(_assetsCollection.Trap, position, NoRotation, &*_container);
    const auto* level = dynamic_cast<const BattleLevelInfo*>(&_levels.CurrentLevel());
    const bool standing = level && level->RunDirection == SquadRunDirection::Forward;
    trap.Owner().GetOrAdd<ForwardMovement>().SetDirection(standing ? 0 : -1);
    return trap;
}

FencesFactory::FencesFactory(HealthTracker* healthTracker, HeroesFactory& heroesFactory, Feedbacks* feedbacks,
                             AudioFeedbacks* audioFeedbacks)
    : _healthTracker(healthTracker),
      _heroesFactory(heroesFactory),
      _feedbacks(feedbacks),
      _audioFeedbacks(audioFeedbacks) {}

void FencesFactory::Initialize() {
    _container = &Object::Create("Fences");
}

// A squad with a total power of 700 gives a fence 100 health; with no squad yet the result is 0,
// so the squad should exist before fences are laid.
float FencesFactory::GetHealth() const {
    return _heroesFactory.Squad() ? _heroesFactory.Squad()->PowerInfo().TotalBattlePower * FenceHealthShare : 0;
}

DamageableObstacle& FencesFactory::Create(const TemplateOf<DamageableObstacle>& source, Vec3 position) {
    if (!_container) _container = &Object::Create("Fences");
    auto& fence = Instantiate(source, position, NoRotation, &*_container);
    // The callback holds this factory's address, so the factory must outlive the fences that use
    // it.
    fence.Setup([this](Collider& collider) { return TryDealDamageToSquad(collider); }, GetHealth(), _feedbacks,
                _audioFeedbacks);
    if (_healthTracker) _healthTracker->Add(fence.GetHealth());
    return fence;
}

bool FencesFactory::TryDealDamageToSquad(Collider& collider) const {
    auto* hero = collider.Owner().GetInParents<Hero>();
    if (!hero) return false;
    // Taken first: a hero killed by the fence is laid down on the road, out of the squad.
    auto* squad = hero->Owner().GetInParents<HeroesSquad>();
    // One maximum sets both shares: if the toucher has 200, it loses 60 and each other hero 30,
    // whatever their own maximum. The toucher is skipped in the loop so that it does not pay
    // twice.
    const float maximum = hero->GetHealth().MaxValue();
    hero->TakeDamage(maximum * TouchDamageShare);
    if (squad)
        squad->ApplyToUnits([&](Hero& other) {
            if (&other != hero) other.TakeDamage(maximum * SquadDamageShare);
        });
    return true;
}

} // namespace greenhold::battle
