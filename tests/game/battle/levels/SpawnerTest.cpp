/*
 * Runs the level spawner in a live scene and checks which objects it puts on the road and when.
 * The fixture lays its own scene over the enemies' test scene and binds the spawner there beside
 * an inert state manager, so that the tests alone start and stop a level. Each test fills a level
 * by hand, hands it to Activate, and then reads the factories or the scene tree. Where distance
 * matters, play time has to pass before the result is read.
 */
#include "engine/assets/Content.h"
#include "engine/di/Context.h"
#include "engine/scene/World.h"
#include "game/battle/enemies/EnemyData.h"
#include "game/battle/levels/BattleLevelSpawner.h"
#include "game/battle/levels/EnemiesFactory.h"
#include "game/battle/levels/FiringZone.h"
#include "game/battle/road/BarrelsFactory.h"
#include "game/battle/road/FinishCondition.h"
#include "game/battle/road/Gates.h"
#include "game/battle/run/GameStatesManager.h"
#include "game/core/startup/ScenesSwitcher.h"
#include "support/GameTest.h"

namespace greenhold::battle {
namespace {

// A manager without states, whose requests change nothing.
class IdleStatesManager : public GameStatesManager {
public:
    // The methods below are overridden with empty bodies, so none of them looks for a state in the
    // empty list given to the base.
    IdleStatesManager() : GameStatesManager(All<GameState>{}) {}
    void Initialize() override {}
    void Tick() override {}
    void FixedTick() override {}
    void LateTick() override {}
    void StartFinalShooting() override {}
    void PreVictory() override {}
};

// Binds the spawner beside the road's factories in the enemies' test scene, with a state manager that does nothing.
class SpawnerTestInstaller : public Installer {
    void Install(Container& container) override {
        container.Bind<IdleStatesManager>();
        container.Bind<BattleLevelSpawner>();
    }

    DESCRIBE(SpawnerTestInstaller, (Installer));
};

// The scene text in SetUp refers to the installer by this name.
REGISTER(SpawnerTestInstaller);

class LevelSpawner : public GameTest {
protected:
    void SetUp() override {
        // The game's content is there once it runs.
        Enter("EnemiesTest");
        // The scene takes over EnemiesTest and adds two objects to it, one for the road's
        // factories and one for the spawner. Its text has to be in the content before the switch
        // below asks for SpawnerTest by name.
        Global<Content>().AddText("scenes/SpawnerTest", R"(
            like: scenes/EnemiesTest
            children:
              RoadItems:
                RoadItemsInstaller: {gates: balance/battle/road/gates, upgrades: balance/battle/heroes/upgrade-configs}
              Spawning: {SpawnerTestInstaller: {}})");
        Get<ScenesSwitcher>().Switch("SpawnerTest");
        // The tests resolve the spawner and the factories from the new scene, so SetUp waits here
        // until it is current.
        Play("until scene SpawnerTest");
    }

    // A container that does not exist counts as zero, just like an empty one, so a zero says only
    // that nothing has come out.
    int Count(const std::string& container) {
        const Object* found = Global<World>().ActiveScene().Root().Find(container);
        return found ? static_cast<int>(found->Children().size()) : 0;
    }

    // Items join the list in the order of the calls, and fill sets the fields of the item's kind
    // before it joins.
    template <class Item>
    void Add(BattleLevelInfo& level, float z, const std::function<void(Item&)>& fill = nullptr) {
        auto item = std::make_shared<Item>();
        item->Position = {0, 0, z};
        if (fill) fill(*item);
        level.Items.push_back(item);
    }
};

TEST_F(LevelSpawner, EachItemGoesToTheFactoryOfItsKindAsTheSquadComesNear) {
    BattleLevelInfo level;
    level.VictoryCondition = {VictoryCondition::FinalShooting, {0, 0, 150}};
    Add<GateItem>(level, 10, [](GateItem& gate) { gate.PrefabType = GateType::Trap; });
    Add<BarrelItem>(level, 20,
                    [](BarrelItem& barrel) { barrel.Rewards = {{.RewardType = BarrelRewardType::ExplosionRow}}; });
    Add<GateItem>(level, 30, [](GateItem& gate) { gate.Type = BoostType::AddUnit, gate.Value = 2; });
    Add<EnemyItem>(level, 40, [](EnemyItem& enemy) {
        enemy.Data = &Content::Load<EnemyData>("balance/battle/enemies/kinds/zombie-small");
    });
    Add<FenceItem>(level, 120);

    auto& spawner = Get<BattleLevelSpawner>();
    spawner.Activate(level, Get<GameStatesManager>());
    EXPECT_EQ(spawner.TotalEnemiesCount(), 1);
    // All within the horizon come out at once, the trap instead of a gate and the row instead of a barrel.
    EXPECT_EQ(Count("Traps"), 1);
    EXPECT_NE(Get<BarrelsFactory>().ExplosionBarrelsRows(), nullptr);
    EXPECT_TRUE(Get<BarrelsFactory>().Barrels().empty());
    EXPECT_EQ(Get<GatesFactory>().Gates().size(), 1u);
    EXPECT_EQ(Get<EnemiesFactory>().Enemies().size(), 1u);
    EXPECT_NE(Global<World>().ActiveScene().Root().GetInChildren<FiringZone>(), nullptr);
    EXPECT_EQ(Count("Fences"), 0);

    // The fence comes 52 units later, at 8.5 a second: a little over six seconds.
    Play("wait 5.5");
    // By now 5.5 x 8.5 = 46.75 units have been run, short of 52; one second more makes 55.25.
    EXPECT_EQ(Count("Fences"), 0);
    Play("wait 1");
    EXPECT_EQ(Count("Fences"), 1);
}

TEST_F(LevelSpawner, ALevelWonAtTheFinishHasItsLineAcrossTheRoad) {
    BattleLevelInfo level;
    level.VictoryCondition = {VictoryCondition::EnterFinish, {0, 0, 150}};
    auto& spawner = Get<BattleLevelSpawner>();
    spawner.Activate(level, Get<GameStatesManager>());
    ASSERT_NE(spawner.FinishTrigger, nullptr);
    EXPECT_EQ(spawner.FinishTrigger->Owner().Position(), Vec3(0, 0, 150));

    // The same spawner is activated again with no Deactivate between, and a condition without a
    // finish has to clear the trigger of the level before.
    level.VictoryCondition = {VictoryCondition::EliminateEnemiesAll};
    spawner.Activate(level, Get<GameStatesManager>());
    EXPECT_EQ(spawner.FinishTrigger, nullptr);
}

TEST_F(LevelSpawner, DeactivatingLeavesTheRestOfTheLevelUnlaid) {
    BattleLevelInfo level;
    Add<FenceItem>(level, 10);
    Add<FenceItem>(level, 90);
    auto& spawner = Get<BattleLevelSpawner>();
    spawner.Activate(level, Get<GameStatesManager>());
    EXPECT_EQ(Count("Fences"), 1);
    spawner.Deactivate();
    // Left active, the spawner would lay the second fence after 90 - 68 = 22 units, about 2.6
    // seconds at 8.5 a second, so five seconds are enough to show that it stopped.
    Play("wait 5");
    EXPECT_EQ(Count("Fences"), 1);
}

} // namespace
} // namespace greenhold::battle
