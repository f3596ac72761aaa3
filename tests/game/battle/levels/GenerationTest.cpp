/*
 * Checks how a level is drafted at random: sampled points, gates, barrels, enemy groups, waves,
 * and finally the whole draft with its written text. Since results are drawn, the tests mostly
 * assert bounds, counts and sets of outcomes over many rounds rather than exact values. The
 * fixture seeds the generator and owns the enemy kinds, which settings and items refer to by plain
 * pointer. The single generators are tested first, and DraftLevel then runs them together on real
 * road content.
 */
#include "engine/base/Random.h"
#include "game/battle/combat/Weapons.h"
#include "game/battle/enemies/EnemyData.h"
#include "game/battle/levels/generation/BattleBarrelsGenerator.h"
#include "game/battle/levels/generation/BattleEnemiesGeneration.h"
#include "game/battle/levels/generation/BattleGatesGenerator.h"
#include "game/battle/levels/generation/LevelDrafter.h"
#include "game/battle/levels/generation/PoissonDiscSampling.h"
#include "support/EngineTest.h"

namespace greenhold::battle {
namespace {

// Kinds of enemy that differ only in health.
class Kinds {
public:
    // Returns a pointer that stays valid for the life of this object: each kind sits in its own
    // allocation, so growing the vectors moves only the owning pointers. The same holds for the
    // settings that the data points to.
    EnemyData* Add(float health) {
        auto& settings = *_settings.emplace_back(std::make_unique<UnitSettings>());
        settings.Base.Health = health;
        auto& data = *_data.emplace_back(std::make_unique<EnemyData>());
        data.Settings = &settings;
        return &data;
    }

private:
    std::vector<std::unique_ptr<UnitSettings>> _settings;
    std::vector<std::unique_ptr<EnemyData>> _data;
};

// Puts an item of the given kind on the road. z comes first because it is the coordinate that
// orders items along the road; x defaults to the middle.
template <class Item>
std::shared_ptr<LevelItem> At(float z, float x = 0) {
    auto item = std::make_shared<Item>();
    item->Position = {x, 0, z};
    return item;
}

// Sums health through EnemyHealth, so that a test measures a group by the same function wherever
// it compares totals.
float TotalHealth(const std::vector<EnemyItem>& enemies) {
    float total = 0;
    for (const EnemyItem& enemy : enemies) total += EnemyHealth(*enemy.Data);
    return total;
}

class LevelGeneration : public EngineTest {
protected:
    // A fixture is constructed anew for each test, so each one starts from the same seed whichever
    // tests ran before it.
    LevelGeneration() { Random::Seed(7); }
    Kinds kinds;
};

TEST_F(LevelGeneration, SampledPointsKeepTheirDistanceInsideTheRegion) {
    for (int round = 0; round < 20; ++round) {
        const auto points = PoissonDiscSampling::GeneratePoints(1, 200, {10, 10});
        ASSERT_GT(points.size(), 20u);
        for (std::size_t i = 0; i < points.size(); ++i) {
            EXPECT_TRUE(points[i].x >= 0 && points[i].x < 10 && points[i].y >= 0 && points[i].y < 10);
            // Each pair is compared once. The small allowance covers float rounding for points
            // that lie almost exactly 1 apart.
            for (std::size_t j = 0; j < i; ++j) EXPECT_GE(glm::distance(points[i], points[j]), 1 - 1e-4f);
        }
    }
    // The box is centred on its position in x but starts there in z: width 6 around 2 gives -1 to
    // 5, and depth 8 from 30 gives 30 to 38. Ten is an upper limit, as the box may have no room
    // for that many points.
    const auto box = PoissonDiscSampling::GetPositions({2, 0, 30}, {6, 8}, 10, 1.5f);
    EXPECT_LE(box.size(), 10u);
    for (const Vec3& point : box) EXPECT_TRUE(point.x >= -1 && point.x < 5 && point.z >= 30 && point.z < 38) << point.x;
}

TEST_F(LevelGeneration, GatesComeInPatternsWithRoundedAndSignedValues) {
    // Neither 12 nor 13 is a multiple of 5, so the check on AttackDamage below can pass only if
    // values are rounded after they are drawn.
    BattleGatesGenerator generator(
        {{BoostType::AttackDamage, {12, 13}}, {BoostType::AddUnit, {1, 3}}, {BoostType::TakeDamage, {4, 6}}});
    std::set<std::vector<GateType>> patterns;
    for (int round = 0; round < 300; ++round) {
        const auto gates = generator.Create({3, 0, 40});
        std::vector<GateType> pattern;
        for (const GateItem& gate : gates) {
            pattern.push_back(gate.PrefabType);
            if (gate.Type == BoostType::AttackDamage) EXPECT_EQ(std::abs(gate.Value) % 5, 0) << gate.Value;
            // A gate that looks good helps, wounds too: fewer of them.
            if (gate.PrefabType != GateType::Trap)
                EXPECT_EQ(gate.Helps(), gate.PrefabType == GateType::Positive) << gate.Value;
            else
                EXPECT_GT(gate.Value, 0);
        }
        // The last gate stands where it was asked for, and the first of a pair at the mirrored x.
        // Both have the same z, so a pair is met as one choice.
        EXPECT_EQ(gates.back().Position, Vec3(3, 0, 40));
        if (gates.size() == 2) EXPECT_EQ(gates.front().Position, Vec3(-3, 0, 40));
        // Sorting makes a pair count as one pattern whichever side each gate is on. The expected
        // pairs must therefore be written in the order of the enum.
        std::ranges::sort(pattern);
        patterns.insert(pattern);
    }
    using enum GateType;
    // Equality works both ways: no other pattern may turn up, and 300 rounds must be enough to
    // produce all six.
    EXPECT_EQ(patterns,
              (std::set<std::vector<GateType>>{
                  {Positive}, {Negative}, {Trap}, {Positive, Positive}, {Positive, Negative}, {Positive, Trap}}));
    EXPECT_THROW(BattleGatesGenerator({}).Create({}), Error);
}

TEST_F(LevelGeneration, OneDrawnUpgradeBringsTheLevelsNumberOfUpgrades) {
    WeaponConfig weapon;
    HeroConfig hero;
    BattleLevelGeneratorSettings settings;
    settings.HasHeroesUpgrades = true;
    settings.WeaponRewards = {&weapon};
    settings.HeroRewards = {&hero};
    settings.UpgradeHeroBarrelsCount = 3;
    for (const int barrels : {5, 2}) {
        settings.BarrelsCount = barrels;
        for (int round = 0; round < 40; ++round) {
            // Rewards are settled when the generator is built, so each round needs a new one to
            // get a new draw.
            BattleBarrelsGenerator generator(settings);
            const auto upgrades = std::ranges::count(generator.Rewards(), BarrelRewardType::HeroUpgrade);
            EXPECT_EQ(upgrades, generator.UpgradeHeroRewardsCount());
            // Fewer than three barrels are never topped up, so their upgrades are whatever was drawn.
            if (barrels >= 3) EXPECT_TRUE(upgrades == 0 || upgrades >= 3) << upgrades;
            for (int i = 0; i < barrels; ++i) {
                const BarrelItem barrel = generator.Create({0, 0, 10.f * i});
                ASSERT_EQ(barrel.Rewards.size(), 1u);
                const BarrelReward& reward = barrel.Rewards.front();
                if (reward.RewardType == BarrelRewardType::Hero) EXPECT_TRUE(reward.Count == 1 || reward.Count == 2);
                if (reward.RewardType == BarrelRewardType::Weapon) EXPECT_EQ(reward.Weapon, &weapon);
            }
            // Each Create uses up one reward, so a call beyond the number of barrels has nothing
            // left to give.
            EXPECT_THROW(generator.Create({}), Error);
        }
    }
    settings.WeaponRewards.clear();
    settings.HeroRewards.clear();
    settings.HasHeroesUpgrades = false;
    // With no weapons, heroes or upgrades there is nothing to draw from, and construction itself
    // fails. The braces matter: with parentheses the statement would declare a variable named
    // settings.
    EXPECT_THROW(BattleBarrelsGenerator{settings}, Error);
}

TEST_F(LevelGeneration, TheSelectorDrawsByEachKindsOwnChance) {
    EnemyData* weak = kinds.Add(10);
    EnemyData* strong = kinds.Add(30);
    BattleEnemiesGenerationSelector selector({{weak, 1}, {strong, 1}});
    // The two chances are not separate shares, as they add up to 1.25. The weak kind is drawn a
    // quarter of the time and the strong one, whose chance is 1, takes the rest.
    EXPECT_FLOAT_EQ(selector.Chance(weak), 0.25f);
    EXPECT_FLOAT_EQ(selector.Chance(strong), 1);
    int weakDrawn = 0;
    for (int i = 0; i < 4000; ++i) weakDrawn += selector.Draw() == weak;
    // The standard error for 4000 draws at 0.25 is about 0.007, so 0.03 leaves more than four of
    // them on either side.
    EXPECT_NEAR(weakDrawn / 4000.f, 0.25f, 0.03f);
}

TEST_F(LevelGeneration, ASingleKindFillsEveryGroupInWholeRounds) {
    BattleEnemiesGenerationSelector selector({{kinds.Add(10), 1}});
    // Three rounds of four: the third overshoots the health left.
    const auto groups = selector.GetGroups(4, 20, 85);
    ASSERT_EQ(groups.size(), 4u);
    for (const auto& group : groups) EXPECT_EQ(group.size(), 3u);
}

TEST_F(LevelGeneration, GroupsComeNearTheBudgetAndStopWhereItCannotBeMet) {
    EnemyData* weak = kinds.Add(10);
    EnemyData* middle = kinds.Add(20);
    EnemyData* strong = kinds.Add(40);
    BattleEnemiesGenerationSelector selector({{weak, 1}, {middle, 1}, {strong, 1}});
    struct Case {
        int count;
        float health;
    };
    // The cases cover a budget that can be met, a tighter one, one too large for twelve enemies
    // (12 * 40 is only 480), a negative one, and a count smaller than the number of kinds.
    for (const auto [count, health] : {Case{12, 300}, Case{12, 150}, Case{12, 2000}, Case{12, -50}, Case{2, 10}}) {
        const auto groups = selector.GetGroups(3, count, health);
        ASSERT_EQ(groups.size(), 3u);
        std::vector<EnemyItem> all;
        for (const auto& group : groups) all.insert(all.end(), group.begin(), group.end());
        // One of each kind is always added on top of what the budget allows.
        EXPECT_GE(all.size(), 3u);
        // One of each kind costs 10 + 20 + 40 = 70, so a smaller budget is overshot anyway and is
        // not checked. Above that, the total may pass the budget by at most one enemy of the
        // strongest kind.
        if (health >= 70 && health < 2000) EXPECT_LE(TotalHealth(all), health + 40) << count << " " << health;
        // Nothing stronger is left to raise them to: the drawn ones and the strong one of each kind.
        if (health == 2000) EXPECT_EQ(std::ranges::count(all, strong, &EnemyItem::Data), count - 2);
        // Groups are balanced: the strongest goes first into the weakest group.
        std::vector<float> totals;
        for (const auto& group : groups) totals.push_back(TotalHealth(group));
        // Filling the weakest group first keeps the spread within the health of one strongest
        // enemy, 40.
        EXPECT_LE(std::ranges::max(totals) - std::ranges::min(totals), 40.f);
    }
    EXPECT_TRUE(selector.GetGroups(0, 10, 100).empty());
}

TEST_F(LevelGeneration, EnemiesFillTheGapsBetweenTheRoadsItemsClearOfThem) {
    BattleLevelGeneratorSettings settings;
    settings.BattlePower = 400;
    EnemyData* weak = kinds.Add(10);
    settings.Enemies = {{weak, 1}, {kinds.Add(30), 1}};
    BattleEnemiesGenerator generator({}, 12, {}, settings);

    const LevelItems road{At<GateItem>(10), At<BarrelItem>(30, 2), At<GateItem>(50), At<FenceItem>(70)};
    const auto enemies = generator.Create(road);
    ASSERT_GE(enemies.size(), 6u);
    int placed = 0;
    for (const EnemyItem& enemy : enemies) {
        // An enemy still at the origin counts as unplaced and is left out of the position checks.
        // More than half must have found a place, so the test cannot pass by skipping them.
        if (enemy.Position == Vec3(0)) continue;
        ++placed;
        EXPECT_TRUE(IsFreePosition(enemy.Position, road));
        EXPECT_TRUE(enemy.Position.z >= 10 && enemy.Position.z < 70) << enemy.Position.z;
        EXPECT_LE(std::abs(enemy.Position.x), 5.f);
    }
    EXPECT_GT(placed, static_cast<int>(enemies.size()) / 2);
    // The first group is of the weakest kind, in the first gap.
    EXPECT_EQ(enemies.front().Data, weak);
    EXPECT_LT(enemies.front().Position.z, 30);

    // Items that give a single stretch (10 to 20, with 10.5 too near its start) bring the first group alone.
    const auto few = generator.Create({At<GateItem>(10), At<GateItem>(10.5f), At<GateItem>(20)});
    EXPECT_TRUE(few.size() == 3 || few.size() == 4);
    // A single item has no second one to form a stretch with, which is an error rather than an
    // empty result.
    EXPECT_THROW(generator.Create({At<GateItem>(10)}), Error);
}

TEST_F(LevelGeneration, WavesShareTheLevelAndLeaveRoomForMore) {
    BattleLevelGeneratorSettings settings;
    EnemyData* one = kinds.Add(10);
    EnemyData* two = kinds.Add(20);
    settings.Enemies = {{one, 1}, {two, 2}};
    settings.WavesCount = 2.5f;
    settings.EnemiesInWave = 7;
    // Shares of EnemiesInWave, rounded down: 0.5 * 7 = 3.5 gives 3, then 7, and 4/7 gives 4. The
    // 2.5 waves are rounded up to three.
    settings.EnemiesInWavesPercent = {0.5f, 1, 4.f / 7};
    BattleLevelGeneratorBaseSettings base;
    base.InteractivePaddings = {10, 10};
    BattleEnemiesWavesGenerator generator({0, 100}, 12, base, settings);

    const auto enemies = generator.Create({});
    // 3, 7 and 4 enemies over three waves 40 long.
    ASSERT_EQ(enemies.size(), 14u);
    // Enemies come back wave by wave, so positions in the list tell the waves apart: 0 to 2, 3 to
    // 9 and 10 to 13. The waves start at z 10, 50 and 90.
    EXPECT_TRUE(std::ranges::all_of(enemies.begin(), enemies.begin() + 3,
                                    [](const EnemyItem& e) { return e.Position.z >= 10 && e.Position.z < 50; }));
    EXPECT_TRUE(std::ranges::all_of(enemies.begin() + 10, enemies.end(),
                                    [](const EnemyItem& e) { return e.Position.z >= 90 && e.Position.z < 130; }));
    // Of four, one of the first kind and two of the second, and one more of either.
    const auto last = std::vector<EnemyItem>(enemies.begin() + 10, enemies.end());
    EXPECT_GE(std::ranges::count(last, one, &EnemyItem::Data), 1);
    EXPECT_GE(std::ranges::count(last, two, &EnemyItem::Data), 2);

    const auto more = generator.CreateAdditional(
        {{two, PlaceMethod::Last}, {one, PlaceMethod::Position, {1, 0, 5}}, {one, PlaceMethod::Wave, {}, 1}},
        {At<GateItem>(40), At<GateItem>(80)});
    // Last means 3 beyond the furthest given item, here the gate at 80.
    EXPECT_EQ(more[0].Position, Vec3(0, 0, 83));
    EXPECT_EQ(more[1].Position, Vec3(1, 0, 5));
    EXPECT_EQ(more[2].Position.x, 0);
    // Waves are numbered from zero, so wave 1 is the second, from 50 to 90.
    EXPECT_TRUE(more[2].Position.z >= 50 && more[2].Position.z < 90);
}

TEST_F(LevelGeneration, ADraftLaysTheRoadThenItsGatesBarrelsAndEnemiesInOrder) {
    WeaponConfig weapon;
    BattleLevelGeneratorSettings settings;
    settings.BattlePower = 300;
    settings.LevelDuration = 30;
    settings.GatesCount = 4;
    settings.BarrelsCount = 3;
    settings.WeaponRewards = {&weapon};
    settings.BoostTypes = {{BoostType::AddUnit, {1, 3}}};
    settings.Enemies = {{kinds.Add(10), 1}, {kinds.Add(25), 1}};
    settings.RoadGenerationSettings = {RoadType::Shelter, -10, 1, 14};

    const LevelDraft draft = DraftLevel(settings, Content::Load<RoadGenerationConfigs>("balance/battle/roads"));
    EXPECT_EQ(draft.Tiles.size(), 14u);
    int barrels = 0;
    int enemies = 0;
    // Gates are counted by distinct z, because two gates of one pair share a z and fill a single
    // place of the four.
    std::set<float> gatePlaces;
    for (std::size_t i = 0; i < draft.Items.size(); ++i) {
        const LevelItem& item = *draft.Items[i];
        // Equal z is allowed, as for the two gates of a pair.
        if (i > 0) EXPECT_GE(item.Position.z, draft.Items[i - 1]->Position.z);
        EXPECT_LT(item.Position.z, 30 * 8.5f);
        if (dynamic_cast<const GateItem*>(&item)) gatePlaces.insert(item.Position.z);
        barrels += dynamic_cast<const BarrelItem*>(&item) != nullptr;
        enemies += dynamic_cast<const EnemyItem*>(&item) != nullptr;
    }
    EXPECT_EQ(gatePlaces.size(), 4u);
    EXPECT_EQ(barrels, 3);
    EXPECT_GE(enemies, 3);

    const std::string text = WriteLevel(settings, draft);
    // Only fragments are compared, since positions and tile choices are drawn at random.
    EXPECT_THAT(text, testing::HasSubstr("type: BattleLevelInfo\nbattlePower: 300\n"));
    EXPECT_THAT(text, testing::HasSubstr("  - {item: Barrel, position: ["));
    EXPECT_THAT(text, testing::HasSubstr("    - templates/battle/levels/road/shelter-"));
}

} // namespace
} // namespace greenhold::battle
