/*
 * Plays the Main scene with a short window list and a plain modal window made from text, then
 * opens and closes that window through its close button, its text button and the background.
 * Windows are opened through WindowsManager and tapped by script lines, and the last tap quits the
 * game.
 */
#include "engine/assets/Content.h"
#include "engine/ui/Widget.h"
#include "game/presentation/windows/WindowsManager.h"
#include "support/GameTest.h"

namespace greenhold {
namespace {

using MainCanvasTest = GameTest;

TEST_F(MainCanvasTest, AModalWindowComesAndGoesByTouchAndReleasesTheFarewellWhichQuits) {
    Settings.Scene = "Main";
    Game();
    Global<Content>().AddText("balance/windows/list", R"(
        type: WindowsList
        list: {MainPanel: windows/MainPanel, TopPanel: windows/TopPanel, EndGame: windows/EndGame,
               CraftWindow: windows/Plain})");
    Global<Content>().AddText("windows/Plain", R"(
        like: templates/windows/modal
        SimpleWindow: {layer: ModalWindow}
        children: {Frame: {children: {Body: {children: {
            Later: {like: templates/ui/button, with: {text: Not now}, CloseWindowButton: {}}}}}}})");
    // The first lesson finds none of the build menu's own parts in the plain window.
    Play(R"(allow "The build menu has no place for BuildCampfire")");
    Play(
        "until scene Main\n until visible MainPanel/BottomBar\n expect visible TopBar\n expect hidden ModalBackground");
    auto& windows = Get<WindowsManager>();

    // Five rounds show that one window key can be opened again after each close.
    for (int time = 0; time < 5; ++time) {
        windows.Open(WindowKey::CraftWindow);
        Play("until visible Plain/Frame\n tap Plain/Frame/CloseButton\n expect hidden ModalBackground");
    }
    windows.Open(WindowKey::CraftWindow);
    Play("until text Plain \"Not now\"\n tap \"Not now\"");
    Play("wait 0.5\n expect hidden Plain\n expect visible MainPanel/BottomBar");
    EXPECT_TRUE(windows.GetWindow(WindowKey::MainPanel).Group().Interactable);

    windows.Open(WindowKey::CraftWindow);
    Play("until hidden MainPanel\n wait 0.1");
    // EndGame is queued behind the open modal window, so it must still be hidden a second later.
    // The background tap lets it through.
    windows.ScheduleOpen(WindowKey::EndGame);
    Play(R"(wait 1
            expect hidden EndGame
            tap ModalBackground
            until visible EndGame within 1)");
    // With EndGame up, a tap on the main panel must throw.
    EXPECT_THAT([&] { Play("tap MainPanel/BottomBar"); }, testing::ThrowsMessage<Error>(testing::HasSubstr("hits")));

    Play("tap QuitButton");
    EXPECT_FALSE(Game().IsRunning());
}

} // namespace
} // namespace greenhold
