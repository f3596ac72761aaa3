/*
 * Plays the cheat panel through its own controls, as a player and as a developer, and compares
 * what a tap shows with the game's state behind it. Every test but the player's first makes the
 * marker directory, restarts and opens the drawer. From there the tests follow the rows as the
 * developer contexts, the folding and the current scene change, and read storages, clock and level
 * index to see that the cheats took effect.
 */
#include <filesystem>

#include "engine/assets/Content.h"
#include "engine/base/Time.h"
#include "game/campaign/progression/BattleLevelsProgression.h"
#include "game/core/cheats/Cheats.h"
#include "game/core/cheats/DeveloperMode.h"
#include "game/core/utility/SafeArea.h"
#include "game/devtools/DevCheatsPanel.h"
#include "game/economy/supplies/Storages.h"
#include "support/GameTest.h"

namespace greenhold {
namespace {

class CheatPanelTest : public GameTest {
protected:
    void OpenInDeveloperMode() {
        Enter("Main");
        // The directory has to be there before the restart, since it is the start-up that follows
        // which shows the drawer's button.
        std::filesystem::create_directories(Game().DataDirectory() / "saves" / "razed ederuvar");
        Play("restart\n until scene Main\n wait 1\n tap CheatDrawer/Bar/EnableButton");
    }

    // The result is dereferenced at once, so the path has to exist in the active scene.
    static Object& Find(std::string_view path) { return *Global<World>().ActiveScene().Root().Find(path); }
    // The tick is read from the marker's colour: a red channel of zero means ticked.
    static bool IsTicked() { return Find("cheap-construction/Marker").Require<Panel>().GetColour().R == 0; }
};

TEST_F(CheatPanelTest, APlayerSeesNoneOfIt) {
    Enter("Main");
    Play("wait 1\n expect hidden Bar/EnableButton\n expect hidden FrameRateMonitor/Plate");
    EXPECT_EQ(Get<SafeAreaBorders>().Bottom, 0);
}

TEST_F(CheatPanelTest, ADeveloperAddsCapsAndStopsTheClock) {
    OpenInDeveloperMode();
    // Held by reference, so that the count after the taps is the storage's current one.
    const Storage& caps = Get<Storages>()[SupplyType::Caps];
    const int before = caps.Count();
    Play("tap Rows/add-caps\n tap Rows/timeScale0");
    EXPECT_EQ(caps.Count(), before + 10'000'000);

    const double frozenAt = Time::PreciseNow();
    // The wait still passes frames at a time scale of zero, as the monitor's figures show, while
    // the game's clock must read exactly the same.
    Play("wait 1\n expect text FrameRateMonitor/Plate \"60 fps  17 ms\"");
    EXPECT_EQ(Time::PreciseNow(), frozenAt);
    Play("tap Rows/timeScale1\n wait 1");
    // The clock goes on from where it stood. Had it caught up with the frozen second, it would
    // read about frozenAt + 2, far outside the tolerance.
    EXPECT_NEAR(Time::PreciseNow(), frozenAt + 1, 0.2);

    Play("tap MainPanel/CraftButton\n until visible CraftWindow");
}

TEST_F(CheatPanelTest, InABattleTheSettlementsCheatsAreGone) {
    OpenInDeveloperMode();
    Play(R"(
expect visible Rows/cheap-construction
tap Rows/close-cheats
tap MainPanel/BattleMapButton
wait 1
tap Shelter
until visible SettingOut/Road/Picture/Hint within 10
wait 0.5
tap 0.5 0.5
until scene New_Battle within 30
wait 1
tap CheatDrawer/Bar/EnableButton
expect visible Rows/timeScale1
expect hidden Rows/cheap-construction)");
}

TEST_F(CheatPanelTest, ADeveloperWinsABattleOnce) {
    OpenInDeveloperMode();
    Play(R"(
expect hidden Rows/battle-victory
tap Rows/close-cheats
tap MainPanel/BattleMapButton
wait 1
tap Shelter
until visible SettingOut/Road/Picture/Hint within 10
wait 0.5
tap 0.5 0.5
until scene New_Battle within 30
tap Cards/Scroller/Content/Zezeziv
wait 0.5
tap SquadBuildingPanel/StartButton
until visible GamePanel/Top/Counter within 5
tap CheatDrawer/Bar/EnableButton
tap Rows/battle-victory
until visible VictoryPanel within 5
expect log "battle_finish; name=level_1, result=win"
cheat battle-victory
tap Rows/close-cheats
until visible VictoryPanel/Body/Multiplier/Buttons/FreeButton within 10
tap VictoryPanel/Body/Multiplier/Buttons/FreeButton
until scene Main within 30)");
    // The victory cheat is given twice, by the row and then by command with the victory panel
    // already up, yet the index ends at 1, as after a single win.
    EXPECT_EQ(Get<BattleLevelsProgression>().CurrentLevelIndex(), 1);
}

TEST_F(CheatPanelTest, ACheckboxOutlastsThePanelAndAFailureLeavesItAlone) {
    OpenInDeveloperMode();
    Play("tap Rows/cheap-construction\n tap Rows/close-cheats\n wait 0.1\n expect hidden CheatsPanel");
    Play("tap Bar/EnableButton");
    EXPECT_TRUE(IsTicked());

    {
        Scope owner;
        // The box is ticked, so the tap asks for false. The handler throws, and the tick has to
        // stay. The handler is tied to owner, so the tap after the block no longer meets it.
        AddCheat(&owner, "cheap-construction", [](bool on) { throw Error("called with {}", on); });
        Play("allow \"Ошибка выполнения чита\"\n tap Rows/cheap-construction\n expect log \": called with false\"");
        EXPECT_TRUE(IsTicked());
    }
    Play("tap Rows/cheap-construction");
    EXPECT_FALSE(IsTicked());
}

TEST_F(CheatPanelTest, UnfoldingReachesTheOtherRows) {
    OpenInDeveloperMode();
    // Less on the first level has to stop there: from index 0 it stays at 0, and two taps on More
    // then give the 2 that Set applies. Without that floor the result would be 1.
    Play(R"(expect hidden battle-set-level/Set
            tap CheatsPanel/UnfoldButton
            tap battle-set-level/Less
            tap battle-set-level/More
            tap battle-set-level/More
            tap battle-set-level/Set
            tap CheatsPanel/UnfoldButton
            expect hidden battle-set-level/Set
            expect hidden CheatDrawer/Backdrop)");
    EXPECT_EQ(Get<BattleLevelsProgression>().CurrentLevelIndex(), 2);

    Play(R"(tap CheatsPanel/UnfoldButton
            tap battle-set-level/More
            tap battle-set-level/Go
            until scene New_Battle within 30)");
    // More counts on from the level set before, 2 to 3, and Go both applies it and enters the
    // battle.
    EXPECT_EQ(Get<BattleLevelsProgression>().CurrentLevelIndex(), 3);
}

TEST_F(CheatPanelTest, ControlsFollowTheContextsAndAreMadeOnce) {
    OpenInDeveloperMode();
    const Object& rows = Find("CheatsPanel/Rows");
    const int controls = rows.ChildCount();
    DevContext::RemoveContext("main");
    Play("wait 0.1\n expect hidden Rows/cheap-construction\n expect visible Rows/add-caps");

    DevContext::AddContext("main");
    // No frame passes after AddContext, so the row has to be back at once. An unchanged child
    // count shows that the old controls were reused, and the sibling index that the row kept its
    // place.
    EXPECT_EQ(rows.ChildCount(), controls);
    EXPECT_TRUE(Find("Rows/cheap-construction").IsActive());
    EXPECT_GT(Find("Rows/cheap-construction").SiblingIndex(), Find("Rows/battle-set-level").SiblingIndex());
}

TEST_F(CheatPanelTest, EveryButtonOfTheSettlementHasItsCheat) {
    OpenInDeveloperMode();
    // Cheats with an Element are passed over. The others shown in this context need a form
    // registered under the same id, and a failure prints that id.
    for (const CheatMethodInfo& cheat : Content::Load<DevCheatsDatabase>(DevCheatsDatabase::AssetPath).Cheats)
        if (cheat.CanShowInCurrentContext() && !cheat.Element)
            EXPECT_TRUE(Global<Cheats>().FormOf(cheat.Id)) << cheat.Id;
}

} // namespace
} // namespace greenhold
