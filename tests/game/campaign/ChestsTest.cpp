/*
 * Opens chests in the running Main scene and checks what is rolled, shown, granted and saved.
 * Rewards come from the distributor, pass through the tracker that settles them, and are revealed
 * by an opening sequence, which the shop starts or a test builds directly. Rolls depend on the
 * level and on the history of earlier ones, so tests set the level first and the order of their
 * calls matters. Several tests kill or restart the game midway to prove that what is owed arrives
 * once.
 */
#include "engine/assets/Content.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/storage/SaveStore.h"
#include "game/campaign/chests/AllChestRewardsPanel.h"
#include "game/campaign/chests/ChestRewardsDistributor.h"
#include "game/campaign/chests/ChestRewardsTracker.h"
#include "game/campaign/chests/TreasureShop.h"
#include "game/campaign/heroes/HeroesStorage.h"
#include "game/core/ads/Ads.h"
#include "game/economy/supplies/Storages.h"
#include "support/GameTest.h"

namespace greenhold {
namespace {

using enum ChestRewardType;
using enum HeroName;
using enum HeroRarity;

class ChestsTest : public GameTest {
protected:
    void SetUp() override { Enter("Main"); }

    int Count(SupplyType type) { return Get<Storages>()[type].Count(); }
    int Cards(HeroName hero) { return Get<HeroesStorage>().AllHeroes().At(hero)->CardsCount; }
    // The reward type is RareCard whatever the hero's own rarity, since these tests care only
    // about the hero and the count.
    ChestReward CardsOf(HeroName hero, int count) {
        return Get<ChestRewardCreator>().CreateHeroReward(RareCard, hero, count);
    }
    // Shows an opening without going through the shop, so no price, timer or roll is involved. The
    // short wait lets the sequence start before a test taps on it.
    OpenChestSequence& Present(ChestOpening opening) {
        auto& sequence = Instantiate(Content::Load<Template>("templates/chests/opening")).Require<OpenChestSequence>();
        sequence.Load(std::move(opening));
        Play("wait 0.1");
        return sequence;
    }
};

TEST_F(ChestsTest, TheChestsReseedTheGamesDrawsFromTheClocksMillisecond) {
    Get<ChestRewardsDistributor>().Initialize();
    // What is left of the current second, in the clock's own unit. It matches the seed only if
    // Initialize saw the same instant, so nothing that moves time may come between the two.
    const auto millisecond = Time::LocalNow().time_since_epoch() % std::chrono::seconds(1);
    RandomStream expected(static_cast<std::uint64_t>(millisecond.count()));
    // One equal draw could be chance; three in a row from a range this wide hardly can.
    for (int draw = 0; draw < 3; ++draw) EXPECT_EQ(Random::Range(0, 1000), expected.Range(0, 1000));
}

TEST_F(ChestsTest, RollsAreSortedAndEachPeriodHoldsExactlyOneBonusCard) {
    auto& distributor = Get<ChestRewardsDistributor>();
    // A chance of 15 in 100 makes a period of seven chests.
    for (int period = 1; period <= 6; ++period) {
        for (int chest = 0; chest < 7; ++chest)
            EXPECT_TRUE(std::ranges::is_sorted(distributor.GetRewards(Rare), {}, &ChestReward::RewardType));
        // The counter runs over all periods, so it must read 1 after 7 chests, 2 after 14 and 6
        // after 42. Two bonus cards in one period, or none, would break the equality.
        EXPECT_EQ(distributor.History().PossibleRewardReceived.At(Rare), period);
    }
}

TEST_F(ChestsTest, SingleCardsBringOneNewHeroInFiveAndAreSaved) {
    Play("cheat battle-set-level 5");
    // Four runs of five cards each: the count of new heroes is 1 after 5 cards and 4 after 20.
    for (int run = 1; run <= 4; ++run) {
        for (int card = 0; card < 5; ++card) Get<ChestRewardsDistributor>().GetHeroCardsReward(Rare, 1);
        EXPECT_EQ(Get<ChestRewardsDistributor>().History().ReceivedNewHeroes.At(Rare), run);
    }
    Play("wait 0.1\n kill\n until scene Main");
    // The kill drops everything in memory, so these 4 x 5 = 20 cards can only come from the save.
    EXPECT_EQ(Get<ChestRewardsDistributor>().History().CardsReceived.At(Rare), 20);
}

TEST_F(ChestsTest, ANewcomersFirstRareChestHoldsAHeroTheyDoNotHave) {
    // Past the first battle no Rare hero but the starting one could be drawn yet.
    Play("cheat battle-set-level 2");
    auto& distributor = Get<ChestRewardsDistributor>();
    // Held by value, so the second GetRewards below cannot change it. The hero card is looked for
    // at the back because rewards are sorted by type.
    const std::vector first = distributor.GetRewards(Rare);
    ASSERT_TRUE(first.back().Hero);
    EXPECT_EQ(first.back().Hero->Info.Name, Cowghoul);
    EXPECT_TRUE(first.back().Hero->IsNewHero);
    // He comes once: the next chest is rolled as any other.
    for (const ChestReward& reward : distributor.GetRewards(Rare))
        if (reward.Hero) EXPECT_NE(reward.Hero->Info.Name, Cowghoul);
}

TEST_F(ChestsTest, AnyChestOfTheEleventhLevelIsSimons) {
    Play("cheat battle-set-level 12");
    EXPECT_EQ(Get<ChestRewardsDistributor>().GetRewards(Legendary).back().Hero->Info.Name, Simon);
    // A Legendary chest was asked for, yet it is the Rare count that reads 1.
    EXPECT_EQ(Get<ChestRewardsDistributor>().History().OpenedChestsCount.At(Rare), 1);
}

TEST_F(ChestsTest, AnInterruptedOpeningGrantsEverythingOnce) {
    Play("cheat add-gems");
    Get<HeroesStorage>().UnlockHero(Friday);
    // Two endings with three tap counts make six openings. At 150 gems each they cost 900, which
    // the cheat above has to cover.
    for (const std::string ending : {"restart", "kill"})
        for (const int taps : {0, 2, 4}) {
            // Read anew in each round, because the rounds before have already changed the
            // balances.
            const int caps = Count(SupplyType::Caps);
            const int crystals = Count(SupplyType::DevoCrystal);
            const int gems = Count(SupplyType::Gems);
            ASSERT_TRUE(Get<TreasureShop>().TryOpenChest(Epic));
            Play("wait 0.1");
            for (int tap = 0; tap < taps; ++tap) Play("tap NextReward\n wait 0.1");
            Play(ending + "\n until scene Main\n wait 0.5");
            // The sums are the same whether no reward, two or four were tapped through: what was
            // not yet shown is still paid, and what was shown is not paid again.
            EXPECT_EQ(Count(SupplyType::Caps), caps + 1500) << ending << taps;
            EXPECT_EQ(Count(SupplyType::DevoCrystal), crystals + 20) << ending << taps;
            EXPECT_EQ(Count(SupplyType::Gems), gems - 150) << ending << taps;
        }
}

TEST_F(ChestsTest, OnlyAFreeAdditionalRewardOutlastsAKill) {
    for (const bool isFree : {false, true}) {
        // The rewards in the list are owed in both rounds, but the additional one is kept through
        // the kill only when it is free.
        Get<ChestRewardsTracker>().FillRewards(Rare, {CardsOf(Zezeziv, 1)}, CardsOf(Simon, 3), isFree);
        Play("wait 0.1\n kill\n until scene Main\n wait 0.5");
        EXPECT_EQ(Get<HeroesStorage>().IsUnlocked(Simon), isFree);
    }
    // Simon came with 3 cards in the free round; unlocking him used one and left 2. Zezeziv got
    // one card in each of the two rounds.
    EXPECT_EQ(Cards(Simon), 2);
    EXPECT_EQ(Cards(Zezeziv), 2);
}

TEST_F(ChestsTest, AHeroIsNewOnceAndTheAdditionalCardIsGrantedOnce) {
    auto& sequence = Present({.Rewards = {CardsOf(Simon, 2), CardsOf(Simon, 3)}, .Additional = CardsOf(Simon, 10)});
    Play(
        "tap NextReward\n until visible NewHero\n tap NewHero\n tap NewHero\n wait 2\n"
        "tap NextReward\n wait 2\n expect hidden NewHero\n tap NextReward\n wait 1.5");
    // Made free, the additional card can be claimed by its button without an ad.
    sequence.Summary().AdditionalCard()->SetFree();
    Play("wait 0.1");
    auto& button = sequence.Summary().AdditionalCard()->ActiveButton().Require<Button>();
    // Both clicks arrive before any frame passes, so the second comes before the screen could have
    // hidden the button.
    button.Clicked.Raise();
    button.Clicked.Raise();
    Play("wait 1\n expect hidden NewHero");
    EXPECT_TRUE(sequence.Summary().AdditionalRewardReceived());
    // 2 + 3 + 10 cards, less the one that unlocks Simon, is 14. A second grant would make it 24.
    EXPECT_EQ(Cards(Simon), 14);
    // The face-down card had a row of its own for its buttons; its reward joins the row of the others.
    std::vector<Area> cards;
    for (Object* cell : sequence.Summary().Owner().Find("Cards")->Children())
        if (cell->IsActive() && !cell->IsDoomed() && cell->Get<ChestRewardCard>())
            cards.push_back(Rect::Of(*cell).WorldArea());
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_FLOAT_EQ(cards[2].Min.y, cards[0].Min.y);
    EXPECT_GT(cards[2].Min.x, cards[1].Min.x);
}

TEST_F(ChestsTest, SkippingIntoALastNewHeroFinishesOnce) {
    int finishes = 0;
    Present({.Rewards = {CardsOf(Simon, 1)}, .IsHeroCardReward = true, .Finished = [&finishes] { ++finishes; }});
    // Skipping goes on to the last reward but still stops for a new hero, whom two taps dismiss.
    // Finished may be raised by the skip or by the dismissal, not by both.
    Play("tap SkipButton\n until visible NewHero\n tap NewHero\n tap NewHero\n wait 0.1\n expect hidden NewHero");
    EXPECT_EQ(finishes, 1);
}

TEST_F(ChestsTest, ARareChestIsFreeOrEarnedByItsAdAndAnEpicOneNeedsItsGems) {
    auto& shop = Get<TreasureShop>();
    const int gems = Count(SupplyType::Gems);
    EXPECT_FALSE(shop.CanOpenChest(Epic));
    EXPECT_FALSE(shop.TryOpenChest(Epic));
    // A refused opening must not leave a sequence behind.
    EXPECT_FALSE(shop.Sequence());
    ASSERT_TRUE(shop.CanOpenChest(Rare));
    ASSERT_TRUE(shop.TryOpenChest(Rare));
    EXPECT_FALSE(shop.TryOpenChest(Rare)) << "while one opens";
    Play("wait 0.1");
    // The wait is eight hours and the text cuts to whole seconds: 0.1 s after opening, 7h 59m
    // 59.9s shows as 59s.
    EXPECT_EQ(shop.Timer().TimeToUnlock(), "07h 59m 59s");
    Play("tap SkipButton\n wait 0.1\n tap ConfirmButton\n wait 0.1");

    // Between two free ones only the ad of its popup gives it.
    EXPECT_FALSE(shop.CanOpenChest(Rare));
    EXPECT_FALSE(shop.TryOpenChest(Rare));
    EXPECT_FALSE(shop.Sequence());
    // Uses up the ad's free first time; otherwise the popup would give the chest without an ad
    // break.
    Get<Ads>().GetAccessorByID("rare_chest")->SetFirstTimeUsed();
    shop.Open();
    Play(
        "wait 0.3\n tap Shelf/RareChest\n wait 1\n tap Popup/AdButton\n until visible AdBreak within 5\n wait 6\n tap "
        "AdBreak/CloseButton\n wait 0.5");
    ASSERT_TRUE(shop.Sequence());
    Play("tap SkipButton\n wait 0.1\n tap ConfirmButton\n wait 0.1");
    EXPECT_EQ(Count(SupplyType::Caps), 1000);
    EXPECT_EQ(Count(SupplyType::Gems), gems);
    // Neither the free chest nor the one for an ad counts as a purchase.
    EXPECT_FALSE(DefaultSaveFile().HasKey("FirstChestPurchased"));
}

// Built on GameTest itself, because the ChestsTest fixture would enter Main, while this scene has
// to work on its own.
TEST_F(GameTest, TheSampleChestPlaysWithoutStorages) {
    Enter("OpenChest");
    Play("wait 0.5\n tap NextReward\n wait 2\n tap SkipButton\n wait 1\n tap ConfirmButton\n expect hidden Summary");
}

} // namespace
} // namespace greenhold
