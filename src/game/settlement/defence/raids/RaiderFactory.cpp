/*
 * Turns a raid's power into numbers of raiders, and builds the walkers and bosses themselves. Both
 * builders make the common body first, wait for the look to load, and go on only if the body is
 * still there. The look then becomes a child of the body, health is made from the common enemy
 * data and owned by the raider, and `Init` ties body, clips and health together. Registration
 * comes after `Init`, so what learns of the new enemy meets one that is already wired up.
 */
#include "game/settlement/defence/raids/RaiderFactory.h"

#include <algorithm>

#include "engine/navigation/SplineFollower.h"
#include "game/core/startup/Instantiator.h"
#include "game/settlement/actors/CharacterRig.h"
#include "game/settlement/actors/SkinParts.h"
#include "game/settlement/combat/HealthBars.h"
#include "game/settlement/defence/boss/RaiderBoss.h"

namespace greenhold::settlement {

RaidComposition RaidersTypesDistributor::GetRaidersCount(const std::vector<RaiderData*>& raiders, int raidPower) {
    // Sorted as a copy, so the wave's own list keeps its order. Types of equal price stay in the
    // order of that list, and the first of them takes the power.
    std::vector<const RaiderData*> byPrice(raiders.begin(), raiders.end());
    std::ranges::stable_sort(byPrice, [](const RaiderData* a, const RaiderData* b) { return a->Price > b->Price; });
    RaidComposition counts;
    for (const RaiderData* type : byPrice) {
        // Whole raiders only: a power of 57 with prices 25 and 10 buys two at 25, leaving 7, which
        // buys none at 10 and stays unspent. A price of 0 or less buys nothing and is kept out of
        // the division.
        const int count = type->Price > 0 ? raidPower / type->Price : 0;
        if (count >= 1) {
            counts.emplace_back(type, count);
            raidPower -= type->Price * count;
        }
        if (raidPower <= 0) break;
    }
    return counts;
}

Task<Ref<SimpleRaider>> RaiderFactory::CreateSimpleRaider(const RaiderData* asset, Vec3 position, Quat rotation) {
    const RaiderData& data = *asset;
    // Held as a `Ref` across the wait below, since the body can be destroyed before the look
    // arrives.
    Ref<SimpleRaider> raider = &Instantiate(_settings.EnemyPrefab, &_instantiator.GetInstantiateHolder());
    Ref<Object> skinObject = co_await _instantiator.Instantiate(data.Skin);
    // The body may have gone with the scene while its look was loading.
    if (!raider) {
        if (skinObject) Destroy(*skinObject);
        co_return nullptr;
    }
    Skin& skin = skinObject->Require<Skin>();
    skinObject->SetParent(&raider->Owner());
    skinObject->SetLocalPosition({});
    skinObject->SetLocalRotation(NoRotation);
    raider->Owner().SetName(data.Name());
    const EnemyData& common = *data.CommonEnemy;
    Destructible& destructible =
        raider->Own(std::make_unique<Destructible>(raider->Owner(), common.Icon, common.MaxHealth, skin.Height));
    // Inactive children are searched too. `Init` accepts a raider without a player, which then
    // fights without clips.
    raider->Init(data, skinObject->GetInChildren<ClipPlayer>(Inactive::Include), destructible, _effects);
    if (auto* looks = skinObject->Get<SkinRandomizator>()) looks->Refresh();
    _enemies.RegisterEnemy(destructible, common);
    _healthBars.AddAlivable(destructible, HitSource::Game);
    _damageNumbers.Subscribe(destructible, true);
    Instantiator::ApplyInstantiate(raider->Owner(), position, rotation);
    co_return raider;
}

Task<Ref<RaiderBoss>> RaiderFactory::CreateBossRaider(const RaidBossData* asset, const TDWay* way) {
    const RaidBossData& data = *asset;
    // The way is watched through its spline, as it too can vanish during the wait.
    Ref<Spline> spline = &way->Way();
    Ref<RaiderBoss> boss = &Instantiate(_settings.EnemyBossPrefab, &_instantiator.GetInstantiateHolder());
    Ref<Object> skinObject = co_await _instantiator.Instantiate(data.Skin);
    // The body or its way may have gone with the scene while its look was loading.
    if (!boss || !spline) {
        if (boss) Destroy(boss->Owner());
        if (skinObject) Destroy(*skinObject);
        co_return nullptr;
    }
    Skin& skin = skinObject->Require<Skin>();
    skinObject->SetParent(&boss->Owner());
    skinObject->SetLocalPosition({});
    skinObject->SetLocalRotation(NoRotation);
    boss->Owner().SetName(asset->Name());
    SplineFollower& follower = boss->Owner().Require<SplineFollower>();
    follower.SetSpline(*spline);
    follower.FollowSpeed = data.MoveSpeed;
    const EnemyData& common = *data.CommonEnemy;
    // Armour comes from the boss's own data, while health and icon come from the common enemy
    // data.
    ArmoredDestructible& destructible = boss->Own(std::make_unique<ArmoredDestructible>(
        boss->Owner(), common.Icon, static_cast<float>(data.Armor), common.MaxHealth, skin.Height));
    boss->Init(data, skinObject->GetInChildren<ClipPlayer>(Inactive::Include), destructible, _indicators);
    if (auto* looks = skinObject->Get<SkinRandomizator>()) looks->Refresh();
    const SplineSample start = spline->AtPoint(0);
    Instantiator::ApplyInstantiate(boss->Owner(), start.Position, start.Rotation());
    follower.SetPercent(0);
    _enemies.RegisterEnemy(destructible, common);
    // Unlike a walker, a boss is not added to the health bars here; its `Init` was given the
    // indicators instead.
    _damageNumbers.Subscribe(destructible, true);
    co_return boss;
}

} // namespace greenhold::settlement
