/*
 * Plays the whole game through scripted steps and checks what survives a kill, a lost or damaged
 * file, a failing disk write and a journey to the next location. The scripts advance the game,
 * while the tests reach into its services and its data directory between them, so the order of
 * steps matters: files are damaged or removed only after the game has written them. The later
 * tests use the same setup for the strip that shows the time of day, moving the game clock by hand
 * and measuring where its icons, tiles and digits stand.
 */
#include "engine/assets/Content.h"
#include "engine/storage/SaveStore.h"
#include "game/campaign/heroes/HeroesStorage.h"
#include "game/core/saves/LocationCompleter.h"
#include "game/core/time/GameTimeService.h"
#include "game/core/time/TimelineUI.h"
#include "game/core/triggers/GameObserver.h"
#include "game/core/triggers/GameObserversUpdater.h"
#include "support/GameTest.h"

namespace greenhold {
namespace {

using WholeGameSavesTest = GameTest;

Object& Find(std::string_view path) {
    return *Ref(Global<World>().FindObject(path));
}

TEST_F(WholeGameSavesTest, TheCloudBringsBackAGameWhoseFilesWereLost) {
    Settings.Account = "ann";
    Play(R"(until scene Main
            wait 5
            background
            expect log "Commit in process")");
    // Removed while the game still runs, after going to the background has started the cloud
    // commit. The next start then finds a local play time of 0 s against 5 s in the cloud.
    std::filesystem::remove_all(Global<SaveStore>().Directory());
    // The raw string needs its own delimiter because the log text ends in a bracket followed by a
    // quote, which would close a plain one.
    Play(R"x(kill
             until scene Main
             expect log "Applying cloud (5s) ≥ local (0s)")x");
    EXPECT_EQ(Get<GameTimeService>().ElapsedSeconds, 5);
}

// A kill loses nothing that was written, signed in or not: the clock reaches the disk as the rest of the game does,
// and a cloud copy wins only when it holds more than the local files.
class KilledGameTest : public GameTest, public testing::WithParamInterface<const char*> {};

TEST_P(KilledGameTest, KeepsWhatWasWrittenAndThePlayTime) {
    Settings.Account = GetParam();
    Play("until scene Main\n wait 5\n background");
    // Unlocked after the game went to the background, so that save cannot hold it. It must reach
    // the disk during the 20 seconds that follow.
    Get<HeroesStorage>().UnlockHero(HeroName::Friday);
    const int seconds = Get<GameTimeService>().ElapsedSeconds;
    Play("wait 20\n kill\n until scene Main");
    EXPECT_TRUE(Get<HeroesStorage>().IsUnlocked(HeroName::Friday));
    // The kill comes without a last save, so up to a second of play time may be lost.
    EXPECT_GE(Get<GameTimeService>().ElapsedSeconds, seconds + 19);
}

INSTANTIATE_TEST_SUITE_P(SignedInOrNot, KilledGameTest, testing::Values("", "ann"));

// A save that fails is the player's to know: on screen while it lasts, once more when it works again, and in the
// status of a game that closes with its last save failed.
TEST_F(WholeGameSavesTest, AFailingSaveIsShownUntilItWorksAndFailsTheClose) {
    Game().Allow("[Saves]");
    Play("until scene Main\n wait 1\n expect hidden SavingNotice/Banner");
    const std::filesystem::path obstacle = Game().DataDirectory() / "saves/Default.es3.tmp";
    // A directory under the temporary file's name makes writing that file fail, and the entry
    // inside keeps the directory from being removed as an empty one.
    std::filesystem::create_directories(obstacle / "in-the-way");
    Play("wait 2\n expect visible SavingNotice/Banner");
    std::filesystem::remove_all(obstacle);
    // Two seconds after the obstacle is gone the banner is still up, now for the save that worked;
    // five seconds later it has gone.
    Play("wait 2\n expect visible SavingNotice/Banner\n wait 5\n expect hidden SavingNotice/Banner");

    std::filesystem::create_directories(obstacle / "in-the-way");
    Play("wait 2");
    // The obstacle is back and the last save has failed, so closing must throw rather than end as
    // if all were written.
    EXPECT_THROW(Game().Close(), Error);
    std::filesystem::remove_all(obstacle);
}

// A group whose file and spare are both damaged starts empty, and the player is told so; the spare is kept aside.
TEST_F(WholeGameSavesTest, AGroupWithNoGoodCopyStartsEmptyAndTheScreenSaysSo) {
    Game().Allow("[Saves]");
    Play("until scene Main\n wait 2\n background");
    const std::filesystem::path saves = Game().DataDirectory() / "saves";
    // The text breaks off after a key and cannot be parsed. It goes into both copies right before
    // the kill, with no play between in which a new save could replace it.
    for (const char* name : {"Storages.es3", "Storages.es3.bak"}) FileSystem().Replace(saves / name, "{\"caps\": ");
    Play(R"(kill
            until scene Main
            expect visible SavingNotice/Banner
            expect text SavingNotice/Banner/Label "A saved part of the game (the stored supplies) was damaged with no good copy, and starts anew."
            wait 10
            expect hidden SavingNotice/Banner)");
    // Both damaged files remain under new names, so starting empty does not destroy what they
    // held.
    EXPECT_TRUE(std::filesystem::exists(saves / "Storages.es3.bak.kept"));
    EXPECT_TRUE(std::filesystem::exists(saves / "Storages.es3.damaged"));
}

TEST_F(WholeGameSavesTest, TravellingShowsTheBattlePictureAndFiresPerLevelTriggersAgain) {
    Play("until scene Main");
    const int locationStarted = Content::Load<GameObserver>("balance/triggers/core/LocationStarted").Id;
    const int gameStarted = Content::Load<GameObserver>("balance/triggers/core/GameStarted").Id;
    Get<LocationCompleter>().CompleteLevel();
    // Completing the level forgets the per-level trigger at once, before the new scene loads, and
    // keeps the one-time trigger.
    EXPECT_FALSE(Get<GameObserversUpdater>().HappenedTable.contains(locationStarted));
    EXPECT_TRUE(Get<GameObserversUpdater>().HappenedTable.contains(gameStarted));
    // The picture is looked at while the loading screen is up, since it is gone once the next
    // scene runs.
    Play("until visible LoadingScreen/Picture");
    EXPECT_EQ(Find("LoadingScreen/Picture").Require<Image>().GetSprite()->Name(), "battle");
    Play("until scene Level_2\n wait 1");
    // Fired again, where the one-time trigger, which stays fired, could only have logged a repeated shot.
    EXPECT_TRUE(Get<GameObserversUpdater>().HappenedTable.contains(locationStarted));
    EXPECT_TRUE(Get<GameObserversUpdater>().HappenedTable.contains(gameStarted));
}

using DayStripTest = GameTest;

TEST_F(DayStripTest, AnIconDriftsToThePresentAndGoesWhenItsOccasionHasRun) {
    Play("until scene Main");
    VisibleOccasionData look;
    look.Icon = &Content::Load<Sprite>("icons/skull");
    // Placed at second 120 of the game clock, close to two minutes ahead of a game that has just
    // begun.
    Get<OccasionsTimeline>().AddOccasionSpecificTime(std::make_shared<EmptyOccasion>(look), 120)->Visible = true;
    Play("wait 0.1");
    const Object& icon = *Find("Scroll/Events").Children().back();
    // Dividing by the icon's scale gives the distance in the strip's own units, whatever the size
    // of the screen.
    const auto ahead = [&] { return (icon.Position().x - Find("Frame/Now").Position().x) / icon.WorldScale().x; };
    EXPECT_NEAR(ahead(), 80, 1);

    GameTimeService& clock = Get<GameTimeService>();
    // One second before the occasion the icon has all but reached the mark. At 80 units for 120
    // seconds, about 0.7 is left, which the tolerance of 2 allows for.
    clock.GameTimeElapsedSeconds = 119;
    Play("wait 0.1");
    EXPECT_NEAR(ahead(), 0, 2);
    Play("wait 1");
    // The icon is switched off rather than destroyed, so the reference taken earlier still holds.
    EXPECT_FALSE(icon.IsActive());

    clock.GameTimeElapsedSeconds = 180;
    Play("wait 0.6");
    // A day lasts 720 seconds, so 180 is a quarter of it: the hand has turned 90 degrees
    // clockwise, which reads as 270.
    EXPECT_NEAR(EulerAngles(Find("Dial/Hand").LocalRotation()).z, 270, 1);
}

TEST_F(DayStripTest, ItsTwoTilesCoverTheFrameDayAfterDayAndAfterALeap) {
    Play("until scene Main");
    // Small steps, then leaps of a day and 50 seconds, then leaps 70 seconds short of a day, then
    // small steps again. Together they bring the tiles to many different offsets.
    for (const int step : {50, 50 + 720, 650, 50}) {
        for (int i = 0; i < 30; ++i) {
            // Clears the occasions ahead, so a leap of the clock does not run those it passes.
            Get<OccasionsTimeline>().RemoveAllOccasionsInNextSeconds(FloatMax);
            Get<GameTimeService>().GameTimeElapsedSeconds += step;
            Play("wait 0.05");
            const Area frame = Find("Track/Frame").Require<Rect>().WorldArea();
            const Area one = Find("Scroll/Today").Require<Rect>().WorldArea();
            const Area other = Find("Scroll/Tomorrow").Require<Rect>().WorldArea();
            // Either tile may be the left one, since they change places as the days go by; only
            // the outer edges of the pair are compared with the frame.
            ASSERT_LE(std::min(one.Min.x, other.Min.x), frame.Min.x) << step << ' ' << i;
            ASSERT_GE(std::max(one.Max.x, other.Max.x), frame.Max.x) << step << ' ' << i;
        }
    }
    // Days are counted from 1, so nine full days show as day 10. This also sets the clock back
    // from where the leaps had brought it.
    Get<GameTimeService>().GameTimeElapsedSeconds = 9 * 720;
    Play(R"(until text Tens/Digit "1"
            expect text Ones/Digit "0")");
}

} // namespace
} // namespace greenhold
