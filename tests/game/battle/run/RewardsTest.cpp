/*
 * Checks what a battle pays and plays at its end: the consolation after a loss, the multiplied
 * reward that is paid once, the chests in both level reward tables, and the sound of an enemy's
 * death. The reward and sound tests need only values and lambdas, while the chest test loads the
 * tables by content path, so a change of balance data alone can fail it.
 */
#include "engine/assets/Content.h"
#include "game/battle/run/BattleFeedbacks.h"
#include "game/battle/run/ResultStates.h"
#include "game/campaign/progression/LevelsRewards.h"

#include <gmock/gmock.h>

#include "support/EngineTest.h"

namespace greenhold::battle {
namespace {

using enum SupplyType;

TEST(BattleRewards, ALostBattlePaysTheRoundedUpShareOfEachCurrencyThatHasOne) {
    LevelReward reward;
    reward.Rewards = {{Caps, 5}, {Gems, 5}, {Wood, 5}};
    // Half of 5 is 2.5 and pays 3; a quarter is 1.25 and still pays 2, which rounding to the
    // nearest would not give. A whole share pays exactly 5.
    for (const auto& [share, paid] : {std::pair{0.5f, 3}, {0.25f, 2}, {1.f, 5}}) {
        const auto amounts = GameOverState::ConsolationAmounts(reward, {{Caps, share}, {Wood, 1.f}});
        ASSERT_EQ(amounts.size(), 1u) << "Gems have no share and Wood is no currency";
        EXPECT_EQ(amounts[0], std::pair(Caps, paid)) << share;
    }
}

TEST(BattleRewards, TheMultipliedRewardIsPaidOnceHoweverTheButtonIsAnswered) {
    bool locked = false;
    bool adReady = false;
    int grants = 0;
    MultipliedReward offer;
    offer.Attach({.SetLocked = [&](bool value) { locked = value; }, .IsAdReady = [&] { return adReady; }});
    auto grant = [&](float) { ++grants; };

    offer.Start(false);
    EXPECT_FALSE(locked) << "no ad to wait for";
    adReady = true;
    offer.Start(false);
    EXPECT_TRUE(locked);
    offer.OnAdResult(false, grant);
    EXPECT_FALSE(locked) << "a failed ad gives the screen back";

    // A token answers before the press is heard, with the screen still open.
    offer.OnAdResult(true, grant);
    EXPECT_TRUE(locked);
    // The reward is paid by now, so a late press, a second good ad result and the free claim must
    // each leave the count at 1 and the screen locked.
    offer.Start(false);
    offer.OnAdResult(true, grant);
    offer.TakeFree(grant);
    EXPECT_EQ(grants, 1);
    EXPECT_TRUE(locked);
}

// A chest on the road opens into cards: one that would stand only for the level's own supplies grants nothing more.
using LevelsContent = EngineTest;

TEST_F(LevelsContent, EveryChestThatALevelShowsHoldsCards) {
    for (const std::string_view location : {"balance/campaign/rewards", "balance/campaign/pass-rewards"}) {
        int level = 0;
        for (const LevelReward& reward : Content::Load<LevelsRewards>(std::string(location))) {
            ++level;
            if (reward.HasChestReward) EXPECT_NE(reward.Chest, HeroRarity::Common) << location << ", level " << level;
        }
    }
}

TEST(BattleFeedbacks, EachEnemyKindHasItsDeathSound) {
    using enum AudioFeedbackType;
    // The grade picks the sound only among the insects here; a zombie boss is expected to sound
    // like a zombie, and a raider has no sound, so callers must handle an empty result.
    EXPECT_EQ(EnemyDeathSound(EnemyVariation::Zombie, EnemyPowerType::Boss), ZombieDeath);
    EXPECT_EQ(EnemyDeathSound(EnemyVariation::Spider, EnemyPowerType::Common), InsectDeath);
    EXPECT_EQ(EnemyDeathSound(EnemyVariation::Cockroach, EnemyPowerType::Elite), InsectEliteDeath);
    EXPECT_EQ(EnemyDeathSound(EnemyVariation::Spider, EnemyPowerType::Boss), InsectBossDeath);
    EXPECT_EQ(EnemyDeathSound(EnemyVariation::Raider, EnemyPowerType::Common), std::nullopt);
}

} // namespace
} // namespace greenhold::battle
