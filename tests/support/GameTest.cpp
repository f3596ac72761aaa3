/*
 * Drives the whole game through playtest scripts and wraps the longer walks, such as building,
 * setting out and the tutorials, in single calls. The first call that needs the game launches it
 * from Settings, so a scene or a data directory is chosen before that. The walks read the state of
 * the game's services between short scripts and choose the next tap from it. TearDown finishes the
 * playtest and prints the game's log if the test has failed.
 */
#include "support/GameTest.h"

#include <algorithm>
#include <filesystem>

#include "engine/assets/Content.h"
#include "engine/base/Error.h"
#include "game/campaign/chests/AllChestRewardsPanel.h"
#include "game/campaign/chests/TreasureShop.h"
#include "game/campaign/progression/BattleLevelsProgression.h"
#include "game/core/saves/ISaveLoad.h"
#include "game/core/startup/ScenesSwitcher.h"
#include "game/core/triggers/GameObserversUpdater.h"
#include "game/presentation/windows/WindowsManager.h"
#include "game/settlement/hud/NewFeatureUnlocked.h"
#include "game/settlement/road/LevelsRoad.h"
#include "game/settlement/tutorials/TutorialSteps.h"
#include "game/settlement/tutorials/TutorialsRunner.h"
#include "game/settlement/tutorials/UpgradeHeroTutorial.h"
#include "game/story/ICutscenesLauncher.h"

namespace greenhold {

GameTest::GameTest() {
    Settings.SkipIntro = true;
    // Two levels up from the running program: build/tests/run gives build/shots.
    Settings.Shots = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "shots";
}

void GameTest::Play(std::string_view lines) {
    GetPlaytest().Play(script::ParseScript(lines, "line"));
}

void GameTest::Enter(const std::string& scene) {
    // Set before Play, whose first call launches the game with these settings. In a game that
    // already runs, Play only waits for the scene.
    Settings.Scene = scene;
    Play("until scene " + scene);
}

void GameTest::BuildCampfireAndWoodStore() {
    Play(R"(wait 1
            tap MainPanel/CraftButton
            until visible CraftWindow/CAMPFIRE_1/BuildButton
            tap CraftWindow/CAMPFIRE_1/BuildButton
            until save Estates CAMPFIRE_1 == true within 60
            until visible Notifications/notification within 5
            tap Notifications/notification
            wait 2
            tap MainPanel/CraftButton
            wait 1.5
            tap CraftWindow/WOOD_STORAGE_1/BuildButton
            until save Estates WOOD_STORAGE_1 == true within 90)");
    DismissNewFeatures();
}

bool GameTest::IsPresentingFeatures() {
    Container& scene = Context::Of(Global<World>().ActiveScene().Root())->GetContainer();
    if (!scene.Has<settlement::NewFeatureUnlocked>()) return false;
    // A feature whose trigger holds but waits for its next check is presented now.
    auto& features = scene.Resolve<settlement::NewFeatureUnlocked>();
    features.CheckTriggers();
    return features.IsPresenting();
}

void GameTest::DismissNewFeatures() {
    Play("wait 0.5");
    // The next feature's popup opens a moment after the last one has closed.
    const auto presenting = [this] {
        // The window is asked first: while the popup is up, the triggers are not checked, which
        // could present another feature.
        return Get<WindowsManager>().IsWindowOpenedOrOpening(WindowKey::NewFeatureUnlockedPopup) ||
               IsPresentingFeatures();
    };
    // The number of popups is not known beforehand, as one may follow another. The time limits
    // within the script end the wait for a popup that does not come or go.
    while (presenting())
        Play(
            // Something else may hold the screen first, as the staging of a first death does.
            "until visible NewFeatureUnlockedPopup/Backdrop within 30\n wait 0.5\n tap "
            "NewFeatureUnlockedPopup/Backdrop\n"
            "until hidden NewFeatureUnlockedPopup within 5\n wait 0.5");
}

void GameTest::PresentTheBattles() {
    // Shoots the trigger directly, so that no fight has to be played to open the battles.
    Get<GameObserversUpdater>().Shoot(Content::Load<GameObserver>("balance/triggers/campaign/FightsOpen"));
    DismissNewFeatures();
}

void GameTest::SetOutFromRoad() {
    // The battle button brings the start of the next battle into view, the shelter the first time, and once it is in
    // sight sets out as a tap on it would.
    const auto home = [] { return Global<World>().ActiveScene().Name() == "Main"; };
    const auto setOut = [&] {
        // The scene is asked first, so the two services are resolved only while the settlement is
        // the active scene.
        return !home() || Get<ScenesSwitcher>().IsSwitching() || Get<ICutscenesLauncher>().IsPlaying();
    };
    Play("tap MainPanel/BattleMapButton\n wait 1");
    // A first tap that only moved the view needs a second; one that has already set out must not
    // be repeated.
    if (!setOut()) Play("tap MainPanel/BattleMapButton\n wait 0.5");
    if (home() && Get<ICutscenesLauncher>().IsPlaying())
        Play("until visible SettingOut/Road/Picture/Hint within 10\n wait 0.5\n tap 0.5 0.5");
    Play("until scene New_Battle within 30");
}

void GameTest::FollowHeroesWalkthrough() {
    // The heroes and what else the victory opens are presented first; the walkthrough waits for them.
    DismissNewFeatures();
    using Stage = settlement::UpgradeHeroTutorial::Stage;
    // Resolves the tutorial anew at each call, since a reference to it would not outlive a change
    // of scene.
    const auto stage = [this] { return Get<settlement::UpgradeHeroTutorial>().CurrentStage(); };
    // Without this a test whose walkthrough is over, or not yet triggered, would wait in vain. It
    // then finds the stage Waiting or Finished and returns on the first turn.
    const bool isDue = !UpgradeHeroRecord::Load(Get<ISaveLoad>()).IsCompleted &&
                       Get<GameObserversUpdater>().IsHappened(
                           Content::Load<GameObserver>("balance/triggers/campaign/HeroLevelLesson"));
    // It begins a second after its trigger.
    for (float waited = 0; isDue && stage() == Stage::Waiting && waited < 2.5f; waited += 0.25f) Play("wait 0.25");
    // Each turn reads the stage and answers it with one script, so a tap that did not move the
    // stage on is repeated. Twenty turns bound the loop.
    for (int turn = 0; turn < 20; ++turn) {
        // At its end a walk that a lost battle began goes back to the battle.
        if (Global<World>().ActiveScene().Name() != "Main") return;
        switch (stage()) {
            case Stage::Waiting:
            case Stage::Finished: return;
            case Stage::OpenShop:
                Play("until visible HeroesShopButton/hand within 10\n tap HeroesShopButton\n wait 0.8");
                break;
            case Stage::SelectCard: Play("tap Squad/Zezeziv\n wait 1"); break;
            case Stage::Upgrade: Play("tap LevelButton\n wait 1"); break;
            case Stage::Exit:
            // Upgrading a further hero is optional here, so both stages are answered by leaving.
            case Stage::UpgradeNewOrExit: Play("tap ResourcesBar/CloseButton\n wait 1"); break;
        }
    }
}

void GameTest::SkipHeroesWalkthrough() {
    // The same record that FollowHeroesWalkthrough loads, which then no longer takes the
    // walkthrough as due.
    Get<ISaveLoad>().Save(UpgradeHeroRecord::Key, UpgradeHeroRecord{.IsCompleted = true});
}

void GameTest::FollowChestWalkthrough() {
    using settlement::ShopTutorialStep;
    using Steps = ShopTutorialStep::Steps;
    const auto step = [this] {
        // Null both when no step runs and when the current step is of another class.
        return dynamic_cast<ShopTutorialStep*>(Get<settlement::TutorialsRunner>().CurrentStep());
    };
    const auto& runner = Get<settlement::TutorialsRunner>();
    // Due when a shop step is still to be completed and its trigger has happened. Only then is it
    // given up to ten waits of a quarter of a second to appear.
    const bool isDue =
        std::ranges::any_of(runner.Steps(),
                            [&](const settlement::TutorialStepData* data) {
                                return data->ClassType == "ShopTutorialStep" && !runner.IsCompleted(*data);
                            }) &&
        Get<GameObserversUpdater>().IsHappened(Content::Load<GameObserver>("balance/triggers/campaign/ChestLesson"));
    for (float waited = 0; isDue && !step() && waited < 2.5f; waited += 0.25f) Play("wait 0.25");
    bool hasRun = false;
    for (int turn = 0; turn < 20; ++turn) {
        const ShopTutorialStep* current = step();
        if (!current) break;
        hasRun = true;
        switch (current->State()) {
            case Steps::ShopButtonStep:
                Play("until visible BottomBar/TutorialHand within 10\n tap MainPanel/TreasuresShopButton\n wait 0.5");
                break;
            case Steps::ChestCardStep:
                Play("until visible Content/TutorialHand within 5\n tap Content/RareChest\n wait 1");
                break;
            case Steps::PresentationPopupStep: Play("tap ShopChestPopup/BuyButton\n wait 0.5"); break;
            case Steps::AdsButtonStep:
                // The skip button is looked for only while the summary is not yet up.
                if (!Get<TreasureShop>().Sequence()->Summary().Owner().IsActiveInHierarchy())
                    Play("until visible SkipButton within 5\n tap SkipButton");
                Play(
                    "until visible additional-card/Buttons/FreeButton within 15\n wait 1.5\n tap "
                    "additional-card/Buttons/FreeButton\n wait 2.5");
                break;
            case Steps::ConfirmButtonStep:
            // No tap belongs to these steps here; the confirm button is tapped after the loop.
            case Steps::FinishStep: Play("wait 0.1"); break;
        }
    }
    // With no lesson seen, a shop or a chest that the test itself has opened is left as it is.
    if (!hasRun) return;
    // The player confirms the rewards that the lesson has pointed at last, and leaves the shop.
    if (Get<TreasureShop>().Sequence()) Play("tap Summary/ConfirmButton\n until hidden Summary within 10\n wait 0.5");
    if (Get<WindowsManager>().IsWindowOpenedOrOpening(WindowKey::ShopWindow))
        Play("tap ShopWindow/Safe/Resources/CloseButton\n until hidden ShopWindow within 5\n wait 0.5");
}

void GameTest::SkipChestWalkthrough() {
    auto& runner = Get<settlement::TutorialsRunner>();
    // Marks each step of this class, as there may be several, and saves once after them.
    for (const settlement::TutorialStepData* data : runner.Steps())
        if (data->ClassType == "ShopTutorialStep") runner.MarkCompleted(*data);
    Get<settlement::TutorialsSaves>().SaveTutorials();
}

void GameTest::StartFrom(std::string_view moment) {
    namespace fs = std::filesystem;
    const fs::path kept = Content::DefaultFolder().parent_path() / "tests" / "saved" / moment;
    if (!fs::is_directory(kept)) throw Error("{} is not there: tests/saved/make keeps it", kept.string());
    // The game plays on a temporary copy, so the kept moment stays as it was for the next test.
    // The directory is set before the launch reads it.
    Settings.DataDirectory = _moment.emplace().Path();
    fs::copy(kept, Settings.DataDirectory, fs::copy_options::recursive);
}

void GameTest::KeepAs(std::string_view moment) {
    namespace fs = std::filesystem;
    Play("background\n wait 0.5");
    // Derived from the shots' folder: build/shots gives build/saved, and a test that changes
    // Settings.Shots moves this too.
    const fs::path to = Settings.Shots.parent_path() / "saved" / moment;
    // Clears an earlier keeping first: its stale files would mix with the new ones, and the copy
    // fails on a file that already exists.
    fs::remove_all(to);
    fs::create_directories(to);
    fs::copy(Game().DataDirectory(), to, fs::copy_options::recursive);
}

void GameTest::TearDown() {
    if (!_playtest) return;
    // An exception from Finish is recorded as a failure without leaving TearDown, so the log below
    // is still printed.
    EXPECT_NO_THROW(_playtest->Finish());
    if (!HasFailure()) return;
    for (std::string_view line : Game().LogLines()) fmt::print("{}\n", line);
}

script::Playtest& GameTest::GetPlaytest() {
    Settings.Quiet = true;
    // Launches once; later calls return the same playtest.
    return _playtest ? *_playtest : _playtest.emplace(Settings);
}

} // namespace greenhold
