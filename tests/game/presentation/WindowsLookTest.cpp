/*
 * Walks through the game by scripted taps on a narrow screen and, at each stop, looks for texts
 * that are too small or larger than their rectangles. A walk is a start scene with an ordered list
 * of stops, and the test takes a language and an index into the list of walks. For each stop it
 * plays the lines and then expects TextFaults to return nothing. The stops of a walk share one
 * running game, so each relies on the screen that the one before has left open.
 */
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "support/GameTest.h"

namespace greenhold {
namespace {

// In units of the 1080 x 1920 layout.
constexpr float SmallestType = 32;

// What a player would frown at in the texts now on screen.
// Something that pops in or out, such as a chat bubble over a survivor, is measured only once it has settled.
bool IsPopping(const Object& object, const Object& canvas) {
    // Climbs from the object to its root canvas, which is itself left out. One shrunken parent is
    // enough, since its scale carries down to the text. Scales from 0.999 up count as settled,
    // which leaves room for rounding at the end of an animation.
    for (const Object* each = &object; each && each != &canvas; each = each->Parent())
        if (each->LocalScale().x < 0.999f) return true;
    return false;
}

// Returns a message for each fault, and an empty list when there is none. One text can add two
// messages, as its height and its fit are judged apart.
std::vector<std::string> TextFaults() {
    std::vector<std::string> faults;
    for (const VisibleElement& element : VisibleElements()) {
        // Elements that show no text are passed over before their Text component is dereferenced
        // below.
        if (element.Text.empty()) continue;
        const Text& text = *element.Source->Get<Text>();
        const Canvas* canvas = Canvas::RootOf(*element.Source);
        // The scale below is measured against the root canvas, so a text without one cannot be
        // judged. Texts on a World canvas are left out as well.
        if (!canvas || canvas->Mode() == CanvasMode::World) continue;
        if (IsPopping(*element.Source, canvas->Owner())) continue;
        const Rect& rect = text.GetRect();
        const TextLayout& layout = text.CurrentLayout();
        // What the rectangle is scaled by on its way to the canvas, measured before any mask cuts it.
        const Rect& whole = canvas->Owner().Require<Rect>();
        // How much the parents enlarge or shrink the rectangle, with the canvas's own scale
        // divided out, so that the result does not depend on the screen size. A rectangle 50 high
        // that covers 25 on a canvas 1920 high covering 960 gives 25 / 50 / 0.5 = 1. The floor of
        // 1 keeps a flat rectangle from dividing by zero.
        const float scale =
            rect.WorldArea().Size().y / std::max(rect.Height(), 1.f) / (whole.WorldArea().Size().y / whole.Height());
        // The layout's own scale counts too, so a text made to fit by shrinking can still fail. A
        // font size of 40 at a layout scale of 0.75 and a scale of 1 is 30 high, under the limit
        // of 31.5.
        const float type = text.FontSize() * layout.Scale * scale;
        const std::string what = fmt::format("{} \"{}\"", element.Source->Path(), element.Text);
        if (type < SmallestType - 0.5f)
            faults.push_back(
                fmt::format("{}: type {:.0f} high in {:.0f} x {:.0f}", what, type, rect.Width(), rect.Height()));
        // Both sides are in the rectangle's own units, so the scale above plays no part here. One
        // unit of slack absorbs rounding: in a width of 300 an extent of 301 passes and one of 302
        // is a fault.
        if (layout.Extent.x > rect.Width() + 1 || layout.Extent.y > rect.Height() + 1)
            faults.push_back(fmt::format("{}: needs {:.0f} x {:.0f} in {:.0f} x {:.0f}", what, layout.Extent.x,
                                         layout.Extent.y, rect.Width(), rect.Height()));
    }
    return faults;
}

// Each stop of a walk through the game, and the lines that lead there from the one before.
struct Stop {
    // Printed after "at" when a check fails, to tell which stop the faults belong to.
    const char* Name;
    // Played as one script. It should end with a wait long enough for the screen to settle,
    // because the texts are measured straight after it.
    const char* Lines;
};

// The order matters, as most stops begin by closing what the one before opened: "craft" first taps
// the close button of the SettingsWindow that "settings" left up. The "built" stop raises two
// buildings, waits for the save to record each, and dismisses two feature popups, since a popup
// left open would lie over the next taps. Stops that tap or drag by fractions of the screen, such
// as "storage", also depend on where the camera stands by then, so a change in an earlier stop can
// break a later one.
const Stop SettlementStops[] = {
    {"main", "until scene Main\n wait 2"},
    {"settings", "tap MainPanel/SettingsButton\n wait 1"},
    {"craft", "tap SettingsWindow/Frame/CloseButton\n wait 1\n tap MainPanel/CraftButton\n wait 1.5"},
    {"heroes", "tap CraftWindow/Frame/CloseButton\n wait 1\n tap MainPanel/HeroesShopButton\n wait 1.5"},
    {"hero", "tap Squad/Zezeziv\n wait 1"},
    {"skill", "tap SkillButton\n wait 1"},
    {"promote", "tap GradeButton\n wait 1"},
    {"exchange", "tap PromoteButton\n wait 1"},
    {"built", R"(tap ExchangePopup/CloseButton
                 until hidden ExchangePopup
                 tap ResourcesBar/CloseButton
                 wait 0.5
                 tap ResourcesBar/CloseButton
                 until hidden HeroesShop
                 cheat cheap-construction
                 tap CraftButton
                 wait 1
                 tap BuildButton
                 until save Estates CAMPFIRE_1 == true within 60
                 wait 2
                 tap CraftButton
                 wait 1
                 tap BuildButton
                 until save Estates WOOD_STORAGE_1 == true within 60
                 until visible NewFeatureUnlockedPopup within 5
                 wait 1
                 tap NewFeatureUnlockedPopup/Backdrop
                 until hidden NewFeatureUnlockedPopup within 5
                 until visible NewFeatureUnlockedPopup within 5
                 wait 1
                 tap NewFeatureUnlockedPopup/Backdrop
                 until hidden NewFeatureUnlockedPopup within 5
                 wait 2)"},
    {"storage", "tap 0.5 0.52\n until visible StorageWindow\n wait 1"},
    {"mover", "tap MoveButton\n until visible ApproveButton\n wait 1"},
    {"craft-more", R"(drag 0.5 0.5 0.5 0.53 0.5
                      tap ApproveButton
                      until visible CraftButton
                      wait 1
                      cheat add-caps
                      cheat add-gems
                      cheat add-water
                      tap CraftButton
                      wait 1.5)"},
    {"catalogue", "tap CraftWindow/Frame/Body/Header/Filter\n wait 1"},
    {"catalogue further", "drag 0.5 0.55 0.5 0.75 0.6\n wait 1.5"},
    {"catalogue further still", "drag 0.5 0.55 0.5 0.75 0.6\n wait 1.5"},
    {"catalogue's end",
     "drag 0.5 0.3 0.5 0.8 0.3\n wait 0.5\n drag 0.5 0.3 0.5 0.8 0.3\n wait 0.5\n drag 0.5 0.3 0.5 0.8 0.3\n wait 2"},
};

// Goes from the settlement into a battle, through the victory and back. The long limits cover
// things that take as long as they take, such as 150 for the fight to be won, and the script moves
// on as soon as the awaited element shows. After the return, two feature popups come one after the
// other, and each has to be dismissed before the treasure shop can be tapped.
const Stop BattleStops[] = {
    {"lineup", R"(until scene Main
                  wait 2
                  tap MainPanel/BattleMapButton
                  wait 1
                  tap Shelter
                  until visible SettingOut/Road/Picture/Hint within 10
                  wait 0.5
                  tap 0.5 0.5
                  until scene New_Battle within 30
                  until visible SquadBuildingPanel/StartButton within 10
                  wait 1)"},
    {"lineup-chosen", "tap Cards/Scroller/Content/Zezeziv\n wait 1"},
    {"fight", "tap SquadBuildingPanel/StartButton\n until visible GamePanel/Top/Counter within 5\n wait 3"},
    {"victory", "until visible VictoryPanel/Body/Multiplier/Buttons/FreeButton within 150\n wait 1"},
    {"chest shop presented", R"(tap VictoryPanel/Body/Multiplier/Buttons/FreeButton
                                until scene Main within 30
                                until visible NewFeatureUnlockedPopup/Body/Shop within 10
                                wait 2.5)"},
    {"piggy bank presented", R"(tap NewFeatureUnlockedPopup/Backdrop
                                until hidden NewFeatureUnlockedPopup within 5
                                until visible NewFeatureUnlockedPopup/Body/PiggyBank within 10
                                wait 2.5)"},
    {"chests", R"(tap NewFeatureUnlockedPopup/Backdrop
                  until hidden NewFeatureUnlockedPopup within 5
                  until visible MainPanel/TreasuresShopButton within 5
                  wait 1
                  tap MainPanel/TreasuresShopButton
                  wait 1.5)"},
    {"chest", "tap Content/RareChest\n wait 1"},
    {"chest opening", "tap ShopChestPopup/BuyButton\n wait 0.5\n tap NextReward\n wait 2"},
    {"chest's cards", "tap NextReward\n wait 2\n tap NextReward\n wait 2"},
};

// Past the second battle, the treasure shop's lesson and the heroes shop's walkthrough come first.
const Stop DefeatStops[] = {
    {"a camper part presented", R"(until visible MainPanel/SettingsButton within 60
                  cheat battle-set-level 10
                  restart
                  until scene Main within 60
                  until visible NewFeatureUnlockedPopup/Body/Shop within 10
                  wait 1
                  tap NewFeatureUnlockedPopup/Backdrop
                  until visible NewFeatureUnlockedPopup/Body/Heroes within 10
                  wait 1
                  tap NewFeatureUnlockedPopup/Backdrop
                  until visible NewFeatureUnlockedPopup/Body/CarBase within 10
                  wait 3)"},
    {"passes presented", R"(tap NewFeatureUnlockedPopup/Backdrop
                  until visible NewFeatureUnlockedPopup/Body/CarEngine within 10
                  wait 1
                  tap NewFeatureUnlockedPopup/Backdrop
                  until visible NewFeatureUnlockedPopup/Body/DailyPasses within 10
                  wait 2.5)"},
    {"defeat", R"(tap NewFeatureUnlockedPopup/Backdrop
                  until visible NewFeatureUnlockedPopup/Body/PiggyBank within 10
                  wait 1
                  tap NewFeatureUnlockedPopup/Backdrop
                  until visible RirudedOfferPopup/BuyButton within 10
                  wait 1
                  tap RirudedOfferPopup/Frame/CloseButton
                  until visible NewFeatureUnlockedPopup/Body/Fight within 10
                  wait 1
                  tap NewFeatureUnlockedPopup/Backdrop
                  until hidden NewFeatureUnlockedPopup within 5
                  until visible BottomBar/TutorialHand within 5
                  tap MainPanel/TreasuresShopButton
                  until visible Content/TutorialHand within 3
                  tap Content/RareChest
                  until visible ShopChestPopup/Frame/Body/Offer/TutorialHand within 3
                  tap ShopChestPopup/BuyButton
                  until visible SkipButton within 5
                  tap SkipButton
                  until visible additional-card/Buttons/FreeButton within 10
                  wait 1.5
                  tap additional-card/Buttons/FreeButton
                  wait 2.5
                  tap Summary/ConfirmButton
                  wait 1
                  tap ShopWindow/Safe/Resources/CloseButton
                  until hidden ShopWindow within 5
                  wait 2
                  until visible HeroesShopButton/hand within 10
                  tap HeroesShopButton
                  wait 0.8
                  tap Squad/Zezeziv
                  wait 1
                  tap LevelButton
                  wait 1
                  tap ResourcesBar/CloseButton
                  wait 1
                  tap ResourcesBar/CloseButton
                  wait 1
                  tap MainPanel/BattleMapButton
                  until scene New_Battle within 30
                  tap Cards/Scroller/Content/Zezeziv
                  wait 0.5
                  tap SquadBuildingPanel/StartButton
                  until visible GameOverPanel within 150
                  wait 2.5)"},
    {"defeat's way home", "until visible GameOverPanel/Body/Multiplier/BackButton within 10\n wait 1"},
};

// A town with a radio tower stages its first death as it comes up, without the UI.
const Stop TownStops[] = {
    {"town",
     "until visible MainPanel/UpgradeButton within 60\n wait 6\n until visible MainPanel/UpgradeButton\n wait 2"},
    {"upgrades", "tap MainPanel/UpgradeButton\n wait 1.5"},
    {"upgrades further", "drag 0.5 0.4 0.5 0.7 0.6\n wait 1.5"},
};

struct Walk {
    // Copied into Settings.Scene before the game is first played. When it is empty no scene is
    // named here, and the first stop waits for the scene or panel that it needs.
    const char* Scene;
    // A view of one of the arrays above, not a copy. Those arrays are constants at namespace
    // scope, so they last as long as the tests do.
    std::span<const Stop> Stops;
};

// The test's second parameter is an index into this array, so reordering the walks renumbers the
// tests. A walk added here is picked up by the range below without further change.
const Walk Walks[] = {{"", SettlementStops}, {"", BattleStops}, {"", DefeatStops}, {"FullTown", TownStops}};

// The narrowest screen that the layout serves, in each language, along each walk through the game.
class WindowsLookTest : public GameTest, public testing::WithParamInterface<std::tuple<const char*, int>> {};

TEST_P(WindowsLookTest, NoTextIsTooSmallOrLeavesItsBox) {
    const auto [language, index] = GetParam();
    const Walk& walk = Walks[index];
    // Size and scene are set before the first Play. At 540 x 1260 the width is about 0.43 of the
    // height, against 0.56 in the 1080 x 1920 layout, so texts have the least room sideways.
    Settings.Size = glm::ivec2(540, 1260);
    Settings.Scene = walk.Scene;
    // A town built from the start presents its features first.
    if (std::string_view(walk.Scene) == "FullTown") {
        Play("until scene FullTown");
        DismissNewFeatures();
    }
    // Spanish is chosen through the settings window, as a player would do it. The window is closed
    // again so that the walk starts from the main panel, and the wait for "Construir" makes sure
    // that the texts have changed before the first stop measures them.
    if (std::string_view(language) == "es") {
        // Past the staged first death of a town with a radio tower, which takes the UI away for a while.
        Play(R"(until visible MainPanel/SettingsButton within 60
                wait 6
                until visible MainPanel/SettingsButton
                tap MainPanel/SettingsButton
                wait 0.6
                tap LanguageDropdown
                tap "Español"
                tap SettingsWindow/Frame/CloseButton
                until text MainPanel/CraftButton "Construir")");
    }
    for (const Stop& stop : walk.Stops) {
        Play(stop.Lines);
        // A failed expectation does not end the test, so the walk goes on and one run reports the
        // faults of the later stops as well.
        EXPECT_THAT(TextFaults(), testing::IsEmpty()) << "at " << stop.Name;
    }
}

// Two languages times four walks make eight tests. The end of Range is exclusive, so the indices
// run from 0 to 3, and the cast gives them the int type of the test's parameter.
INSTANTIATE_TEST_SUITE_P(Walks, WindowsLookTest,
                         testing::Combine(testing::Values("en", "es"),
                                          testing::Range(0, static_cast<int>(std::size(Walks)))));

} // namespace
} // namespace greenhold
