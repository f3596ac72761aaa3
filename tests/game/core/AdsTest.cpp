/*
 * Drives rewarded ads through a test button placed over the settlement, with a local mediator in
 * place of an ad network. A tap goes from the button to Ads, which grants the free use, spends a
 * token or shows an ad, and the outcome comes back through AdsResult into Results. The tests then
 * compare the whole list, so a missing or doubled answer shows up. Cooldowns, tokens and counts
 * are saved, which some tests prove by closing and relaunching the game.
 */
#include "game/core/ads/Ads.h"

#include "engine/assets/Content.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/scene/Template.h"
#include "engine/storage/SaveStore.h"
#include "game/core/ads/AdsButton.h"
#include "game/core/ads/AdsCounter.h"
#include "game/core/ads/AdsSave.h"
#include "game/core/cheats/DeveloperMode.h"
#include "game/core/utility/Device.h"
#include "platform/LocalAdMediator.h"
#include "support/GameTest.h"

namespace greenhold {
namespace {

using testing::ElementsAre;

// The settlement with one more ad button, whose use is free the first time and then cools down for 90 s.
class AdsTest : public GameTest {
protected:
    void SetUp() override {
        // Lets no time pass, so that OpenOffer can add its texts before Main is up.
        Play("wait 0");
        OpenOffer();
    }

    // Straight after a launch, before the settlement reads its ad uses.
    void OpenOffer() {
        // A relaunched game needs these texts and the button again, so a test that calls Launch
        // must call OpenOffer after it.
        Global<Content>().AddText("balance/ads/uses/Gift", R"(
{adPlacement: Test Gift, firstTimeFree: true, overrideDelay: true, delayTime: {minutes: 1, seconds: 30}})");
        Global<Content>().AddText("templates/offer", R"(
Canvas: {order: 1000}
children:
  Gift: {like: templates/ads/ad-button, with: {use: balance/ads/uses/Gift}})");
        Play("until scene Main\n wait 1");
        Offer = Instantiate(Content::Load<Template>("templates/offer")).GetInChildren<AdsButton>();
        // Results belongs to the fixture and is not cleared here, so after a relaunch it still
        // holds the earlier outcomes.
        Offer->AdsResult.Subscribe(Offer.Get(), [this](bool granted) { Results.push_back(granted); });
    }

    AdsAccessor& Gift() { return *Get<Ads>().GetAccessorByID("Test Gift"); }
    // The cast is unchecked: it holds only as long as the tests run with the local mediator.
    static LocalAdMediator& Mediator() { return static_cast<LocalAdMediator&>(Outside<IAdMediator>()); }
    static bool IsMuted() { return Global<Audio>().GlobalVolume == 0; }

    Ref<AdsButton> Offer;
    std::vector<bool> Results;
};

TEST_F(AdsTest, TheFirstTimeIsFreeAndItsCooldownFollowsTheWallClockAcrossARestart) {
    // The second tap falls into the cooldown and must do nothing, which is why Results holds a
    // single true.
    Play("tap Gift\n expect hidden AdBreak\n expect text Gift/Content/Countdown \"1m 30s\"\n tap Gift");
    Play("until text Gift/Content/Countdown \"1m 28s\" within 3");
    EXPECT_THAT(Results, ElementsAre(true));

    Game().Close();
    // The clock moves while the game is closed. With about 88 s left, 70 s away leave some 18, so
    // the countdown reaches 10s within the next 10 seconds, loading included.
    Game().MoveClock(std::chrono::seconds(70));
    Game().Launch();
    OpenOffer();
    Play("until text Gift/Content/Countdown \"10s\" within 10\n until visible \"Watch\" within 11");
    EXPECT_FALSE(Offer->CanWatchForFree());
}

TEST_F(AdsTest, OnlyAnAdWatchedToItsEndPaysAlsoWhileTheGameStandsStill) {
    // Without this the tap would take the free first use and no ad would appear.
    Gift().SetFirstTimeUsed();
    // With the time scale at zero, the ad, its sound and its result have to run on time that
    // ignores the scale.
    Time::SetScale(0);
    Play("tap Gift\n until visible AdBreak\n wait 1");
    EXPECT_TRUE(IsMuted());
    // Closed after a second, the ad pays nothing. It starts no cooldown either, since the next tap
    // brings another ad at once.
    Play(R"(tap AdBreak/CloseButton
            until log "video_ads_watch: ad_type=rewarded, placement=test_gift, result=canceled"
            wait 1)");
    EXPECT_FALSE(IsMuted());

    Play(R"(tap Gift
            until visible "Reward earned!" within 6
            tap AdBreak/CloseButton
            until save Ads watched_count == 1
            expect log "ad_impression: Rewarded, USD, Local"
            expect text Gift/Content/Countdown "1m 30s")");
    EXPECT_FALSE(IsMuted());
    EXPECT_THAT(Results, ElementsAre(false, true));
}

TEST_F(AdsTest, TokensStandInForAdsAndSurviveARestart) {
    Gift().SetFirstTimeUsed();
    Get<Ads>().AddTokensToPlacement("Test Gift", 2);
    Get<Ads>().AddTokenGroup(AdsTokenGroup::AirDrop, 3);
    // The tap spends one of the two tokens in place of an ad, so 1 is left after the restart.
    // Gift's use names no token group, so the three AirDrop tokens stay untouched.
    Play("wait 0.1\n expect text Gift/Tokens \"2\"\n tap Gift\n expect hidden AdBreak");
    EXPECT_THAT(Results, ElementsAre(true));

    Game().Close();
    Game().Launch();
    OpenOffer();
    Play("wait 0.1\n expect text Gift/Tokens \"1\"");
    EXPECT_EQ(Get<AdsTokenGroupService>().GetTokens(AdsTokenGroup::AirDrop), 3);
}

TEST_F(AdsTest, AGroupedUseSpendsItsPoolBeforeItsOwnTokens) {
    AdsAccessConfig config;
    config.TokenGroup = AdsTokenGroup::AirDrop;
    AdsTokenGroupService groups;
    // The accessor is given the addresses of groups and config, so both are declared before it and
    // outlive it.
    AdsAccessor accessor(&groups, &config, {}, groups, nullptr);
    groups.AddTokens(AdsTokenGroup::AirDrop, 1);
    accessor.AddTokens(1);
    EXPECT_TRUE(accessor.ConsumeToken());
    // Tokens reads the group's pool, now empty, while the accessor's own token still sits in its
    // save data. The second call spends that one and the third finds nothing.
    EXPECT_EQ(accessor.Tokens(), 0);
    EXPECT_EQ(accessor.GetSaveData().Tokens, 1);
    EXPECT_TRUE(accessor.ConsumeToken());
    EXPECT_FALSE(accessor.ConsumeToken());
}

TEST_F(AdsTest, WithoutAnAdTheButtonSaysSoOnceAndComesBackWhenOneLoads) {
    Gift().SetFirstTimeUsed();
    Mediator().HasFill = false;
    // The button first shows that it is loading; only after about three seconds does it say that
    // there is no ad, and then it takes the message away again.
    Play("tap Gift\n wait 2.5\n expect visible Gift/Loading\n expect hidden Gift/NoAd");
    Play("until visible Gift/NoAd within 1\n wait 5\n expect hidden Gift/NoAd");
    EXPECT_THAT(Results, ElementsAre(false));

    for (int i = 0; i < 2; ++i) {
        // These requests throw their outcome away, so Results keeps only the answer to the tap.
        Get<Ads>().TryShowRewardAd(Offer.Get(), Gift().Config(), [](bool) {});
        Play("wait 10");
    }
    Play("expect log \"Ignore send ads available event Test Gift countdown: 20\"");

    Mediator().HasFill = true;
    // An ad that loads late only brings the button back; it must not start by itself long after
    // the tap.
    Play("until hidden Gift/Loading within 1\n wait 1\n expect hidden AdBreak");
}

TEST_F(AdsTest, AFailedShowEndsAsOneUnrewardedClose) {
    Gift().SetFirstTimeUsed();
    Mediator().FailsToShow = true;
    Play("tap Gift\n wait 0.1");
    EXPECT_FALSE(IsMuted());
    // A late Closed notice for a show that already failed must not produce a second answer.
    Mediator().Notified.Raise(AdType::Rewarded, AdNotice::Closed);
    EXPECT_THAT(Results, ElementsAre(false));
}

TEST_F(AdsTest, NothingIsServedOverAnAdAndItsButtonMayGoMeanwhile) {
    Gift().SetFirstTimeUsed();
    Play("tap Gift\n until visible AdBreak");
    // Asked for while an ad is up, this is refused, and that refusal is the only false in Results.
    // The ad's own answer is not recorded, as the button that would pass it on is destroyed next.
    Get<Ads>().TryShowRewardAd(Offer.Get(), Gift().Config(), [this](bool granted) { Results.push_back(granted); });
    Destroy(Offer->Owner());
    // Long enough for every other gate of the idle interstitial to open.
    Play("cheat adsCounter\n wait 305");
    EXPECT_TRUE(IsMuted());
    EXPECT_FALSE(Game().HasLogged("ad_type=interstitial"));
    // One of the six is the ad just closed; the other five come from the cheat.
    Play("tap AdBreak/CloseButton\n until save Ads watched_count == 6");
    EXPECT_THAT(Results, ElementsAre(false));

    Get<AdsSave>().PerformLocationComplete();
    // Completing the location makes the six ads watched so far the new zero, so a raw count of 3
    // becomes 3 + 6 = 9.
    EXPECT_EQ(Get<AdsCounter>().RawCountToCountWithZeroOffset(3), 9);
}

// The key that counts an ad is a developer's aid: a player who types it gains nothing.
TEST_F(AdsTest, OnlyADeveloperCountsAnAdWithTheKeyboard) {
    const auto countAfterTheKey = [this] {
        Global<Input>().PressKey(Key{'a'});
        Play("wait 0.1");
        return Get<AdsCounter>().Count();
    };
    const int before = Get<AdsCounter>().Count();
    EXPECT_EQ(countAfterTheKey(), before);

    const std::filesystem::path marker = Global<SaveStore>().Directory() / "razed ederuvar";
    std::filesystem::create_directory(marker);
    // Check is called after the marker is made and again after it is removed, so the developer
    // state follows the folder and does not leak into later tests.
    IsCheats::Check();
    EXPECT_EQ(countAfterTheKey(), before + 1);
    std::filesystem::remove(marker);
    IsCheats::Check();
}

} // namespace
} // namespace greenhold
