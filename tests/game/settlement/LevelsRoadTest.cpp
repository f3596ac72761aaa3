#include "engine/animation/Animator.h"
#include "engine/base/Time.h"
#include "game/campaign/indicators/InWorldIndicatorsFactory.h"
#include "game/campaign/progression/BattleLevelsProgression.h"
#include "game/campaign/progression/LevelsRewards.h"
#include "game/core/startup/GameState.h"
#include "game/core/startup/ScenesSwitcher.h"
#include "game/core/triggers/GameObserversUpdater.h"
#include "game/presentation/camera/CameraController.h"
#include "game/presentation/widgets/MapWidgets.h"
#include "game/presentation/windows/WindowsManager.h"
#include "game/settlement/road/IRoadSpecials.h"
#include "game/settlement/road/LevelsRoad.h"
#include "game/story/ICutscenesLauncher.h"
#include "support/GameTest.h"

namespace greenhold::settlement {
namespace {

class LevelsRoadTest : public GameTest {
protected:
    MapLevelsRoad& Road() { return Get<MapLevelsRoad>(); }
    // Comes back to the settlement with that level index to play, as a restart lays the road.
    void ComeBackAt(int levelIndex) {
        Play(fmt::format("until scene Main\n cheat battle-set-level {}\n restart\n until scene Main within 60\n wait 4",
                         levelIndex + 1));
    }
    static int IndexOf(const std::optional<LevelsMapRoadTile>& tile) { return tile ? tile->Index : -1; }
};

// The sections of the first location start at levels 1, 6, 11, 16, 21 and 26.
TEST_F(LevelsRoadTest, ALevelBelongsToTheSectionItFallsInAndOnlyASectionsFirstLevelOpensIt) {
    Enter("Main");
    struct Case {
        int LevelIndex, Section;
        bool Opens;
    };
    for (const Case& each : {Case{0, 0, true}, Case{4, 0, false}, Case{5, 1, true}, Case{7, 1, false},
                             Case{20, 4, true}, Case{25, 5, true}, Case{29, 5, false}}) {
        Get<BattleLevelsProgression>().SetLevel(each.LevelIndex);
        int section = -1;
        EXPECT_EQ(Road().CanAnimateRoad(section), each.Opens) << each.LevelIndex;
        EXPECT_EQ(section, each.Section) << each.LevelIndex;
        EXPECT_EQ(Road().CanAnimateRoad(each.LevelIndex, section), each.Opens) << each.LevelIndex;
    }
    // Past the last section's start, the level to play belongs to the last section, any other level to the first.
    Get<BattleLevelsProgression>().SetLevel(29);
    EXPECT_EQ(Road().GetRoadIndex(), 5);
    EXPECT_EQ(Road().GetRoadIndex(29), 0);
}

// Where the hero stands, where it walks to and where the next fight is, for each place on the road.
TEST_F(LevelsRoadTest, TheStepsFollowTheLevelToPlayAndWhetherTheHeroHasWalkedYet) {
    Enter("Main");
    struct Case {
        int LevelIndex;
        bool Moved, Special;
        int Current, Target, Enemy;
    };
    for (const Case& each :
         {Case{0, false, false, -1, 0, 0}, Case{1, false, false, 0, 0, 1}, Case{2, false, false, 0, 1, 2},
          Case{2, true, false, 1, 1, 2}, Case{2, true, true, 0, 1, 2}, Case{30, false, false, 29, -1, -1}}) {
        Get<BattleLevelsProgression>().SetLevel(each.LevelIndex);
        Road().PlayerMoved = each.Moved;
        Road().CreateStepsInfo(each.Special);
        const RoadSteps& steps = Road().StepsInfos;
        EXPECT_EQ(IndexOf(steps.Current), each.Current) << each.LevelIndex;
        EXPECT_EQ(IndexOf(steps.Target), each.Target) << each.LevelIndex;
        EXPECT_EQ(IndexOf(steps.Enemy), each.Enemy) << each.LevelIndex;
    }
    // The road bends along the canyon, but its first five steps and its last never count as corners.
    bool bends = false;
    for (int i = 0; i < Road().StepsCount(); ++i) {
        if (i < 5 || i == Road().StepsCount() - 1) EXPECT_FALSE(Road().IsCornerTile(i)) << i;
        bends |= Road().IsCornerTile(i);
    }
    EXPECT_TRUE(bends);
}

// The second level to play: the first level of the pass always has its enemy, a chest level its chest, a plain level
// nothing, an elite its enemy; the next section, where Rusty waits, stays under its cloud.
TEST_F(LevelsRoadTest, TheLevelsAheadInTheSectionShowWhatTheyHold) {
    ComeBackAt(1);
    MapLevelItemsPlacer& placer = Road().ItemsPlacer();
    auto isChest = [&](int index) { return placer.FigureOn(index)->Find("Lid") != nullptr; };
    ASSERT_TRUE(placer.FigureOn(1));
    EXPECT_FALSE(isChest(1));
    ASSERT_TRUE(placer.FigureOn(2));
    EXPECT_TRUE(isChest(2));
    EXPECT_FALSE(placer.FigureOn(3));
    ASSERT_TRUE(placer.FigureOn(4));
    EXPECT_FALSE(isChest(4));
    EXPECT_TRUE(Road().Specials().IsHeroLevel(6));
    EXPECT_FALSE(placer.FigureOn(5));
    EXPECT_FALSE(Road().Shelter());
    ASSERT_TRUE(Road().ItemsFactory().Hero);
    EXPECT_LT(Distance(Road().ItemsFactory().Hero->Owner().Position(), Road().Step(0).Position()), 0.01f);
    ASSERT_TRUE(Road().ItemsFactory().LevelStarter);
    EXPECT_EQ(Road().ItemsFactory().LevelStarter->Owner().Parent(), &Road().Step(1));
    EXPECT_TRUE(Road().UI().Swords());
    EXPECT_TRUE(Global<World>().ActiveScene().Root().Find("Cloud2"));
    EXPECT_FALSE(Global<World>().ActiveScene().Root().Find("Cloud1"));
}

// A restart at the sixth level after the fifth was won: the hero walks, and the new section rises out of the sand
// from under its cloud before its figures drop in. The walk is saved, so the next start lays the road at once.
TEST_F(LevelsRoadTest, AWonLevelThatOpensASectionRaisesItsStepsAndWalksOnlyOnce) {
    Play("until scene Main\n cheat battle-set-level 6\n restart\n until scene Main within 60\n wait 1.5");
    Object& root = Global<World>().ActiveScene().Root();
    EXPECT_TRUE(root.Find("Cloud2"));
    Play("wait 4");
    EXPECT_FALSE(root.Find("Cloud2"));
    EXPECT_TRUE(root.Find("Cloud3"));
    EXPECT_TRUE(Road().ItemsPlacer().FigureOn(5));
    EXPECT_LT(Distance(Road().ItemsFactory().Hero->Owner().Position(), Road().Step(4).Position()), 0.01f);
    EXPECT_TRUE(Road().ItemsFactory().LevelStarter);
    Play("expect save SaveFile MapPlayerMoved == 5\n restart\n until scene Main within 60\n wait 0.5");
    EXPECT_TRUE(Road().PlayerMoved);
    EXPECT_LT(Distance(Road().ItemsFactory().Hero->Owner().Position(), Road().Step(4).Position()), 0.01f);
}

// Visitors that the test makes up: one capsule, on the third level.
struct OneCapsule : Service, IRoadSpecials {
    bool IsHeroLevel(int) const override { return false; }
    bool IsPartLevel(int) const override { return false; }
    bool IsCapsuleLevel(int level) const override { return level == 3; }
    bool CanPlaceSpecial(int, int) const override { return false; }
    Template* HeroFigure(int) const override { return nullptr; }
    SpecialPartType IndicatorType(int) const override { return SpecialPartType::None; }
    std::vector<int> CurrentQuestPartLevels(int) const override { return {}; }
    bool HasActiveQuest(int) const override { return false; }
    int NextPartStep(int) const override { return 0; }
    void SetQuestButtonClick(std::function<void()>) override {}
    Task<> MeetHero(int) override { co_return; }
    Task<> PickPart(int) override { co_return; }
    Object* CreateCapsule(int level, Object& step) override {
        Levels.push_back(level);
        return &Object::Create("Capsule", &step);
    }
    std::vector<int> Levels;
};

// A visitor that the test makes up, met on the third level.
struct HeroOnTheThird : OneCapsule {
    bool IsHeroLevel(int level) const override { return level == 3; }
    bool IsCapsuleLevel(int) const override { return false; }
    Task<> MeetHero(int) override {
        ScaleWhileMet = Time::Scale();
        co_return;
    }
    float ScaleWhileMet = -1;
};

// A pick stops the game's clock, and gives it back as fast as it found it.
TEST_F(LevelsRoadTest, AHeroPickStopsTheClockAndGivesItBackAsItWas) {
    ComeBackAt(2);
    HeroOnTheThird specials;
    MapLevelsRoad& road = Road();
    road.Inject(Get<BattleLevelsProgression>(), Get<CameraController>(), Get<LevelsRewardsDistributor>(),
                Get<ICutscenesLauncher>(), Get<LoadingScreenDeactivator>(), Get<InWorldIndicatorsFactory>(),
                Get<GameObserversUpdater>(), Get<ScenesSwitcher>(), Get<WindowsManager>(), Get<ISaveLoad>(), &specials);
    Time::SetScale(0.5f);
    road.GetStartAction(3)();
    EXPECT_EQ(specials.ScaleWhileMet, 0);
    Play("wait 4");
    EXPECT_EQ(Get<BattleLevelsProgression>().CurrentLevelIndex(), 3);
    EXPECT_EQ(Time::Scale(), 0.5f);
    Time::SetScale(1);
}

// A capsule's level has no battle: the road lays its capsule, and once the capsule is opened and gone the hero walks
// on to the level after it.
TEST_F(LevelsRoadTest, ACapsuleLevelGetsItsCapsuleAndOpeningItLetsTheRoadGoOn) {
    ComeBackAt(2);
    OneCapsule specials;
    MapLevelsRoad& road = Road();
    road.Inject(Get<BattleLevelsProgression>(), Get<CameraController>(), Get<LevelsRewardsDistributor>(),
                Get<ICutscenesLauncher>(), Get<LoadingScreenDeactivator>(), Get<InWorldIndicatorsFactory>(),
                Get<GameObserversUpdater>(), Get<ScenesSwitcher>(), Get<WindowsManager>(), Get<ISaveLoad>(), &specials);
    EXPECT_FALSE(road.GetStartAction(3));
    road.ItemsPlacer().Place(0, false);
    ASSERT_EQ(specials.Levels, std::vector{3});
    Object* capsule = road.ItemsPlacer().FigureOn(2);
    ASSERT_TRUE(capsule);
    EXPECT_EQ(capsule->Name(), "Capsule");
    road.CreateStepsInfo(false);
    greenhold::Destroy(*capsule);
    Play("wait 9");
    EXPECT_EQ(Get<BattleLevelsProgression>().CurrentLevelIndex(), 3);
    ASSERT_TRUE(road.ItemsFactory().LevelStarter);
    EXPECT_EQ(road.ItemsFactory().LevelStarter->Owner().Parent(), &road.Step(3));
}

} // namespace
} // namespace greenhold::settlement
