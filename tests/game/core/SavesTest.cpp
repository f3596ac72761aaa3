/*
 * These tests bind small services into the container through Install, enter the game, and check
 * when its saving calls them and what reaches the files. The services write a line into one shared
 * Diary as they are called, and a test takes that diary to compare the order. Install has to be
 * set before Enter, which builds the scene from it. Pause saves while the scene goes on, whereas
 * Leave followed by Enter shows what a new scene reads back.
 */
#include "engine/async/Waits.h"
#include "game/core/cheats/Cheats.h"
#include "game/core/formulas/Calculator.h"
#include "game/core/player/Player.h"
#include "game/core/saves/AppLifetime.h"
#include "game/core/saves/CloudSaves.h"
#include "game/core/saves/LocationCompleter.h"
#include "game/core/saves/SavesDispatcher.h"
#include "game/core/startup/ScenesSwitcher.h"
#include "game/core/time/GameTimeService.h"
#include "support/SettlementTest.h"

namespace greenhold {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// What the services below did, in order.
struct Diary : std::vector<std::string> {};

void Note(std::string line) {
    Global<Diary>().push_back(std::move(line));
}

// The exchange leaves the diary empty, so each call returns only what was noted since the last
// one.
std::vector<std::string> TakeDiary() {
    return std::exchange(Global<Diary>(), {});
}

// The letter makes each instance a type of its own, so that several can be bound side by side and
// told apart in the diary.
template <char Name>
struct Behaviour : Service, ISaveBehaviour {
    // The comma notes the line first and then yields OK as the result.
    LoadingResultType Load() override { return Note(fmt::format("load {}", Name)), LoadingResultType::OK; }
    void OnAppSave() override { Note(fmt::format("save {}", Name)); }
};

template <int Number>
struct Item : Service, IInitializable {
    void Initialize() override { Note(fmt::format("item {}", Number)); }
};

class SavesTest : public SettlementTest {
protected:
    static void Pause() { Global<AppLifetime>().OnApplicationPause(true); }
};

TEST_F(SavesTest, BehavioursLoadOneAfterEachItemAndTheRestBeforeTheRunEnds) {
    Install = [](Container& container) {
        container.Bind<Behaviour<'c'>>();
        container.Bind<Behaviour<'a'>>();
        container.Bind<Behaviour<'b'>>();
        container.Bind<Behaviour<'y'>>();
        container.Bind<Behaviour<'z'>>();
        // Both 'a' and 'b' have the order of items 2 and 3, and one is loaded after each of these:
        // item 2, a, item 3, b. Without an order, 'c' waits until item 4 has run, although it is
        // bound first; 'y' and 'z' at IntMax come last.
        BindSavesExecutionOrder<Behaviour<'a'>>(container, IntMin + 5);
        BindSavesExecutionOrder<Behaviour<'b'>>(container, IntMin + 5);
        BindSavesExecutionOrder<Behaviour<'y'>>(container, IntMax);
        BindSavesExecutionOrder<Behaviour<'z'>>(container, IntMax);
        container.Bind<Item<1>>().WithOrder(IntMin + 4);
        container.Bind<Item<2>>().WithOrder(IntMin + 5);
        container.Bind<Item<3>>().WithOrder(IntMin + 5);
        container.Bind<Item<4>>().WithOrder(-1);
    };
    Enter();
    EXPECT_THAT(TakeDiary(),
                ElementsAre("item 1", "item 2", "load a", "item 3", "load b", "item 4", "load c", "load y", "load z"));
    // Saving follows the order of loading, not its reverse.
    Leave();
    EXPECT_THAT(TakeDiary(), ElementsAre("save a", "save b", "save c", "save y", "save z"));
}

TEST_F(SavesTest, OnlyWhatHasLoadedIsSavedAndOneFailureSparesTheOthers) {
    struct Slow : Service, IAsyncInitializable {
        // Holds the start up for a second, so that 'z', ordered last, has not loaded yet when the
        // test pauses.
        Task<> AsyncInitialize() override { co_await Delay(1); }
    };
    struct BadLoader : Behaviour<'l'> {
        LoadingResultType Load() override { throw Error("cannot load"); }
    };
    struct BadSaver : Behaviour<'s'> {
        void OnAppSave() override { throw Error("cannot save"); }
    };
    Install = [](Container& container) {
        container.Bind<Slow>();
        container.Bind<BadLoader>();
        container.Bind<BadSaver>();
        container.Bind<Behaviour<'z'>>();
        BindSavesExecutionOrder<Behaviour<'z'>>(container, IntMax);
    };
    Enter();
    Pause();
    // No "save l" follows the failed load, nor "save z" before its load; 's' did load, but its
    // save throws instead of noting a line.
    EXPECT_THAT(TakeDiary(), ElementsAre("load s"));
    Play(1.1f);
    Leave();
    EXPECT_THAT(TakeDiary(), ElementsAre("load z", "save z"));
    // The saver fails twice, once at the pause and once on leaving, and 'z' is still saved the
    // second time.
    EXPECT_THAT(TakeErrors(),
                ElementsAre(HasSubstr("cannot load"), HasSubstr("cannot save"), HasSubstr("cannot save")));
}

// The clock is saved every second, as the rest of the game is at once, so a kill costs no play time.
TEST_F(SavesTest, TheClockIsSavedEverySecondAndAPauseCommitsItsSeconds) {
    struct Reader : Service {
        // NonLazy builds the reader on entering, so its line tells the game time that the clock
        // holds by then.
        explicit Reader(GameTimeService& clock) { Note(std::to_string(clock.GameTimeElapsedSeconds)); }
    };
    Install = [](Container& container) {
        container.Bind<Reader>().NonLazy();
        container.Bind<DummyCloudSavesProvider>();
    };
    Enter();
    Play(2.1f);
    Get<GameTimeService>().IsGameTimePaused = true;
    Play(1);
    Global<AppLifetime>().OnApplicationPause(false);
    // Checked before Pause, so these three seconds do not come from the save that a pause makes.
    EXPECT_EQ(SavedPlaytime(), 3);
    Pause();
    EXPECT_EQ(Logged.back(), "[DummyCloud] Commit — playtime=3s");

    Leave();
    Enter();
    // Game time stood still for the last second, so the reader finds 2 where ElapsedSeconds, which
    // ran on, is 3.
    EXPECT_THAT(TakeDiary(), ElementsAre("0", "2"));
    EXPECT_EQ(Get<GameTimeService>().ElapsedSeconds, 3);
}

TEST_F(SavesTest, CompletingALocationWipesItsGroupsForGoodAndMovesOnOnce) {
    struct Feature : Service,
                     ISaveBehaviour,
                     IPerformLocationComplete,
                     ILocationProgress,
                     IPerformPostLocationComplete,
                     ITransportProgress {
        static void Look(std::string_view when) {
            // Tells whether the Tasks file still holds "k" at this step. Only OnAppSave writes the
            // key, so "before true" means that a save preceded the completion.
            Note(fmt::format("{} {}", when, FileOf(SaveGroup::Tasks).HasKey("k")));
        }

        LoadingResultType Load() override { return LoadingResultType::OK; }
        void OnAppSave() override {
            for (const SaveGroup group : {SaveGroup::Tasks, SaveGroup::Estates}) FileOf(group).Save("k", 1);
        }
        void PerformLocationComplete() override { Look("before"); }
        void Clear() override { Look("clear"); }
        void PerformPostLocationComplete() override { Look("after"); }
        int TransportPartLevel() const override { return Level; }

        int Level = 5;
    };
    Install = [](Container& container) { container.Bind<Feature>(); };
    Enter();
    EXPECT_FALSE(Get<LocationCompleter>().IsTravelAvailable());
    EXPECT_FALSE(Get<LocationCompleter>().TryTravel()) << "the vehicle is not finished";
    EXPECT_EQ(Get<ScenesSwitcher>().CompletedLevels(), 0);
    Get<Feature>().Level = 6;
    EXPECT_TRUE(Get<LocationCompleter>().IsTravelAvailable());

    Global<Cheats>().Run("complete-level");
    Step();
    // Asked again while the first completion is under way: the diary must still show each step
    // once, and the count of levels must be 1.
    Global<Cheats>().Run("complete-level");
    EXPECT_FALSE(Get<LocationCompleter>().IsTravelAvailable());
    Pause();
    Play(0.5f);

    EXPECT_THAT(TakeDiary(), ElementsAre("before true", "clear false", "after false"));
    EXPECT_EQ(Get<ScenesSwitcher>().CompletedLevels(), 1);
    // The pause above must not write the wiped key back; Estates keeps its own.
    EXPECT_FALSE(FileOf(SaveGroup::Tasks).HasKey("k"));
    EXPECT_TRUE(FileOf(SaveGroup::Estates).HasKey("k"));
    EXPECT_THAT(Global<World>().Scenes(), ElementsAre(testing::Property(&Scene::Name, "Level_2")));
}

TEST_F(SavesTest, ThePlayerGainsOneLevelACallAndKeepsItAcrossScenes) {
    Global<Content>().AddText("balance/player", "{type: PlayerSettings, expLevels: [100, 250]}");
    Enter();
    // Experience added, then the level and the experience that follow.
    for (const auto [added, level, left] :
         {std::array{400, 2, 300}, {0, 3, 50}, {949, 3, 999}, {1, 4, 0}, {20, 4, 20}}) {
        // With 400 the first threshold of 100 is paid and 300 is left; that would cover the next
        // 250 too, but it takes another call, even one adding 0, to reach level 3 with 50. Past
        // the table a level costs 1000 here: 999 is not enough, and 1 more gives level 4.
        Get<Player>().AddExperience(added);
        EXPECT_EQ(Get<Player>().Level(), level);
        EXPECT_EQ(Get<Player>().Experience(), left);
    }
    Leave();
    Enter();
    EXPECT_EQ(Get<Player>().Experience(), 20);
    // Level 4 gives 40, and the day number adds 1.
    EXPECT_EQ(Get<Calculator>().GetValue("player_level * 10 + day_number"), 41);
}

TEST_F(SavesTest, AnAbsurdPlayerLevelNeverWrapsRound) {
    constexpr int most = std::numeric_limits<int>::max();
    Enter();
    // The highest int stays as it is instead of overflowing; the lowest ends at 2 after one gain,
    // as a player at level 1 would.
    for (const auto [saved, afterLevelUp] : {std::array{most, most}, {-most - 1, 2}}) {
        Get<Player>().SetLevel(saved);
        Leave();
        Enter();
        Get<Player>().AddExperience(100'000);
        EXPECT_EQ(Get<Player>().Level(), afterLevelUp);
    }
}

} // namespace
} // namespace greenhold
