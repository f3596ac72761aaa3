/*
 * Checks the start-up step that can hold the game's start while a developer picks a save. Each
 * test spawns a runner through Start, which calls RunProcess before or after activation, and then
 * watches IsReady and the window among the runner's children. The fixture sets the HTTP client,
 * the save store and the service's address before the project runs.
 */
#include <filesystem>
#include <thread>

#include "engine/input/Input.h"
#include "engine/storage/SaveStore.h"
#include "game/core/cheats/DeveloperMode.h"
#include "game/core/startup/Loading.h"
#include "game/devtools/saves/DevSavesRunner.h"
#include "game/devtools/saves/DevSavesWindow.h"
#include "platform/DataDirectory.h"
#include "platform/LocalHttpClient.h"
#include "support/SettlementTest.h"

namespace greenhold {
namespace {

// The start-up step that offers the service's saves, with no service to list them.
class DevSavesStartUp : public SettlementTest {
protected:
    DevSavesStartUp() {
        Globals::Make<IHttpClient, LocalHttpClient>();
        Global<SaveStore>().Open(_machine.Path() / "saves");
        Global<StartupOptions>().SavesService = "http://127.0.0.1:1/";
        Project().GetContainer().Bind<DevSavesStartup>();
        Project().Run();
    }

    static void SetDeveloperMode(bool on) {
        // Passing false removes no marker; it counts on the fresh temporary directory of the test.
        // Check then takes in what is on the disk.
        if (on) std::filesystem::create_directories(Global<SaveStore>().Directory() / IsCheats::MarkerDirectory);
        IsCheats::Check();
    }

    // The object is spawned inactive so that RunProcess can come before activation; otherwise it
    // comes after the first frame. The doubled braces in the template are how fmt writes a literal
    // pair.
    DevSavesRunner& Start(bool showOnStart, bool runProcessFirst) {
        Object& object = Spawn(fmt::format(R"(
active: false
layer: UI
Canvas: {{}}
DevSavesRunner: {{showOnStart: {}, delayTime: 1, windowTemplate: templates/devtools/saves-window, ui: .}}
)",
                                           showOnStart));
        DevSavesRunner& runner = object.Require<DevSavesRunner>();
        if (runProcessFirst) runner.RunProcess();
        object.SetActive(true);
        Step();
        if (!runProcessFirst) runner.RunProcess();
        return runner;
    }

    // Press and release get a frame each, so that a later press counts as a new one.
    void PressS() {
        Global<Input>().PressKey(Key{'s'});
        Step();
        Global<Input>().ReleaseKey(Key{'s'});
        Step();
    }

    static bool IsWindowShown(const DevSavesRunner& runner) {
        return runner.Owner().GetInChildren<DevSavesWindow>() != nullptr;
    }

private:
    TemporaryDirectory _machine;
};

// A player's start goes on at once and never shows the window, whichever of the two calls comes first.
TEST_F(DevSavesStartUp, APlayerIsNeverOffered) {
    SetDeveloperMode(false);
    for (const bool runProcessFirst : {true, false}) {
        DevSavesRunner& runner = Start(true, runProcessFirst);
        EXPECT_TRUE(runner.IsReady()) << runProcessFirst;
        PressS();
        EXPECT_FALSE(IsWindowShown(runner)) << runProcessFirst;
    }
}

TEST_F(DevSavesStartUp, SOpensTheWindowAndClosingItLetsTheStartGoOn) {
    SetDeveloperMode(true);
    DevSavesRunner& runner = Start(true, false);
    EXPECT_FALSE(runner.IsReady());
    PressS();
    ASSERT_TRUE(IsWindowShown(runner));
    // Twice the runner's delay of one second, so that the delay alone would have let the start go
    // on by now.
    Play(2);
    EXPECT_FALSE(runner.IsReady()) << "the window holds the start";
    // The list fails, with no service there, as a thread of its own finds.
    for (int frame = 0;
         frame < 600 && std::ranges::find(Logged, "Error fetching file list: Connection error") == Logged.end();
         ++frame) {
        // The sleep gives the request's thread real time, and the step lets its result reach the
        // game. The limit on frames keeps a lost reply from hanging the test.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        Step();
    }
    EXPECT_THAT(TakeErrors(), testing::ElementsAre("Error fetching file list: Connection error"));
    runner.CloseWindow();
    EXPECT_TRUE(runner.IsReady());

    // Not twice in a run.
    DevSavesRunner& again = Start(true, true);
    EXPECT_TRUE(again.IsReady());
    PressS();
    EXPECT_FALSE(IsWindowShown(again));
}

TEST_F(DevSavesStartUp, WithoutAKeyTheStartGoesOnAfterTheDelay) {
    SetDeveloperMode(true);
    DevSavesRunner& runner = Start(true, true);
    // 0.9 falls short of the one-second delay and 0.9 + 0.2 = 1.1 is past it. The S pressed after
    // that comes too late to open the window.
    Play(0.9f);
    EXPECT_FALSE(runner.IsReady());
    Play(0.2f);
    EXPECT_TRUE(runner.IsReady());
    PressS();
    EXPECT_FALSE(IsWindowShown(runner));
}

// The settlement's runner only answers its entry point, which would otherwise wait for ever.
TEST_F(DevSavesStartUp, TheSettlementsRunnerIsReadyAtOnce) {
    SetDeveloperMode(true);
    const DevSavesRunner& runner = Start(false, false);
    // The two answers differ here: with showOnStart off, Ready is true while IsReady stays false,
    // so one can't stand in for the other.
    EXPECT_TRUE(runner.Ready());
    EXPECT_FALSE(runner.IsReady());
}

} // namespace
} // namespace greenhold
