/*
 * Runs the wheel of fortune in a town scene and checks what a spin costs, where it lands, what it
 * pays and what outlasts a kill or a restart. The scene's own wheel serves where windows, saves or
 * notifications matter; separate wheels over handwritten sectors serve for counting, weights and
 * amounts. Where a test needs a certain prize, it searches for a seed that draws it and seeds
 * again just before the spin, since the search itself uses up the draw. A started spin blocks the
 * next until it is stabilized, so tests that spin repeatedly end each spin by hand.
 */
#include "engine/base/Random.h"
#include "game/campaign/chests/ChestRewardsDistributor.h"
#include "game/campaign/chests/ChestRewardsTracker.h"
#include "game/core/ads/Ads.h"
#include "game/core/player/Player.h"
#include "game/core/saves/ISaveLoad.h"
#include "game/core/startup/ScenesSwitcher.h"
#include "game/core/triggers/GameObserversUpdater.h"
#include "game/offers/wheel/WheelOfFortune.h"
#include "game/offers/wheel/WheelOfFortuneWindow.h"
#include "game/presentation/feedback/Feedbacks.h"
#include "game/presentation/windows/WindowsManager.h"
#include "game/settlement/hud/InGameNotifications.h"
#include "game/settlement/logistics/ExtraSupplies.h"
#include "game/settlement/offers/WheelOfFortuneNotifications.h"
#include "support/TownTest.h"

namespace greenhold::settlement {
namespace {

constexpr auto WheelReady = InGameNotificationType::WheelOfFortuneAdsAvailable;

class WheelOfFortuneTest : public TownTest {
protected:
    // Looked up on each call instead of being kept, so that a test which reloads the scene asks
    // for the wheel again afterwards.
    WheelOfFortuneSystem& Wheel() { return Get<WheelOfFortuneSystem>(); }
    AdsAccessor& Accessor() { return *Get<Ads>().GetAccessor(Wheel().Data().SpinAdsConfig); }
    // Counts entries instead of asking whether one exists, so a notification told twice shows up
    // as 2.
    int Notified() {
        return static_cast<int>(std::ranges::count_if(Get<InGameNotifications>().Notifications,
                                                      [](const auto& entry) { return entry->Type == WheelReady; }));
    }
    // Raises the observer named in the wheel's data by hand, which stands in for building the
    // stand; the wheel's own notification tracker stays quiet until then.
    void StandUp() { Get<GameObserversUpdater>().Shoot(*Wheel().Data().BuildingObserver); }
    // A wheel of the scene's collaborators over other sectors.
    std::unique_ptr<WheelOfFortuneSystem> Make(const WheelOfFortuneData& data) {
        // The wheel keeps reading the caller's data after construction, so data, and the rewards
        // its sectors point to, must outlive the wheel.
        return std::make_unique<WheelOfFortuneSystem>(
            data, Named<WheelOfFortuneBuilding>("WheelOfFortune/Stand"), Get<Storages>(), Get<WindowsManager>(),
            Get<ChestRewardsDistributor>(), Get<ChestRewardsTracker>(), Get<ChestRewardsGranter>(), Get<LevelEstates>(),
            Get<Feedbacks>(), Get<Player>(), Get<ScenesSwitcher>());
    }
    // The caller has to hold the returned pointer: RewardsPerSector takes only the raw one and
    // owns nothing.
    static std::unique_ptr<wheel::SupplyReward> Supplies(OrderedMap<SupplyType, int> amounts, int weight = 1) {
        auto reward = std::make_unique<wheel::SupplyReward>();
        reward->SupplyDictionary = std::move(amounts);
        reward->Weight = weight;
        return reward;
    }
    // A seed whose first draw is a sector of that supply alone, and the sector.
    std::pair<std::uint64_t, int> SeedFor(SupplyType type) {
        const auto rewards = Wheel().GetWheelReward();
        // The search has no upper bound, so it ends only if some sector lists the wanted supply
        // first. On return the draw has already been taken from the generator; a caller must seed
        // again with the returned seed to get the same sector from Spin.
        for (std::uint64_t seed = 1;; ++seed) {
            Random::Seed(seed);
            const int sector = Wheel().GetWinningSector();
            if (rewards[sector].IsSupplies() && rewards[sector].Supplies.begin()->first == type) return {seed, sector};
        }
    }
    // The type of each spin told so far.
    std::vector<std::string> SpinsLogged() {
        std::vector<std::string> types;
        // The marker "spin_get; " is 10 characters long, so the text starts at + 10 and runs to
        // the next comma: "spin_get; type=free, ..." gives "type=free". Without a comma the length
        // is huge and substr stops at the line's end.
        for (std::string_view line : Game().LogLines())
            if (const auto at = line.find("spin_get; "); at != std::string_view::npos)
                types.emplace_back(line.substr(at + 10, line.find(',', at) - at - 10));
        return types;
    }
    // Spins and lets the spin end at once, so that the next may start.
    void SpinNow(WheelOfFortuneSystem& wheel, SpinType type) {
        // A refusal from Spin is dropped here, so callers have to check the spin count or the log
        // to know that the spin took place.
        wheel.Spin(type);
        wheel.SetStabilized(true);
    }
};

TEST_F(WheelOfFortuneTest, FreeGemAndAdSpinsCountTowardsTheNextFreeSpin) {
    WheelOfFortuneData data;
    const auto caps = Supplies({{SupplyType::Caps, 10}});
    data.RewardsPerSector = {caps.get()};
    const auto wheel = Make(data);
    Storage& gems = Stored(SupplyType::Gems);

    // A new player's first gem-button spin is free and counts; an ad spin before it does not use it up.
    SpinNow(*wheel, SpinType::Advertisement);
    // FirstActivation turns true only when the free first spin is used through the gem button, so
    // after the ad spin it is still false and the free spin still on offer.
    EXPECT_FALSE(wheel->FirstActivation);
    EXPECT_TRUE(wheel->CanFreeSpin());
    SpinNow(*wheel, SpinType::Gems);
    EXPECT_TRUE(wheel->FirstActivation);
    EXPECT_EQ(wheel->SpinCount, 2);
    EXPECT_EQ(SpinsLogged(), (std::vector<std::string>{"type=advertisement", "type=free"}));

    // Without the gems a paid spin does nothing at all.
    int started = 0;
    // Subscribed after the first two spins, so started counts only what follows.
    wheel->OnSpinStart.Subscribe(wheel.get(), [&](int) { ++started; });
    EXPECT_FALSE(wheel->CanSpin(SpinType::Gems));
    EXPECT_EQ(wheel->Spin(SpinType::Gems), Refusal::TooFewGems);
    EXPECT_EQ(started, 0);
    EXPECT_EQ(wheel->SpinCount, 2);

    // Four spins at 150 gems leave 620 - 600 = 20. That is too little for a fifth, so the last
    // gem-button spin below can only succeed as a free one.
    gems.PutImmediately(SupplyType::Gems, 4 * 150 + 20);
    for (int paid = 0; paid < 4; ++paid) SpinNow(*wheel, SpinType::Gems);
    EXPECT_EQ(gems.Count(), 20);
    // Written at once, so that a kill cannot give the spins back.
    EXPECT_EQ(Get<ISaveLoad>().Load("Gems", 0, SaveGroup::Storages), 20);
    // Two spins from before plus four paid ones; the refused one added nothing.
    EXPECT_EQ(wheel->SpinCount, 6);
    // Ads may carry the counter past the threshold; the free spin then spends six of it.
    SpinNow(*wheel, SpinType::Advertisement);
    EXPECT_EQ(wheel->SpinCount, 7);
    SpinNow(*wheel, SpinType::Gems);
    // The counter drops from 7 to 7 - 6 = 1 instead of to zero, so the extra ad spin is carried
    // over to the next round.
    EXPECT_EQ(wheel->SpinCount, 1);
    EXPECT_EQ(gems.Count(), 20);
    // Four paid, one ad and one free spin; the refused spin raised no start event.
    EXPECT_EQ(started, 6);
    const std::vector<std::string> spins = SpinsLogged();
    EXPECT_EQ(std::ranges::count(spins, "type=gems"), 4);
    EXPECT_EQ(spins.back(), "type=free");
}

TEST_F(WheelOfFortuneTest, ASpinInProgressTakesNoOther) {
    // The first gem-button spin of a new player is free, so no gems have to be stocked. It is left
    // unstabilized on purpose: that is what makes the next call answer NotYet.
    EXPECT_EQ(Wheel().Spin(SpinType::Gems), Refusal::None);
    EXPECT_FALSE(Wheel().IsStabilized());
    EXPECT_EQ(Wheel().Spin(SpinType::Advertisement), Refusal::NotYet);
    EXPECT_EQ(Wheel().SpinCount, 1);
}

TEST_F(WheelOfFortuneTest, SectorsAreDrawnByWeightWithWeightsBelowOneCountedAsOne) {
    WheelOfFortuneData data;
    const auto none = Supplies({{SupplyType::Caps, 1}}, 0), one = Supplies({{SupplyType::Caps, 2}}, 1),
               two = Supplies({{SupplyType::Caps, 3}}, 2);
    data.RewardsPerSector = {none.get(), one.get(), two.get()};
    const auto wheel = Make(data);
    Random::Seed(7);
    std::array<int, 3> drawn{};
    constexpr int Draws = 20000;
    for (int i = 0; i < Draws; ++i) ++drawn.at(wheel->GetWinningSector());
    // Weights 0, 1 and 2 count as 1, 1 and 2, a total of 4, so the expected shares are 5000, 5000
    // and 10000 draws, give or take 400. Were the zero taken literally, the first sector would
    // never come up and the others would get about 6667 and 13333.
    EXPECT_NEAR(drawn[0], Draws / 4, Draws / 50);
    EXPECT_NEAR(drawn[1], Draws / 4, Draws / 50);
    EXPECT_NEAR(drawn[2], Draws / 2, Draws / 50);

    // A test spin lands where it is told, and still counts.
    data.TestSpin = true;
    // Changed after the wheel was made and still obeyed, because the wheel reads this very object.
    data.TargetSection = 2;
    std::vector<int> sectors;
    wheel->OnSpinStart.Subscribe(wheel.get(), [&](int sector) { sectors.push_back(sector); });
    for (int i = 0; i < 5; ++i) SpinNow(*wheel, SpinType::Advertisement);
    EXPECT_EQ(sectors, std::vector<int>(5, 2));
    // Only the five spins count; the 20000 bare draws above left the counter alone.
    EXPECT_EQ(wheel->SpinCount, 5);
}

TEST_F(WheelOfFortuneTest, SuppliesGrowWithThePlayersLevelAndCapsAlsoWithTheLocation) {
    WheelOfFortuneData data;
    const auto caps = Supplies({{SupplyType::Caps, 100}}), crystal = Supplies({{SupplyType::DevoCrystal, 10}}),
               mixed = Supplies({{SupplyType::Wood, 50}, {SupplyType::Gems, 5}, {SupplyType::Water, 2}});
    wheel::HeroCardReward card;
    data.RewardsPerSector = {caps.get(), crystal.get(), mixed.get(), &card};
    Get<Player>().SetLevel(3);
    // The location is read once, when the wheel is made: setting it back to 0 right after does not
    // lower the amounts below. The player's level is read at each GetWheelReward call instead.
    Get<ScenesSwitcher>().SetCompletedLevels(1);
    const auto wheel = Make(data);
    Get<ScenesSwitcher>().SetCompletedLevels(0);

    const std::vector<WheelReward> rewards = wheel->GetWheelReward();
    ASSERT_EQ(rewards.size(), 4u);
    // 100 caps times level 3, doubled for the one completed location, make 600; at level 4 the
    // same sector gives 800.
    EXPECT_EQ(rewards[0].Supplies.At(SupplyType::Caps), 600);
    EXPECT_EQ(rewards[1].Supplies.At(SupplyType::DevoCrystal), 20);
    // In the order written.
    const std::vector<std::pair<SupplyType, int>> written(rewards[2].Supplies.begin(), rewards[2].Supplies.end());
    // Compared as a list of pairs because the order matters too. Wood and water are tripled at
    // level 3, while gems stay at 5.
    EXPECT_EQ(written, (std::vector<std::pair<SupplyType, int>>{
                           {SupplyType::Wood, 150}, {SupplyType::Gems, 5}, {SupplyType::Water, 6}}));
    EXPECT_FALSE(rewards[3].IsSupplies());
    // It follows the level as it rises.
    Get<Player>().SetLevel(4);
    EXPECT_EQ(wheel->GetWheelReward()[0].Supplies.At(SupplyType::Caps), 800);
}

TEST_F(WheelOfFortuneTest, TheWheelLandsOnTheDrawnSectorAndItsSuppliesArriveEvenIfThePopupGoesAtOnce) {
    const auto [seed, sector] = SeedFor(SupplyType::Caps);
    const int caps = Wheel().GetWheelReward()[sector].Supplies.At(SupplyType::Caps);
    const int before = Stored(SupplyType::Caps).CountWithIncoming();

    Get<WindowsManager>().Open(WindowKey::WheelOfFortuneWindow);
    Play("wait 1");
    // Seeded again here because the search in SeedFor has already consumed the draw, and the
    // frames played since may have drawn more.
    Random::Seed(seed);
    Wheel().Spin(SpinType::Gems);
    Play("until visible WheelOfFortuneRewardPopup within 10");
    auto& window =
        dynamic_cast<WheelOfFortuneWindow&>(Get<WindowsManager>().GetWindow(WindowKey::WheelOfFortuneWindow));
    const Object& disc = *Ref(Global<World>().FindObject("Body/Wheel/Disc", Inactive::Include));
    const float turned = EulerAngles(disc.LocalRotation()).z;
    // The disc must rest at minus the sector's spin angle. Taking the remainder by 360 drops whole
    // turns and keeps the result near zero on either side: 350 and 370 add up to 720, which gives
    // 0.
    EXPECT_NEAR(std::remainder(turned + window.SpinAngle(sector), 360.f), 0, 0.5f);
    // However the wheel came to rest, every amount reads upright.
    const Quat upright = disc.Parent()->Rotation();
    for (const auto& slot : window.Slots())
        EXPECT_NEAR(std::abs(glm::dot(slot->AmountText().Owner().Rotation(), upright)), 1, 1e-3f)
            << slot->Owner().Name();
    // While the popup shows, the spin is still in progress and nothing is paid yet; closing the
    // popup does both.
    EXPECT_FALSE(Wheel().IsStabilized());
    EXPECT_EQ(Stored(SupplyType::Caps).CountWithIncoming(), before);

    Get<WindowsManager>().Close(Get<WindowsManager>().GetWindow(WindowKey::WheelOfFortuneRewardPopup));
    Play("until hidden WheelOfFortuneRewardPopup within 2\n wait 0.5");
    EXPECT_TRUE(Wheel().IsStabilized());
    EXPECT_EQ(Stored(SupplyType::Caps).CountWithIncoming(), before + caps);
}

TEST_F(WheelOfFortuneTest, AKillBeforeTheRewardPopupClosesLosesNoSupplies) {
    // Caps go into the stock; wood into the box of extra supplies. Killed as the wheel turns and as the popup shows.
    const std::pair<SupplyType, const char*> cases[] = {
        {SupplyType::Caps, "wait 1"},
        {SupplyType::Wood, "until visible WheelOfFortuneRewardPopup within 10"},
    };
    for (const auto& [type, when] : cases) {
        SCOPED_TRACE(EnumName(type));
        const auto [seed, sector] = SeedFor(type);
        const int amount = Wheel().GetWheelReward()[sector].Supplies.At(type);
        // Adds stock and box so that one check fits both cases, wherever the supply ends up.
        // Without a box for this type the box part counts as 0.
        const auto held = [this, type] {
            const auto& boxes = Get<ExtraSupplies>().Boxes().At(ExtraSuppliesType::MiniGamesReward);
            const auto* box = boxes.Find(type);
            return Stored(type).CountWithIncoming() + (box ? (*box)->Count() : 0);
        };
        // Taken anew in each case, since the prize of the case before is still held.
        const int before = held();

        Get<WindowsManager>().Open(WindowKey::WheelOfFortuneWindow);
        Play("wait 1");
        Random::Seed(seed);
        Wheel().Spin(SpinType::Advertisement);
        Play(when);
        // Nothing has been paid before the kill, so the gain seen after it must come from the
        // saved pending supplies.
        EXPECT_EQ(held(), before);
        Play("kill\n until scene Main within 60\n wait 1");
        EXPECT_EQ(held(), before + amount);
        EXPECT_FALSE(Wheel().PendingSupplies);

        // Put away once: neither a second kill nor a restart brings them again.
        Play("kill\n until scene Main within 60\n wait 1\n restart\n until scene Main within 60\n wait 1");
        EXPECT_EQ(held(), before + amount);
    }
}

TEST_F(WheelOfFortuneTest, AChestDrawnIsRecordedAsTheWheelStartsSoThatAKillThenLosesNone) {
    const auto rewards = Wheel().GetWheelReward();
    std::uint64_t seed = 1;
    // Ends at the first seed whose sector is backed by a chest reward; like SeedFor, it needs at
    // least one such sector on the wheel.
    for (;; ++seed) {
        Random::Seed(seed);
        if (dynamic_cast<const wheel::ChestReward*>(rewards[Wheel().GetWinningSector()].Source)) break;
    }
    Get<WindowsManager>().Open(WindowKey::WheelOfFortuneWindow);
    Play("wait 1");
    Random::Seed(seed);
    Wheel().Spin(SpinType::Advertisement);
    // Copied right after Spin, before a frame is played: the record must exist by then, and the
    // tracker's own is emptied once the rewards are granted.
    const std::optional<ChestRewardsSaveData> recorded = Get<ChestRewardsTracker>().SaveData;
    ASSERT_TRUE(recorded);
    OrderedMap<SupplyType, int> expected;
    // Hero entries are left out because they are not supplies. Several entries of one supply add
    // up, as a new key starts at 0.
    for (const SimpleChestReward& entry : recorded->ChestRewards)
        if (!entry.Hero) expected[ToSupply(entry.RewardType)] += entry.Value;
    // With an empty map the loop after the kill would check nothing and the test would pass for no
    // reason.
    ASSERT_FALSE(expected.empty());
    // Turns each prize into the total stock expected after the kill.
    for (auto& [type, amount] : expected) amount += Stored(type).Count();

    Play("wait 1\n kill\n until scene Main within 60\n wait 1");
    for (const auto& [type, amount] : expected) EXPECT_EQ(Stored(type).Count(), amount) << EnumName(type);
    EXPECT_FALSE(Get<ChestRewardsTracker>().SaveData && !Get<ChestRewardsTracker>().SaveData->ChestRewards.empty());
}

TEST_F(WheelOfFortuneTest, AnEndedCooldownIsToldOnceAndAgainOnlyOnceAnAdIsReady) {
    StandUp();
    Accessor().StartCooldown();
    Play("wait 2");
    EXPECT_EQ(Notified(), 0);
    Play("clock +5m\n wait 1.5");
    // The ad notifications and the wheel's own tracker both heard of it: one notification.
    EXPECT_EQ(Notified(), 1);
    // Raising the event again by hand must not add a second notification while the first is still
    // there.
    Accessor().OnCooldownEnded.Raise(Accessor());
    Play("wait 0.5");
    EXPECT_EQ(Notified(), 1);

    // Dismissed while the ad is not ready: nothing until its cooldown ends.
    Accessor().StartCooldown();
    Get<InGameNotifications>().RemoveAllWithType(WheelReady);
    // Long enough to pass a three-minute look while the cooldown still runs, which shows that the
    // look alone tells nothing.
    Play("wait 200");
    EXPECT_EQ(Notified(), 0);
    Play("clock +5m\n wait 1.5");
    EXPECT_EQ(Notified(), 1);

    // Dismissed while it is ready: the three-minute look finds it.
    Get<InGameNotifications>().RemoveAllWithType(WheelReady);
    // With the 1.5 seconds before it this makes 179.5 seconds, just short of the three-minute
    // look; the 3 seconds that follow carry the time past 180.
    Play("wait 178");
    EXPECT_EQ(Notified(), 0);
    Play("wait 3");
    EXPECT_EQ(Notified(), 1);
}

TEST_F(WheelOfFortuneTest, NothingIsToldBeforeTheStandIsUpOrAfterTheNotificationsAreDisposed) {
    Accessor().StartCooldown();
    Play("clock +5m\n wait 1.5");
    // The ad notifications tell of it; the wheel's tracker waits for the stand.
    EXPECT_EQ(Notified(), 1);
    Get<InGameNotifications>().RemoveAllWithType(WheelReady);

    // Both sources must be disposed, as either one could tell of the ended cooldown. Raising the
    // stand afterwards must not wake the tracker.
    Get<AdsInGameNotificationHandler>().Dispose();
    Get<WheelOfFortuneNotificationTracker>().Dispose();
    StandUp();
    Accessor().StartCooldown();
    Play("clock +5m\n wait 1.5");
    EXPECT_EQ(Notified(), 0);
}

TEST_F(WheelOfFortuneTest, TheSpinCountAndTheAdsCooldownOutlastARestart) {
    SpinNow(Wheel(), SpinType::Gems);
    SpinNow(Wheel(), SpinType::Advertisement);
    Accessor().StartCooldown();
    Play("restart\n until scene Main within 60\n wait 1");
    EXPECT_EQ(Wheel().SpinCount, 2);
    EXPECT_TRUE(Wheel().FirstActivation);
    // The clock jump of five minutes ends this cooldown elsewhere, so more than 280 seconds left
    // means that it went on from where it was and was neither lost nor cut short.
    EXPECT_GT(Accessor().GetRemainingSeconds(), 280);
    EXPECT_FALSE(Accessor().IsAdAvailable());
}

TEST_F(WheelOfFortuneTest, ADamagedCountStartsTheWheelAfreshAndIsWrittenAnew) {
    Game().Allow("[Saves]");
    auto& saves = Get<ISaveLoad>();
    // Both values have the wrong type, text for a number and a number for a flag; each must fall
    // back to its starting value without stopping the load.
    saves.Save("wof_spin_count", std::string("seven"), SaveGroup::Default);
    saves.Save("wof_first_activation", 3, SaveGroup::Default);
    Play("wait 1.5\n kill\n until scene Main within 60\n wait 1");
    EXPECT_EQ(Wheel().SpinCount, 0);
    EXPECT_FALSE(Wheel().FirstActivation);
    SpinNow(Wheel(), SpinType::Gems);
    // The fallback passed to Load is 0, so reading 1 proves that a proper number has replaced the
    // text.
    EXPECT_EQ(Get<ISaveLoad>().Load("wof_spin_count", 0, SaveGroup::Default), 1);

    // This time the type is right but the value is out of range, and it too becomes 0. The flag
    // saved by the spin above is kept, so a bad count does not bring the free first spin back.
    Get<ISaveLoad>().Save("wof_spin_count", -4, SaveGroup::Default);
    Play("wait 1.5\n kill\n until scene Main within 60\n wait 1");
    EXPECT_EQ(Wheel().SpinCount, 0);
    EXPECT_TRUE(Wheel().FirstActivation);
}

} // namespace
} // namespace greenhold::settlement
