/*
 * Checks campaign rules against the running Main scene, whose services the tests reach through
 * Get: the level order past the end, level conditions, hero upgrades and displayed figures. Tests
 * that need small, known numbers register their own content text under a name and load it back by
 * that name. Progression and hero storage are shared with the running game, so a test sets its
 * level or gives its supplies before it asks for results. Some tests restart or kill the game to
 * see what the save brings back.
 */
#include "engine/assets/Content.h"
#include "game/campaign/Conditions.h"
#include "game/campaign/heroes/HeroInfo.h"
#include "game/campaign/heroes/HeroUpgrades.h"
#include "game/campaign/heroes/UpgradeHeroPanel.h"
#include "game/campaign/progression/BattleLevelsProgression.h"
#include "game/campaign/progression/LevelsRewards.h"
#include "game/core/saves/FileSaveLoad.h"
#include "game/core/startup/ScenesSwitcher.h"
#include "game/economy/supplies/Storages.h"
#include "support/GameTest.h"

namespace greenhold {
namespace {

using enum SupplyType;

class Campaign : public GameTest {
protected:
    void SetUp() override { Enter("Main"); }
    void Give(SupplyType type, int count) { Get<Storages>()[type].PutImmediately(type, count); }
};

TEST_F(Campaign, PastItsEndTheCampaignLoopsWithGrowingRewards) {
    auto& progression = Get<BattleLevelsProgression>();
    // The authored levels end at index 29. Index 30 falls back to 20, 39 reaches 29 again, and 40
    // starts over from 0.
    for (const auto& [index, looped] : {std::pair{29, 29}, {30, 20}, {39, 29}, {40, 0}})
        EXPECT_EQ(progression.GetLoopedLevelIndex(index), looped);
    // The valley goes on as its arena: the fourth level past the end is the third of its loop levels, level 23.
    progression.SetLevel(33);
    // Addresses are compared, so the looped level must be the very same entry. Indices count from
    // zero: level 23 is index 22.
    EXPECT_EQ(&progression.CurrentLevel(), &progression.GetLevelInfo(22));
    // Only the layout is reused: the power shown is that of index 29, not the lower one of the
    // replayed level.
    EXPECT_EQ(progression.GetCurrentLevelBattlePower(), progression.GetLevelInfo(29).BattlePower);

    const auto& rewards = Get<LevelsRewardsDistributor>();
    ASSERT_NE(rewards.GetReward(23).Part, nullptr);
    EXPECT_EQ(rewards.GetReward(33).Part, nullptr);
    // Index 33 lies four levels past 29, and those four add 12 caps in all.
    EXPECT_EQ(rewards.GetReward(33).Rewards.At(Caps), rewards.GetReward(29).Rewards.At(Caps) + 12);
}

TEST_F(Campaign, AnArenaFightComesThirdAndThenEverySixth) {
    Global<Content>().AddText("arena", R"(
        type: BattleLevelsGroups
        locations:
          - items: [{battlePower: 1}]
            infinityArenaLevels:
              arenaFightLevels: [{battlePower: 100}, {battlePower: 101}]
              loopLevels: [{battlePower: 10}, {battlePower: 11}, {battlePower: 12}])");
    FileSaveLoad saves(nullptr);
    BattleLevelsProgression progression(Content::Load<BattleLevelsGroups>("arena"), saves, Get<ScenesSwitcher>());
    // Next runs before each check, so the single authored item is never compared. Fights take the
    // third and ninth places, and the loop resumes where it stopped: 10, 11, fight 100, then 12.
    for (const int power : {10, 11, 100, 12, 10, 11, 12, 10, 101, 11}) {
        progression.Next();
        EXPECT_EQ(progression.CurrentLevel().BattlePower, power) << progression.CurrentLevelIndex();
    }
}

TEST_F(Campaign, ALevelConditionHoldsAtItsLevelOfItsLocationOnly) {
    Global<Content>().AddText("test/conditions", R"(
type: ConditionsCollection
items:
  - {type: CurrentLevelCondition, level: 3, location: 1}
  - {type: CurrentLevelCondition, level: 3, location: 2}
)");
    const auto& conditions = Content::Load<ConditionsCollection>("test/conditions");
    ConditionsState state(conditions, Context::Of(Global<World>().ActiveScene().Root())->GetContainer());

    auto& progression = Get<BattleLevelsProgression>();
    // SetLevel counts from zero and the condition from one, so level 3 holds at index 2. One state
    // is asked throughout, so its answer has to follow each change.
    for (const auto& [level, holds] : {std::pair{1, false}, {2, true}, {3, false}}) {
        progression.SetLevel(level);
        EXPECT_EQ(state.IsTrue(*conditions[0]), holds) << level;
        EXPECT_FALSE(state.IsTrue(*conditions[1])) << level;
    }
}

TEST_F(Campaign, TheLevelCheatCannotStoreANegativeIndex) {
    Play("cheat battle-set-level -4\n restart\n until scene Main");
    EXPECT_EQ(Get<BattleLevelsProgression>().CurrentLevelIndex(), 0);
}

TEST_F(Campaign, AHeroRisesToItsCapAndBuysTheNextGradeWithGems) {
    auto& rules = Get<HeroUpgradeRules>();
    const HeroStorageInfo& hero = *Get<HeroesStorage>().AllUnlockedHeroes().At(HeroName::Zezeziv);
    EXPECT_FALSE(rules.HasAvailableAction());
    // Far more caps than needed, so the loop below stops at the level cap and not for want of
    // money.
    Give(Caps, 100000);
    while (rules.TryRaiseLevel(hero)) continue;
    EXPECT_EQ(hero.Level, 10);

    // Tops gems up to exactly the shortfall, so that purchase and grade together leave gems,
    // crystals and cards at zero.
    Give(Gems, rules.Shortfall(hero).Gems - Get<Storages>()[Gems].Count());
    rules.BuyShortfall(hero);
    EXPECT_TRUE(rules.TryRaiseGrade(hero));
    EXPECT_EQ(Get<Storages>()[Gems].Count() + Get<Storages>()[DevoCrystal].Count() + hero.CardsCount, 0);
    EXPECT_TRUE(rules.TryRaiseLevel(hero));

    Play("wait 0.1\n kill\n until scene Main");
    // The kill ended the game that owned the hero reference, so the hero is looked up anew.
    EXPECT_EQ(Get<HeroesStorage>().AllHeroes().At(HeroName::Zezeziv)->Level, 11);
    EXPECT_THROW(Get<HeroesStorage>().AddCards(HeroName::Simon, 1), Error);
}

TEST_F(Campaign, TheSheetCutsAHerosAuthoredFiguresToWholeNumbers) {
    Global<Content>().AddText("balance/test/figures", R"(
        type: HeroConfig
        stats: [{attackDamage: 10.6, health: 99.2}, {attackDamage: 12, health: 120}]
        gradeStats: [{}, {attackDamage: 0.5, health: 1}])");
    const auto& config = Content::Load<HeroConfig>("balance/test/figures");
    EXPECT_EQ(config.TopLevel(), 2);
    struct Shown {
        int Level, Grade;
        std::vector<std::string> Sheet;
    };
    // Past either list a hero has the figures of its last entry.
    for (const auto& [level, grade, sheet] : {
             Shown{1, 0, {"10", "99"}},
             Shown{1, 1, {"11", "100"}},
             Shown{2, 0, {"12", "120"}},
             Shown{2, 1, {"12", "121"}},
             Shown{9, 7, {"12", "121"}},
         }) {
        // Level and grade figures are added before the cut: 10.6 + 0.5 is 11.1 and shows 11, while
        // cutting each first would show 10. Levels count from one, grades from zero.
        const float damage = config.Stats(level).AttackDamage + config.GradeStats(grade).AttackDamage;
        const float health = config.Stats(level).Health + config.GradeStats(grade).Health;
        EXPECT_EQ((std::vector{SheetFigure(damage), SheetFigure(health)}), sheet) << level << " " << grade;
    }
}

} // namespace
} // namespace greenhold
