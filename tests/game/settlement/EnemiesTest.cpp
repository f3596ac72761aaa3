/*
 * Covers enemies at two levels: the bare registry with its slots and announcements, and the
 * running game, where kills feed the statistic and the gem drops and wandering ghouls come back to
 * their points. The registry tests build their own Enemies and targets of 10 health, so a hit of
 * 10 is a death. The game tests enter the main scene first and use the shared services, partly
 * across restarts to see what is saved.
 */
#include "engine/assets/Content.h"
#include "engine/scene/World.h"
#include "game/core/time/GameTimeService.h"
#include "game/core/triggers/GameObserver.h"
#include "game/core/triggers/GameObserversUpdater.h"
#include "game/settlement/combat/Enemies.h"
#include "game/settlement/defence/enemies/CombatStatistic.h"
#include "game/settlement/defence/enemies/WanderingEnemies.h"
#include "game/settlement/drops/CollectablesDropper.h"
#include "support/EngineTest.h"
#include "support/GameTest.h"

namespace greenhold::settlement {
namespace {

using EnemiesTest = EngineTest;

// Gathers what a walk over the enemies yields, in slot order. Empty slots and enemies that are not
// alive are passed over, so an index here equals the slot number only while there is no gap before
// it.
std::vector<Destructible*> Listed(const Enemies& enemies) {
    std::vector<Destructible*> listed;
    for (Destructible* enemy : enemies.GetEnemies()) listed.push_back(enemy);
    return listed;
}

// Walks one registry through growth, a death, a change during iteration and the reuse of a slot;
// each step relies on the slots left by the one before.
TEST_F(EnemiesTest, SlotsDoubleWhenFullAndDeathsFreeThemForTheNext) {
    Enemies enemies;
    EnemyData data;
    std::vector<std::unique_ptr<Destructible>> targets;
    int added = 0;
    enemies.Added.Subscribe(&Own, [&] { ++added; });
    // 129 is one more than 128, so the last registration forces a doubling to 256. The targets sit
    // behind unique_ptr because the registry is given their addresses, which must hold while the
    // vector grows.
    for (int i = 0; i < 129; ++i) {
        targets.push_back(std::make_unique<Destructible>(Object::Create("Target"), nullptr, 10, 2));
        enemies.RegisterEnemy(*targets.back(), data);
    }
    EXPECT_EQ(added, 129);
    EXPECT_EQ(enemies.SlotCount(), 256u);
    EXPECT_EQ(Listed(enemies).size(), 129u);
    EXPECT_EQ(Listed(enemies).back(), targets[128].get());

    // A death empties its slot, and one dying during the walk is skipped when the walk reaches it.
    targets[3]->Hit(10, DamageType::Bullet, {});
    std::vector<Destructible*> walked;
    for (Destructible* enemy : enemies.GetEnemies()) {
        // Clearing IsAlive by hand, without a hit, leaves the slot taken while the enemy no longer
        // counts as living. The walk thus gives 129 - 1 - 1 = 127, and targets[2] comes directly
        // after targets[0].
        if (enemy == targets[0].get()) targets[1]->IsAlive = false;
        walked.push_back(enemy);
    }
    EXPECT_EQ(walked.size(), 127u);
    EXPECT_EQ(walked[1], targets[2].get());
    // Brought back to life so that the list has no gap before slot 3; otherwise the newcomer would
    // appear at index 2 below.
    targets[1]->IsAlive = true;

    Destructible late(Object::Create("Late"), nullptr, 10, 2);
    enemies.RegisterEnemy(late, data);
    EXPECT_EQ(Listed(enemies)[3], &late);
    // The new enemy has taken the slot of targets[3], yet the data of the dead one can still be
    // looked up.
    EXPECT_EQ(&enemies.GetTempData(*targets[3]), &data);
}

TEST_F(EnemiesTest, RemovalIsAnnouncedWithItsRewardAndNeverCountsAsADeathAfterwards) {
    Enemies enemies;
    EnemyData data;
    std::vector<std::pair<std::string, bool>> removed;
    // The name is copied at the time of the announcement, so order and reward can be compared as a
    // whole at the end. The stranger is left out of the data check because it was never
    // registered.
    enemies.Removed.Subscribe(&Own, [&](Destructible& enemy, bool hasReward) {
        removed.emplace_back(enemy.Transform->Name(), hasReward);
        // The data outlives the registration, for the listeners of the death.
        if (enemy.Transform->Name() != "Stranger") EXPECT_EQ(&enemies.GetTempData(enemy), &data);
    });
    Destructible boss(Object::Create("Boss"), nullptr, 10, 2);
    Destructible ghoul(Object::Create("Ghoul"), nullptr, 10, 2);
    Destructible stranger(Object::Create("Stranger"), nullptr, 10, 2);
    enemies.RegisterEnemy(boss, data);
    enemies.RegisterEnemy(ghoul, data);

    enemies.RemoveEnemy(boss, false);
    // The boss has already been removed, so this deadly hit must not announce it a second time;
    // the list below holds one entry for it, without reward.
    boss.Hit(10, DamageType::Bullet, {});
    ghoul.Hit(10, DamageType::PlayerTap, {});
    // Removing an enemy that was never registered is announced all the same, but asking for its
    // data throws.
    enemies.RemoveEnemy(stranger, false);
    EXPECT_THAT(removed,
                testing::ElementsAre(std::pair{"Boss", false}, std::pair{"Ghoul", true}, std::pair{"Stranger", false}));
    EXPECT_TRUE(Listed(enemies).empty());
    EXPECT_THROW(enemies.GetTempData(stranger), Error);
}

using CombatsTest = GameTest;

TEST_F(CombatsTest, TheFirstKillsAreCountedByTheirLastHitAndDropGemsByChance) {
    Enter("Main");
    EnemyData ghoul;
    ghoul.EnemyType = EnemyType::Ghoul;
    ghoul.DropCount = 3;
    ghoul.DropChance = 1;
    const int gemsBefore = Get<CollectablesDropper>().GemItemsCount();

    // The first hit is a bullet for 4 in each case, and the second takes the remaining 6 with the
    // type under test. If the first hit decided the credit, no kill would be counted as a tap.
    const auto kill = [&](const EnemyData& data, DamageType type) {
        Destructible target(Object::Create("Target"), nullptr, 10, 2);
        Get<Enemies>().RegisterEnemy(target, data);
        target.Hit(4, DamageType::Bullet, {});
        target.Hit(6, type, {});
    };
    kill(ghoul, DamageType::PlayerTap);
    kill(ghoul, DamageType::Bullet);
    kill(ghoul, DamageType::Jaws);
    const auto& statistic = Get<CombatStatistic>();
    EXPECT_EQ(statistic.KilledByTapOf(EnemyType::Ghoul), 1);
    // Two, because Jaws is credited to the survivors just as Bullet is; of the three kills the tap
    // alone goes to the player.
    EXPECT_EQ(statistic.KilledBySurvivorsOf(EnemyType::Ghoul), 2);
    EXPECT_EQ(statistic.KilledByTapOf(EnemyType::Raider), 0);
    EXPECT_GT(Get<CollectablesDropper>().GemItemsCount(), gemsBefore);

    // The boss's removal when it breaks in is no death: no gems, no count.
    const int gemsAfterGhouls = Get<CollectablesDropper>().GemItemsCount();
    Destructible removed(Object::Create("Removed"), nullptr, 10, 2);
    Get<Enemies>().RegisterEnemy(removed, ghoul);
    Get<Enemies>().RemoveEnemy(removed, false);
    EXPECT_EQ(Get<CollectablesDropper>().GemItemsCount(), gemsAfterGhouls);

    Play("restart\n until scene Main");
    // The same counts after a restart show that they were saved and were not added to by loading.
    EXPECT_EQ(Get<CombatStatistic>().KilledByTapOf(EnemyType::Ghoul), 1);
    EXPECT_EQ(Get<CombatStatistic>().KilledBySurvivorsOf(EnemyType::Ghoul), 2);
    Get<CombatStatistic>().SuccessDefendRaidCount = 2;
    Play("restart\n until scene Main");
    EXPECT_EQ(Get<CombatStatistic>().SuccessDefendRaidCount, 2);
}

// Plays one full cycle by script: hidden until the tower's trigger, killed by three taps, sunk,
// and still absent right after the restart. The last wait of 130 seconds leaves room for the
// restore time of 120.
TEST_F(CombatsTest, AWanderingGhoulComesWithTheFirstTowerIsTappedDeadAndReturnsAfterItsRespawnTime) {
    Enter("Main");
    Play("wait 2\n expect hidden ghoul");
    Get<GameObserversUpdater>().Shoot(Content::Load<GameObserver>("balance/triggers/construction/FirstTowerBuilt"));
    // It runs at the workers within its reach, so it is tapped wherever it has got to.
    Play(
        "until visible ghoul within 5\n"
        " tap ghoul\n until visible \"-5\" within 1\n"
        " until visible ghoul within 15\n tap ghoul\n until visible ghoul within 15\n tap ghoul\n"
        // The body sinks and is gone six seconds after the death.
        " wait 5\n expect visible ghoul\n until hidden ghoul within 2\n"
        " restart\n until scene Main\n expect save Stats killedTap/Ghoul == 1\n expect hidden ghoul\n"
        " until visible ghoul within 130");
}

TEST_F(CombatsTest, AnOccupiedPointIsNotFilledTwiceAndAKilledOneWaitsForItsRestoreTime) {
    Enter("Main");
    Get<GameObserversUpdater>().Shoot(Content::Load<GameObserver>("balance/triggers/construction/FirstTowerBuilt"));
    Play("until visible ghoul within 5");
    auto& wandering = Get<WanderingEnemiesFactory>();
    auto& point = Global<World>().ActiveScene().Root().Find("GhoulByTheField")->Require<WanderingEnemySpawnPoint>();
    // The point's ghoul is already there, so this direct call must do nothing and the list must
    // stay at one.
    wandering.Spawn(&point);
    const auto& list = Get<EnemiesFactory>().List;
    ASSERT_EQ(list.Count(), 1);

    list[0]->Hit(100, DamageType::Bullet, {});
    // Nothing is played between the hit and this reading, so the clock still shows the second of
    // the death and the restore time can be compared exactly.
    const int deathSecond = Get<GameTimeService>().ElapsedSeconds;
    EXPECT_EQ(wandering.SpawnRestoreTime.at("GhoulByTheField"), deathSecond + 120);
    EXPECT_TRUE(wandering.IsDeadSpawn(point));
    // Seven seconds outlast the six that the body stays, so the list is empty before the return is
    // tried.
    Play("wait 7");
    EXPECT_EQ(list.Count(), 0);
    // The restore time is moved up to the present instead of waiting out the 120 seconds; the
    // ghoul is then back within 1.1 seconds.
    wandering.SpawnRestoreTime["GhoulByTheField"] = Get<GameTimeService>().ElapsedSeconds;
    Play("wait 1.1");
    EXPECT_EQ(list.Count(), 1);
}

} // namespace
} // namespace greenhold::settlement
