/*
 * Registers hostile targets in reusable slots and remembers the kind of each. A death, or a
 * removal by hand, empties the slot and raises Removed; the gem dropper listens to that, looks the
 * kind up and rolls its chance. The kind outlives the removal, as the dropper asks for it only
 * afterwards.
 */
#include "game/settlement/combat/Enemies.h"

#include "engine/base/Error.h"
#include "engine/base/Random.h"
#include "game/settlement/drops/CollectablesDropper.h"

namespace greenhold::settlement {

void EnemyAnimationSet::Validate() const {
    if (!Attack || !Die) throw Error("attack and die clips are needed");
    if (!Walk) throw Error("a walk is needed");
    if (Idles.empty() || !Idles.front()) throw Error("an idle clip is needed");
}

void EnemyData::Validate() const {
    if (!Prefab || !SkinPrefab) throw Error("prefab and skinPrefab are needed");
    if (!AnimationSet) throw Error("an animationSet is needed");
    // MaxHealth starts at 0, so data that leaves it out fails here; a target built with 0 would
    // begin dead.
    if (MaxHealth <= 0) throw Error("maxHealth must be above 0");
    if (DropCount < 0 || DropChance < 0 || DropChance > 1) throw Error("dropCount must be 0 or more, dropChance 0..1");
    if (AttackCountdown <= 0 || AttackRange <= 0) throw Error("attackCountdown and attackRange must be above 0");
}

REGISTER(EnemyAnimationSet);
REGISTER(EnemyData);

void Enemies::RegisterEnemy(Destructible& enemy, const EnemyData& data) {
    auto slot = std::ranges::find(_enemies, nullptr);
    if (slot == _enemies.end()) {
        // With no empty slot the list doubles, say from 128 to 256, and the old size is the index
        // of the first new slot.
        const std::size_t first = _enemies.size();
        _enemies.resize(first * 2);
        slot = _enemies.begin() + static_cast<std::ptrdiff_t>(first);
    }
    *slot = &enemy;
    _temp[&enemy] = &data;
    enemy.Die.Subscribe(this, &Enemies::OnDie);
    Added.Raise(enemy);
}

void Enemies::RemoveEnemy(Destructible& enemy, bool hasReward) {
    // An enemy removed by hand may die later, and that death must not raise Removed again with a
    // reward.
    enemy.Die.Unsubscribe(this, &Enemies::OnDie);
    if (const auto slot = std::ranges::find(_enemies, &enemy); slot != _enemies.end()) *slot = nullptr;
    Removed.Raise(enemy, hasReward);
}

Enemies::Alive Enemies::GetEnemies() const {
    return Alive(_enemies);
}

const EnemyData& Enemies::GetTempData(const Destructible& enemy) const {
    const auto found = _temp.find(const_cast<Destructible*>(&enemy));
    if (found == _temp.end()) throw Error("That target was never registered as an enemy");
    return *found->second;
}

void Enemies::OnDie(Destructible& enemy, Destructible::DieArgs) {
    RemoveEnemy(enemy, true);
}

EnemiesDropGemsAfterDie::EnemiesDropGemsAfterDie(CollectablesDropper& dropper, Enemies& enemies)
    : _dropper(dropper), _enemies(enemies) {
    _enemies.Removed.Subscribe(this, &EnemiesDropGemsAfterDie::OnRemoved);
}

void EnemiesDropGemsAfterDie::OnRemoved(Destructible& enemy, bool hasReward) {
    constexpr float ScatterRadius = 5;
    if (!hasReward || !enemy.Transform) return;
    // With a chance of 0.25, a draw of 25 still drops and one of 26 does not.
    const EnemyData& data = _enemies.GetTempData(enemy);
    // A draw of 0 drops whatever the chance, which the kinds' balance counts on.
    if (data.DropChance < static_cast<float>(Random::Range(0, 101)) / 100) return;
    _dropper.SpawnGems(enemy.Transform->Position(), data.DropCount, SupplyType::Gems, ScatterRadius);
}

} // namespace greenhold::settlement
