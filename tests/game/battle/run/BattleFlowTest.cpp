/*
 * Walks whole battles from the settlement through squad building and the run to victory or defeat
 * and back, mostly by tapping the real interface. GameStatesManager holds the current state. The
 * tests push it on with calls such as PreVictory and GameOver, or by raising the events that the
 * game listens to, and then check the state, the paid caps and the saves. Many waits are chosen to
 * fall just before or just after a timed switch, so changing a delay in the game shifts them.
 */
#include "engine/assets/Content.h"
#include "engine/scene/World.h"
#include "game/battle/road/BattleLevelInfo.h"
#include "game/battle/road/Explosions.h"
#include "game/battle/run/BattleFeedbacks.h"
#include "game/battle/run/GameStatesManager.h"
#include "game/battle/run/OpeningStates.h"
#include "game/battle/run/ResultStates.h"
#include "game/battle/run/RunStates.h"
#include "game/battle/squad/Hero.h"
#include "game/battle/squad/HeroesFactory.h"
#include "game/battle/squad/HeroesSquad.h"
#include "game/battle/squad/SquadPower.h"
#include "game/battle/ui/Panels.h"
#include "game/battle/ui/UIFactory.h"
#include "game/campaign/chests/ChestRewardsTracker.h"
#include "game/campaign/chests/TreasureShop.h"
#include "game/campaign/heroes/BattlePower.h"
#include "game/campaign/heroes/HeroesStorage.h"
#include "game/campaign/progression/BattleLevelsProgression.h"
#include "game/campaign/progression/MainEntryPlace.h"
#include "game/core/ads/AdsButton.h"
#include "game/core/startup/ScenesSwitcher.h"
#include "game/core/triggers/GameObserversUpdater.h"
#include "game/economy/supplies/Storages.h"
#include "game/presentation/feedback/AudioFeedbacks.h"
#include "support/GameTest.h"

namespace greenhold::battle {
namespace {

// A battle entered from the settlement with some caps already saved, so that its payments show whether the saved
// counts were kept.
class BattleFlow : public GameTest {
protected:
    static constexpr int SavedCaps = 1000;

    void SetUp() override { EnterBattle(0); }

    // Takes a zero-based index, so 0 is level_1 and 12 is the thirteenth level. A later call in
    // the same test must be made from the settlement, since only the first one enters it.
    void EnterBattle(int levelIndex) {
        if (!std::exchange(_started, true)) Enter("Main");
        Get<Storages>()[SupplyType::Caps].PutImmediately(SupplyType::Caps, SavedCaps);
        // Set before the scene switch, so that the battle is built for this level.
        Get<BattleLevelsProgression>().SetLevel(levelIndex);
        // About the battle, not the road that leads there.
        Get<ScenesSwitcher>().FromMainToBattle();
        Play("until scene New_Battle within 30");
    }

    bool _started = false;

    GameStatesManager& Manager() { return Get<GameStatesManager>(); }
    // Also true for a state derived from the one asked for, and false when there is no current
    // state.
    template <class State>
    bool IsIn() {
        return dynamic_cast<State*>(Manager().CurrentState()) != nullptr;
    }
    int Caps() { return Get<Storages>()[SupplyType::Caps].Count(); }
};

TEST_F(BattleFlow, StartsAtSquadBuildingAndRunsAfterTheBanner) {
    EXPECT_TRUE(IsIn<SquadBuildingState>());
    // The banner's state lasts about a second: 0.9 s is still inside it and 1.1 s is past it. The
    // other tests wait 1.1 s after the start for the same reason.
    Play("tap Cards/Scroller/Content/Zezeziv\n tap SquadBuildingPanel/StartButton\n wait 0.9");
    EXPECT_TRUE(IsIn<PreGameplayState>());
    Play("wait 0.2");
    EXPECT_TRUE(IsIn<GameplayState>());
    Play("expect visible GamePanel\n expect log \"battle_start; name=level_1, location=location_1\"");
}

TEST_F(BattleFlow, TheBattleReadsTheFiredTriggersAndItsStartFiresOneBackHome) {
    const auto& gameStarted = Content::Load<GameObserver>("balance/triggers/core/GameStarted");
    const auto& battleStarted = Content::Load<GameObserver>("balance/triggers/campaign/FirstBattleStarted");
    EXPECT_TRUE(Get<IObserversState>().IsHappened(gameStarted)) << "as the settlement saved it";
    EXPECT_FALSE(Get<IObserversState>().IsHappened(battleStarted)) << "it fires in the settlement only";
    // Starts the battle and leaves it by the restart button, because the trigger is looked at
    // again only in the settlement.
    Play(
        "tap Cards/Scroller/Content/Zezeziv\n tap SquadBuildingPanel/StartButton\n wait 1.1\n tap "
        "GamePanel/Top/RestartButton\n until scene Main within 30\n wait 1.1");
    EXPECT_TRUE(Get<GameObserversUpdater>().IsHappened(battleStarted));
}

TEST_F(BattleFlow, TheBootstrapsOwnSwitchIsHeardBeforeTheSwitchIntoIt) {
    // A second manager over the scene's states replays the start, where the bootstrap moves on inside its entry.
    GameStatesManager manager(All<GameState>{&Get<BootstrapState>(), &Get<SquadBuildingState>(), &Get<MenuState>()});
    std::vector<std::pair<GameState*, GameState*>> heard;
    // Kept beside the pairs, because the state named in an event need not be the current one by
    // the time it is heard.
    std::vector<GameState*> currentWhenHeard;
    manager.StateChanged.Subscribe(&manager, [&](GameState* from, GameState* to) {
        heard.emplace_back(from, to);
        currentWhenHeard.push_back(manager.CurrentState());
    });
    manager.Initialize();
    GameState* bootstrap = &Get<BootstrapState>();
    GameState* building = &Get<SquadBuildingState>();
    // Entering the bootstrap switches to squad building before the outer switch has announced
    // itself. The inner pair is therefore heard first and the outer one, from null to bootstrap,
    // second, when the bootstrap is no longer current.
    EXPECT_EQ(heard, (std::vector<std::pair<GameState*, GameState*>>{{bootstrap, building}, {nullptr, bootstrap}}));
    EXPECT_EQ(currentWhenHeard, (std::vector<GameState*>{building, building}));
    // VictoryState is not among the three states this manager was given. The failed switch throws
    // and leaves the current state as it was.
    EXPECT_THROW(manager.SwitchState<VictoryState>(), Error);
    EXPECT_EQ(manager.CurrentState(), building);
}

TEST_F(BattleFlow, AVictoryPaysOnTopOfTheSavedCountsAndTheFreeMultiplierOnce) {
    Play("tap Cards/Scroller/Content/Zezeziv\n tap SquadBuildingPanel/StartButton\n wait 1.1");
    Manager().PreVictory();
    // The victory comes between 1.3 and 1.4 s after PreVictory.
    Play("wait 1.3");
    EXPECT_FALSE(IsIn<VictoryState>());
    Play("wait 0.1");
    ASSERT_TRUE(IsIn<VictoryState>());
    // The first level pays 340 caps; the campaign moves on before the player touches anything.
    EXPECT_EQ(Caps(), SavedCaps + 340);
    EXPECT_EQ(Get<BattleLevelsProgression>().CurrentLevelIndex(), 1);
    // The 1000 caps from before the battle plus 340. A battle that began counting from zero would
    // have saved only 340.
    Play("expect save Storages Caps == 1340");

    auto& panel = *Get<UIFactory>().FindItem<VictoryPanel>();
    Play("wait 1.5\n shot victory.png\n tap FreeButton\n wait 0.2\n shot victory-paid.png");
    const float multiplier = panel.RewardsMultiplier().Multiplier();
    EXPECT_FALSE(panel.RewardsMultiplier().IsActive());
    EXPECT_TRUE(panel.IsLocked());
    // The multiplied sum replaces the first payment and is not added to it. With a multiplier of
    // 2, for example, the level is worth 680 and the tap adds 340 to what was already paid.
    // Fractions are rounded down.
    const int paid = SavedCaps + FloorToInt(340 * multiplier);
    EXPECT_EQ(Caps(), paid);
    // A second answer, as a token would give inside the click, pays nothing more.
    panel.GetRewardButton().AdsResult.Raise(true);
    EXPECT_EQ(Caps(), paid);
    Play("until scene Main within 10");
    // Read again in the settlement, so the count also has to survive the change of scene.
    EXPECT_EQ(Get<Storages>()[SupplyType::Caps].Count(), paid);
}

TEST_F(BattleFlow, PastTheFirstLevelsAWatchedAdPaysTheMultiplierOnceAndTheWayHomeFollows) {
    // Plays the first level briefly and returns, because EnterBattle can then go straight from the
    // settlement to the fifth level.
    Play(
        "tap Cards/Scroller/Content/Zezeziv\n tap SquadBuildingPanel/StartButton\n wait 1.1\n tap "
        "GamePanel/Top/RestartButton\n until scene Main within 30");
    EnterBattle(4);
    Play("tap Cards/Scroller/Content/Zezeziv\n tap SquadBuildingPanel/StartButton\n wait 1.1");
    Manager().PreVictory();
    Play(
        "wait 4.5\n expect hidden FreeButton\n shot victory-ad.png\n tap AdButton\n until visible AdBreak within "
        "5");
    auto& panel = *Get<UIFactory>().FindItem<VictoryPanel>();
    EXPECT_TRUE(panel.IsLocked()) << "while the ad plays";
    const float multiplier = panel.RewardsMultiplier().Multiplier();
    // Already includes the 1100 caps paid on entering the victory. The check below takes them off
    // again, so only the extra part of the multiplied reward is expected.
    const int before = Caps();
    Play("wait 6\n tap AdBreak/CloseButton\n wait 0.5");
    // The fifth level pays 1100 caps.
    EXPECT_EQ(Caps(), before + FloorToInt(1100 * multiplier) - 1100);
    // No further tap is needed: the way home starts by itself once the ad has paid.
    Play("until scene Main within 10");
}

TEST_F(BattleFlow, ADefeatPaysTheRoundedUpShareAndLeadsBackToTheHeroes) {
    Play("tap Cards/Scroller/Content/Zezeziv\n tap SquadBuildingPanel/StartButton\n wait 1.1");
    Manager().GameOver();
    // A quarter of 340 caps.
    EXPECT_EQ(Caps(), SavedCaps + 85);
    EXPECT_EQ(Get<BattleLevelsProgression>().LoseCount(), 1);
    // 1085 is the saved 1000 and the 85 paid for the defeat.
    Play(
        "expect save Storages Caps == 1085\n wait 2.5\n shot defeat.png\n expect text GameOverPanel/Body/Tasks "
        "\"Upgrade your heroes\"");
    Play("tap GoButton\n until scene Main within 10");
    // The button leaves no entry place behind, and the settlement opens on the heroes all the
    // same.
    EXPECT_EQ(Get<MainEntryPlaceSaver>().EntryPlace, MainEntryPlaceType::None);
    Play("expect visible HeroesShop");
}

TEST_F(BattleFlow, TheCardsHintLeadsToTheShopOnce) {
    Play("tap Cards/Scroller/Content/Zezeziv\n tap SquadBuildingPanel/StartButton\n wait 1.1");
    Manager().GameOver();
    Play("wait 2");
    Object& tasks = *Get<UIFactory>().FindItem<GameOverPanel>()->Owner().Find("Tasks");
    // Clicks the second row's button directly. Its target is stored as the entry place at once,
    // before the scene changes.
    tasks.Child(1).Require<GameOverTaskRow>().GetButton().Click();
    EXPECT_EQ(Get<MainEntryPlaceSaver>().EntryPlace, MainEntryPlaceType::TreasureShop);
    Play("until scene Main within 10\n until visible ShopWindow within 5");
    // The place is cleared after use, otherwise the next return would open the shop again.
    Play("expect save SaveFile MainEntryPlaceSaver == None");
}

TEST_F(BattleFlow, TheThirdLevelsChestOpensInTheBattle) {
    Play("tap Cards/Scroller/Content/Zezeziv\n tap SquadBuildingPanel/StartButton\n wait 1.1");
    // Back to the settlement, from where the third level can be entered.
    Play("tap GamePanel/Top/RestartButton\n until scene Main within 30");
    EnterBattle(2);
    Play("tap Cards/Scroller/Content/Zezeziv\n tap SquadBuildingPanel/StartButton\n wait 1.1");
    Manager().PreVictory();
    // Unlike the first level, this one offers no free multiplier; its victory leads on to a chest.
    Play("wait 4\n shot victory-chest.png\n expect hidden FreeButton");
    Play("tap TakeButton");
    EXPECT_TRUE(IsIn<OpenChestState>());
    // The rewards are recorded as soon as the opening begins, before the player has tapped through
    // them.
    EXPECT_TRUE(Get<ChestRewardsTracker>().SaveData.has_value());
    Play("wait 1\n shot chest-opening.png\n tap NextReward");
}

TEST_F(BattleFlow, AViewIsKeptUntilItIsDestroyedAndThenMadeAfresh) {
    auto& ui = Get<UIFactory>();
    EnemiesCounterView& counter = ui.GetOrCreateItem<EnemiesCounterView>();
    // Compares addresses: the second request must hand out the existing view.
    EXPECT_EQ(&ui.GetOrCreateItem<EnemiesCounterView>(), &counter);
    // Five quick kills are shown one by one, a step every 0.05 s.
    counter.SetMaxCount(5);
    // Counts from 5 down to 0. After 0.12 s two steps have passed, which leaves 3; after 0.27 s
    // all five have, and the count stops at 0.
    counter.SetTargetCount(0);
    Play("wait 0.12");
    EXPECT_EQ(counter.CurrentCount(), 3);
    Play("wait 0.15");
    EXPECT_EQ(counter.CurrentCount(), 0);

    ui.DestroyItem<EnemiesCounterView>();
    // Finding a view never creates one, so a destroyed view reads as null at once.
    EXPECT_EQ(ui.FindItem<EnemiesCounterView>(), nullptr);
    Play("wait 0.1");
    EXPECT_NE(&ui.GetOrCreateItem<EnemiesCounterView>(), nullptr);
    EXPECT_THROW(ui.GetOrCreateItem<SimpleVictoryPanel>(), Error) << "no such view in the battle";
}

TEST_F(BattleFlow, ASquadLostInTheFinalShootingLosesTheBattle) {
    Play("tap Cards/Scroller/Content/Zezeziv\n tap SquadBuildingPanel/StartButton\n wait 1.1");
    // From here the level is nearly won, but losing the squad must still count as a defeat, and
    // the switch happens within the event itself.
    Manager().StartFinalShooting();
    Get<HeroesFactory>().Squad()->Lost.Raise();
    EXPECT_TRUE(IsIn<GameOverState>());
}

TEST_F(BattleFlow, ABridgeLevelEndsAtTheBridgesBlastAndNotAtItsLastKill) {
    // Picks a hero and leaves a first battle, which also gives the squad that the bridge level
    // starts with.
    Play(
        "tap Cards/Scroller/Content/Zezeziv\n tap SquadBuildingPanel/StartButton\n wait 1.1\n tap "
        "GamePanel/Top/RestartButton\n until scene Main within 30");
    // The thirteenth level's road holds the breakable bridge.
    EnterBattle(12);
    // The squad of the last battle stands ready.
    Play("tap SquadBuildingPanel/StartButton\n wait 1.1");
    ASSERT_TRUE(IsIn<GameplayState>());
    const Object& root = Global<World>().ActiveScene().Root();
    auto* trigger = root.GetInChildren<ExplosionTrigger>();
    auto* bridge = root.GetInChildren<TestExplosion>();
    ASSERT_TRUE(trigger && bridge);

    // Raised by hand in place of the last kill. On an ordinary level this would end the run, but
    // here the state must not change.
    Get<GameplayState>().Counter()->Finished.Raise();
    EXPECT_TRUE(IsIn<GameplayState>()) << "the squad runs on to the bridge";
    trigger->Entered.Raise();
    ASSERT_TRUE(IsIn<WaitForVictoryState>());
    Play("wait 0.6\n expect visible \"CLEARED!\"");
    // The blast hands each part over to physics; a kinematic part would stay hanging in place.
    for (const auto& pair : bridge->Pairs())
        for (const auto& part : pair.Parts) EXPECT_FALSE(part->IsKinematic());
    // Together with the 0.6 s above this is 2.9 s after the trigger, and the next 0.2 s crosses
    // the 3 s at which the victory comes. The wait is longer than after PreVictory.
    Play("wait 2.3");
    EXPECT_FALSE(IsIn<VictoryState>());
    Play("wait 0.2");
    EXPECT_TRUE(IsIn<VictoryState>());
}

TEST_F(BattleFlow, TheIntrosSquadIsTheLevelsHeroOrADefaultUnitWithTheFirstHerosPower) {
    // The battle reads this very object, so the cases write into it. The authored values are kept
    // here to be put back at the end.
    BattleLevelInfo& level = const_cast<BattleLevelInfo&>(CurrentBattleLevel(Get<BattleLevelsProgression>()));
    const int authoredUnits = level.AdditionalUnitsCount;
    Template* const authoredHero = level.InitialHero;
    const HeroStorageInfo& first = *Get<HeroesStorage>().AllUnlockedHeroes().At(HeroName::Zezeziv);
    const HeroConfig& config = *Get<HeroesInfoCollection>()[HeroName::Zezeziv].HeroConfig;
    // The expected power comes from the hero's stored level and grade, by way of the same config
    // that the battle uses.
    const float power =
        BattlePowerUtility::GetBattlePower(config.Stats(first.Level), config.GradeStats(first.Grade)).BattlePower;
    struct Case {
        bool withHero;
        int additional;
    };
    // With two additional units the squad has three, and its average must still equal the first
    // hero's power: more units share the power and do not raise it.
    for (const auto& [withHero, additional] : {Case{false, 0}, Case{false, 2}, Case{true, 1}}) {
        SCOPED_TRACE(fmt::format("hero {}, {} more", withHero, additional));
        // Each case on a squad of its own.
        Global<World>().LoadScene(SceneNames::Battle, LoadMode::ReplaceAll);
        Play("wait 0.2\n until scene New_Battle within 30");
        level.AdditionalUnitsCount = additional;
        // Null stands for a level without a hero of its own, where a default unit takes the first
        // place.
        level.InitialHero = withHero ? &*config.Prefab : nullptr;
        Get<MenuState>().CreateInitialHeroes();
        const HeroesSquad& squad = *Get<HeroesFactory>().Squad();
        ASSERT_EQ(static_cast<int>(squad.Heroes().size()), 1 + additional);
        EXPECT_EQ(squad.Heroes().front()->Name == HeroName::Default, !withHero);
        // Shared out when only the first unit stands.
        EXPECT_FLOAT_EQ(squad.PowerInfo().AverageInitialBattlePower, power);
    }
    // The level is shared content and not a copy, so the changes would otherwise reach whatever
    // reads it next.
    level.AdditionalUnitsCount = authoredUnits;
    level.InitialHero = authoredHero;
}

TEST_F(BattleFlow, AWaveOfDeathsIsHeardOneSoundAtATime) {
    SoundsRegulator regulator(Get<AudioFeedbacks>());
    // All ten are asked for at time 0, so each sound's age equals the time given to the frames
    // below.
    for (int i = 0; i < 10; ++i) regulator.Add(AudioFeedbackType::ZombieDeath, 0);
    // One game frame: sounds already playing are dealt with first, and only then may a waiting one
    // start.
    auto frame = [&](float now) {
        regulator.HandlePlaying(now);
        regulator.TryPlay(now);
    };
    frame(0.01f);
    EXPECT_EQ(regulator.Playing(), 1);
    // Too soon after the first sound: the second has to wait, and by 0.22 s the gap is long
    // enough.
    frame(0.1f);
    EXPECT_EQ(regulator.Playing(), 1);
    frame(0.22f);
    EXPECT_EQ(regulator.Playing(), 2);
    // Older than 0.3 s now: each frame drops one instead of playing it late.
    for (float now = 0.45f; regulator.Waiting() > 0; now += 1.f / 60) frame(now);
    // Two of the ten were played, so eight were left waiting. At one a frame they are gone after
    // about 0.13 s, without a burst of late sounds.
    EXPECT_LE(regulator.Playing(), 2);
}

} // namespace
} // namespace greenhold::battle
