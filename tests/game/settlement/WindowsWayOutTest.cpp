#include <array>

#include "engine/assets/Content.h"
#include "engine/ui/Button.h"
#include "game/presentation/windows/WindowsInstallers.h"
#include "game/presentation/windows/WindowsManager.h"
#include "support/GameTest.h"

namespace greenhold {
namespace {

// The names that the windows give to the controls that lead out of them.
constexpr std::array WaysOut{"CloseButton", "Backdrop", "OkButton", "TapButton"};

bool IsWayOut(const Button& button) {
    return std::ranges::find(WaysOut, button.Owner().Name()) != WaysOut.end() && button.Responds();
}

using WindowsWayOutTest = GameTest;

// Each window of the settlement's list that opens on its own, in a town a third built, has a way out of its own: a tap
// on its close button, its backdrop or its one button closes it. A window that shows only what it is opened with
// refuses to open bare, or goes at once (a building's, a delivered box's rewards); the mover of a building and a
// feature's presentation are opened by their features' tests and journeys as the game opens them, and the farewell's
// way out is the game's end.
TEST_F(WindowsWayOutTest, EveryWindowThatOpensOnItsOwnClosesByATapOfItsOwn) {
    StartFrom("campaign-town-2");
    Enter("Main");
    DismissNewFeatures();
    Play("allow \"opened without\"");
    auto& windows = Get<WindowsManager>();
    int opened = 0;
    for (const auto& [key, unused] : Content::Load<WindowsList>("balance/windows/list").List) {
        using enum WindowKey;
        if (key == MainPanel || key == TopPanel || key == EndGame || key == MoverWindow ||
            key == NewFeatureUnlockedPopup)
            continue;
        windows.Open(key);
        Play("wait 1.5");
        if (!windows.IsWindowOpenedOrOpening(key)) continue;
        ++opened;
        Window& window = windows.GetWindow(key);
        const std::vector<Button*> buttons = window.Owner().GetAllInChildren<Button>();
        const auto out = std::ranges::find_if(buttons, [](const Button* button) { return IsWayOut(*button); });
        if (out == buttons.end()) {
            ADD_FAILURE() << fmt::format("{} has no way out", key);
            windows.Close(window, true);
        } else {
            (*out)->Click();
            Play("wait 1.5");
            EXPECT_FALSE(windows.IsWindowOpenedOrOpening(key))
                << fmt::format("{}: {} does not close it", key, (*out)->Owner().Path());
        }
        Play("wait 0.5");
    }
    EXPECT_GE(opened, 25);
}

// The camper's steps in the build menu: a part already built, or not yet won, is no button, since a tap would do
// nothing; the part that waits to be built is, and its tap brings the part's cell into view, though
// what it still lacks keeps it out of the list of what is available.
TEST_F(WindowsWayOutTest, TheCampersStepsAreButtonsOnlyForThePartThatWaitsToBeBuilt) {
    StartFrom("campaign-town-3");
    Enter("Main");
    DismissNewFeatures();
    // Riruded may offer herself a moment after the start.
    Play("wait 3");
    if (Get<WindowsManager>().IsWindowOpenedOrOpening(WindowKey::RirudedOfferPopup))
        Play(
            "until visible RirudedOfferPopup/Frame/CloseButton within 10\n wait 0.5\n tap "
            "RirudedOfferPopup/Frame/CloseButton\n"
            " until hidden RirudedOfferPopup within 5");
    Get<WindowsManager>().Open(WindowKey::CraftWindow);
    Play("drag 0.5 0.3 0.5 0.7 0.4\n wait 1.5");
    std::vector<bool> responds;
    for (int step = 1; step <= 6; ++step)
        responds.push_back(Global<World>()
                               .ActiveScene()
                               .Root()
                               .Find(fmt::format("Goal/Steps/Step{}", step))
                               ->Require<Button>()
                               .Responds());
    EXPECT_THAT(responds, testing::ElementsAre(false, false, false, false, false, true));
    Play("tap Goal/Steps/Step6\n until visible CraftWindow/TRANSPORT_PART_6/Name within 3");
}

} // namespace
} // namespace greenhold
