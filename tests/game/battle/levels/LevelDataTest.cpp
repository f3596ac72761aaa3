/*
 * Checks level data from its text form to the assets and road tiles it leads to. Levels are
 * registered as text under test paths and loaded through Content, where malformed items fail at
 * once; CheckContent then judges whether a well-formed level makes sense as a whole. A loader
 * completed by hand shows what AssetsProvider remembers and releases, and the road tests follow
 * the order and placing of tiles.
 */
#include "game/battle/enemies/EnemyData.h"
#include "game/battle/levels/assets/AssetsProvider.h"
#include "game/battle/road/BattleLevelInfo.h"
#include "game/battle/road/RoadGeneration.h"
#include "support/EngineTest.h"

namespace greenhold::battle {
namespace {

class LevelData : public EngineTest {};

TEST_F(LevelData, ItemsKeepTheirKindAndOnlyEnemiesCount) {
    Global<Content>().AddText("test/level", R"(
        type: BattleLevelInfo
        battlePower: 300
        items:
          - {item: Gate, position: [3, 0, 20], prefabType: Negative, type: AddUnit, value: -2}
          - {item: Barrel, position: [0, 0, 40], rewards: [{rewardType: ExplosionRow}, {rewardType: Weapon}]}
          - {item: Fence, position: [-2, 0, 50]}
        movementSpeedOverrides: {Gate: 4})");
    const auto& level = Content::Load<BattleLevelInfo>("test/level");
    ASSERT_EQ(level.Items.size(), 3u);
    // Casting to a reference throws when the item is of another kind, so a wrong kind fails the
    // test here instead of being read as a gate.
    const auto& gate = dynamic_cast<const GateItem&>(*level.Items[0]);
    EXPECT_EQ(gate.Position, Vec3(3, 0, 20));
    EXPECT_EQ(gate.PrefabType, GateType::Negative);
    EXPECT_EQ(gate.Type, BoostType::AddUnit);
    EXPECT_EQ(gate.Value, -2);
    EXPECT_EQ(dynamic_cast<const BarrelItem&>(*level.Items[1]).Rewards.front().RewardType,
              BarrelRewardType::ExplosionRow);
    EXPECT_NE(dynamic_cast<const FenceItem*>(level.Items[2].get()), nullptr);
    EXPECT_EQ(level.EnemiesCount(), 0);
    EXPECT_EQ(level.TryGetSpeedOverride(LevelItemType::Gate), 4);
    // A kind without an override gives an empty result, which callers must tell apart from a
    // speed.
    EXPECT_FALSE(level.TryGetSpeedOverride(LevelItemType::Enemy));

    // The written form reads back as the same items.
    const auto read = FromValue<std::vector<std::shared_ptr<LevelItem>>>(ToValue(level.Items));
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(dynamic_cast<const GateItem&>(*read[0]).Value, -2);
    EXPECT_NE(dynamic_cast<const FenceItem*>(read[2].get()), nullptr);
}

TEST_F(LevelData, BrokenItemsAreNamedWhereTheyStand) {
    for (const auto& [yaml, fault] : std::vector<std::pair<std::string, std::string>>{
             {"items: [{position: [0, 0, 1]}]", "says what it is"},
             {"items: [{item: Tree}]", "no item 'Tree'"},
             {"items: [{item: Barrel, position: [0, 0, 9]}]", "has no reward"},
             {"items: [{item: Enemy, position: [0, 0, 9]}]", "has no data"}}) {
        // The length of the text makes the path unique, so the cases must differ in length; these
        // are 30, 21, 44 and 43 characters long.
        const std::string path = "test/broken-" + std::to_string(yaml.size());
        Global<Content>().AddText(path, "type: BattleLevelInfo\n" + yaml);
        try {
            Content::Load<BattleLevelInfo>(path);
            // Reached only when the load does not throw, which means that the broken item was
            // accepted.
            ADD_FAILURE() << yaml;
        } catch (const DataError& error) {
            EXPECT_THAT(error.what(), testing::HasSubstr(fault));
            // The message must also name the asset, so that a fault can be traced to its level.
            EXPECT_THAT(error.what(), testing::HasSubstr("test/broken"));
        }
    }
}

TEST_F(LevelData, TheContentCheckKeepsItemsOnTheFieldTheRoadAndBeforeTheFiringZone) {
    // Two tiles from -20, each 20 long and overlapping by 0.02, end at -20 + 2 * 19.98 = 19.96,
    // the figure expected in the message below.
    const std::string road =
        "roadData: {start: -20, direction: 1, tileItems: [templates/battle/levels/road/desert-1, "
        "templates/battle/levels/road/desert-2]}\n";
    // The first fence stays at z 10, a valid place, and only the second is moved by the case.
    const auto fences = [](float x, float z) {
        return "items: [{item: Fence, position: [0, 0, 10]}, {item: Fence, position: [" +
               fmt::format("{}, 0, {}", x, z) + "]}]\n";
    };
    struct Case {
        std::string yaml, fault;
    };
    // An empty fault marks a level that must pass. A fence at 15 is fine by itself but lies beyond
    // a firing zone at 12, while a finish at 18 is past it and passes. The last two roads run from
    // 90 towards smaller z.
    for (const auto& [yaml, fault] : std::vector<Case>{
             {road + fences(0, 15), ""},
             {road + fences(4.8, 15), "beyond 4.5"},
             {road + fences(0, 30), "the road ends at z 19.96"},
             {road + fences(0, 15) + "victoryCondition: {condition: FinalShooting, position: [0, 0, 12]}",
              "firing zone"},
             {road + fences(0, 15) + "victoryCondition: {condition: EnterFinish, position: [0, 0, 18]}", ""},
             {"runDirection: InPlace\n" + road + fences(0, 15) + "victoryCondition: {condition: EnterFinish}",
              "must run forward"},
             {road + fences(0, 15) + "victoryCondition: {condition: Explosion}", "needs a road boss"},
             {"runDirection: Backward\nroadData: {start: 90, direction: -1, tileItems: [templates/battle/levels/road/"
              "desert-1, templates/battle/levels/road/desert-2]}\nitems: [{item: Enemy, position: [0, 0, 30], data: "
              "balance/battle/enemies/kinds/boss-cyclop}]",
              "breakable bridge"},
             {"runDirection: Backward\nroadData: {start: 90, direction: -1, tileItems: [templates/battle/levels/road/"
              "desert-1, templates/battle/levels/road/desert-2]}\n" +
                  fences(0, 150),
              "falls back"}}) {
        const std::string path = fmt::format("test/checked-{}", std::hash<std::string>{}(yaml));
        Global<Content>().AddText(path, "type: BattleLevelInfo\n" + yaml);
        // Loading stays outside the try block: these levels are well formed, and their faults must
        // come from CheckContent alone.
        const auto& level = Content::Load<BattleLevelInfo>(path);
        if (fault.empty()) {
            EXPECT_NO_THROW(level.CheckContent());
            continue;
        }
        try {
            level.CheckContent();
            ADD_FAILURE() << yaml;
        } catch (const Error& error) {
            EXPECT_THAT(error.what(), testing::HasSubstr(fault));
        }
    }
}

// A loader whose loads finish when the test says so.
class ManualLoader : public IAssetsLoader {
public:
    void Initialize() override { ++Initialized; }
    // Hands out a load with no result yet and keeps a share of it in Started. The test completes
    // the load by setting its Result, and can still inspect it after the provider has let go.
    std::shared_ptr<AssetLoad> Load(const std::string& key) override {
        auto load = std::make_shared<AssetLoad>();
        load->Key = key;
        Started.push_back(load);
        return load;
    }
    // Marks the load as well as counting it, so a test can check one particular load or the total.
    void Release(AssetLoad& load) override {
        load.Released = true;
        ++Releases;
    }

    int Initialized = 0;
    int Releases = 0;
    std::vector<std::shared_ptr<AssetLoad>> Started;
};

TEST_F(LevelData, TheProviderRemembersOnlyLoadsThatSucceeded) {
    ManualLoader loader;
    AssetsProvider provider(loader);
    provider.Initialize();
    EXPECT_EQ(loader.Initialized, 1);
    EnemyData asset;

    // The task stays pending until the loader's Result is set, so each Result() below is read
    // after that.
    Task<EnemyData*> failed = provider.Load<EnemyData>("enemy");
    loader.Started.back()->Result.Set(nullptr);
    EXPECT_EQ(failed.Result(), nullptr);

    // The failure is not remembered: the next request loads again, and its success is.
    Task<EnemyData*> first = provider.Load<EnemyData>("enemy");
    ASSERT_EQ(loader.Started.size(), 2u);
    loader.Started.back()->Result.Set(&asset);
    EXPECT_EQ(first.Result(), &asset);
    Task<EnemyData*> second = provider.Load<EnemyData>("enemy");
    EXPECT_EQ(loader.Started.size(), 2u);
    EXPECT_EQ(second.Result(), &asset);
    // The remembered asset is an EnemyData, so a request for another type gets null. No new load
    // is started for it, as the later counts show.
    EXPECT_EQ(provider.Load<UnitSettings>("enemy").Result(), nullptr);

    // A load by reference is kept, so that what it gave stays usable, until all are released together.
    Task<EnemyData*> once = provider.LoadOnce<EnemyData>(AssetReference{"enemy"});
    loader.Started.back()->Result.Set(&asset);
    EXPECT_EQ(once.Result(), &asset);
    EXPECT_FALSE(loader.Started.back()->Released);
    // The three kept loads are the failed one, the successful one and the one by reference. Failed
    // loads are kept too, and must be released with the rest.
    EXPECT_EQ(provider.KeptLoadsCount("enemy"), 3);

    provider.CleanUp();
    EXPECT_EQ(loader.Releases, 3);
    EXPECT_EQ(provider.KeptLoadsCount("enemy"), 0);
    (void)provider.Load<EnemyData>("enemy");
    // CleanUp also forgets the remembered success, so the same key has to be loaded again.
    EXPECT_EQ(loader.Started.size(), 4u);
}

TEST_F(LevelData, TheContentLoaderFailsAMissingAsset) {
    ContentAssetsLoader loader;
    AssetsProvider provider(loader);
    // A missing asset gives a null result through the provider instead of an exception, so callers
    // have to check for it. No step completes the load by hand here, as this loader finishes it
    // itself.
    EXPECT_EQ(provider.Load<Asset>("nowhere/nothing").Result(), nullptr);
    EXPECT_NE(provider.Load<RoadGenerationConfigs>("balance/battle/roads").Result(), nullptr);
}

TEST_F(LevelData, RoadGroupsTakeTurnsAndUseEveryTileBeforeARepeat) {
    Global<Content>().AddText("test/roads", R"(
        type: RoadGenerationConfigs
        configs:
          - type: Desert
            groups:
              - tiles: [templates/battle/levels/road/desert-1, templates/battle/levels/road/desert-2]
              - tiles: [templates/battle/levels/road/shelter-1]
              - tiles: [templates/battle/levels/road/bridge-1])");
    const auto& configs = Content::Load<RoadGenerationConfigs>("test/roads");
    const auto& groups = configs.Configs.front().Groups;
    // Seven tiles over three groups go by index modulo 3: the first group supplies tiles 0, 3 and
    // 6, the second 1 and 4, the third 2 and 5.
    BattleRoadGenerator generator({RoadType::Desert, 5, -1, 7}, configs.All());
    const auto tiles = generator.Generate();
    ASSERT_EQ(tiles.size(), 7u);
    for (const int i : {1, 4}) EXPECT_EQ(tiles[i], groups[1].Tiles[0]);
    for (const int i : {2, 5}) EXPECT_EQ(tiles[i], groups[2].Tiles[0]);
    // The first group has two tiles, and both must be used before either returns. Tile 6 may be
    // either one, so it is not checked.
    EXPECT_NE(tiles[0], tiles[3]);
    // The configs describe Desert only, so a road of another type has no groups to draw from.
    EXPECT_THROW(BattleRoadGenerator({RoadType::Bridge, 0, 1, 3}, configs.All()).Generate(), Error);

    // Laid towards smaller z, each tile overlaps the one before by a little.
    Object& container = Object::Create("Road");
    BattleRoadGenerator({RoadType::Desert, 5, -1, 3}, configs.All(), &container).Generate();
    ASSERT_EQ(container.Children().size(), 3u);
    // Positions are tile centres: the road starts at 5, half a tile of 20 further is -5, and each
    // following tile lies 20 - 0.02 = 19.98 on.
    EXPECT_FLOAT_EQ(container.Children()[0]->Position().z, -5);
    EXPECT_FLOAT_EQ(container.Children()[1]->Position().z, -24.98f);
    EXPECT_FLOAT_EQ(container.Children()[2]->Position().z, -44.96f);
}

} // namespace
} // namespace greenhold::battle
