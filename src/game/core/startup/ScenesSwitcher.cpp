/*
 * Moves the game between scenes, one switch at a time, and picks the settlement scene from a saved
 * count. The named moves only fill in where from, where to and when the screen goes, and end in
 * `Begin`, which ignores a request made during a switch and otherwise starts `Run`. `Run` shows
 * the screen if asked, unloads the old scene, loads the new one, and then hides the screen or
 * makes the target active.
 */
#include "game/core/startup/ScenesSwitcher.h"

#include "engine/assets/Asset.h"
#include "engine/di/Context.h"
#include "game/core/ads/Consent.h"
#include "game/core/ads/MediatorAds.h"
#include "game/core/saves/FileSaveLoad.h"
#include "game/core/startup/FaultScreen.h"
#include "game/core/startup/Loading.h"
#include "game/core/utility/SafeArea.h"

namespace greenhold {

NEEDS_CONTENT("scenes/EntryPoint");
NEEDS_CONTENT("scenes/TransitionScreen");
NEEDS_CONTENT("scenes/Main");
NEEDS_CONTENT("scenes/Level_2");
NEEDS_CONTENT("scenes/New_Battle");

namespace {

constexpr std::string_view CompletedLevelsKey = "completed_levels";

std::string ActiveSceneName() {
    return Global<World>().ActiveScene().Name();
}

} // namespace

void ScenesSwitcher::Switch(std::string target) {
    const bool deactivateOnLoad = CanDeactivateOnLoad(target);
    Begin({{}, std::move(target), deactivateOnLoad}, false);
}

void ScenesSwitcher::SwitchWithTransitionScreen(ScenesTransitionInfo transition) {
    Begin(std::move(transition), true);
}

void ScenesSwitcher::Begin(ScenesTransitionInfo transition, bool behindScreen) {
    if (IsSwitching()) return;
    // A run may still be finishing after its target has arrived. Left alone, it could hide the
    // screen or set the active scene in the middle of the new switch.
    _running.Cancel();
    _loadingOperation.reset();
    _transition = transition;
    _running = Run(std::move(transition), behindScreen);
}

// A scene wakes inside its load, and is free to move on from there.
bool ScenesSwitcher::IsSwitching() const {
    // The pending load is checked as well as the scene, since from battle to battle the old scene
    // bears the target's name until it is unloaded.
    const bool hasArrived = _loadingOperation && _transition && Global<World>().FindScene(_transition->To);
    return !_running.IsDone() && !hasArrived;
}

Task<> ScenesSwitcher::Run(ScenesTransitionInfo transition, bool behindScreen) {
    // Nothing waits for a switch, so a scene that cannot be loaded would otherwise leave the screen black and silent.
    try {
        World& world = Global<World>();
        if (behindScreen) {
            // A screen left up by an earlier switch is used again instead of loaded twice.
            if (std::exchange(_activeLoadingScene, SceneNames::TransitionScreen).empty())
                co_await world.LoadScene(SceneNames::TransitionScreen);
            // The old scene goes before the new one comes, so that two scenes of one name are not
            // loaded together. One that is not loaded is passed over.
            if (Scene* previous = world.FindScene(transition.From)) co_await world.UnloadScene(previous);
        }
        _loadingOperation = world.LoadScene(transition.To);
        const Ref<Scene> target = co_await *_loadingOperation;

        if (world.Scenes().size() == 1) co_return;
        // The pending load must still be set here: `Hide` asks `IsSwitching`, which counts this
        // unfinished run as a switch once the load is reset, and the screen would stay up.
        if (transition.DeactivateOnLoad)
            Hide();
        else
            world.SetActiveScene(*target);
        _loadingOperation.reset();
    } catch (const std::exception& error) {
        ShowFaultScreen(error.what());
    }
}

void ScenesSwitcher::Hide() {
    World& world = Global<World>();
    if (_activeLoadingScene.empty() || world.Scenes().size() <= 1 || IsSwitching()) return;
    // Clearing the name in the same step makes a second call do nothing.
    world.UnloadScene(world.FindScene(std::exchange(_activeLoadingScene, {})));
}

void ScenesSwitcher::StartOver(const std::string& scene) {
    Global<World>().LoadScene(scene, LoadMode::ReplaceAll);
}

void ScenesSwitcher::FromBattleToMain() {
    SwitchWithTransitionScreen({ActiveSceneName(), GetActualMainGameplayScene()});
}

// The scene to leave follows from the saved count, so the count must not change between loading
// that scene and this call.
void ScenesSwitcher::FromMainToBattle() {
    SwitchWithTransitionScreen({GetActualMainGameplayScene(), SceneNames::Battle});
}

void ScenesSwitcher::FromCurrentToBattle() {
    SwitchWithTransitionScreen({ActiveSceneName(), SceneNames::Battle});
}

// The saved count must be raised before the call, as it decides the destination: at 1 this goes
// from Main to Level_2, at 2 from Level_2 back to Main.
void ScenesSwitcher::FromPrevToNextMainGameplayLevel() {
    // The cheat can complete the second location too, and whichever one is left must be unloaded.
    const bool leavesSecond = Global<World>().FindScene(SceneNames::Level2) != nullptr;
    SwitchWithTransitionScreen({leavesSecond ? SceneNames::Level2 : SceneNames::Main, GetActualMainGameplayScene()});
}

void ScenesSwitcher::NextBattleLevel() {
    SwitchWithTransitionScreen({SceneNames::Battle, SceneNames::Battle});
}

void ScenesSwitcher::FromBattleToBattle() {
    SwitchWithTransitionScreen({SceneNames::Battle, SceneNames::Battle, true});
}

void ScenesSwitcher::FromBattleToIntroMap() {
    SwitchWithTransitionScreen({SceneNames::Battle, SceneNames::IntroMap, true});
}

void ScenesSwitcher::FromCrowdRunToIntroMap() {
    SwitchWithTransitionScreen({SceneNames::Crowd, SceneNames::IntroMap, true});
}

void ScenesSwitcher::FromCrowdRunToCrowdRun() {
    FromCrowdRunToIntroMap();
}

int ScenesSwitcher::CompletedLevels() const {
    return _saves.Load(CompletedLevelsKey, 0);
}

void ScenesSwitcher::SetCompletedLevels(int count) {
    _saves.Save(CompletedLevelsKey, count);
}

// Only a count of exactly 1 gives Level_2; 0 gives Main, and so does 2.
std::string ScenesSwitcher::GetActualMainGameplayScene() const {
    return CompletedLevels() == 1 ? SceneNames::Level2 : SceneNames::Main;
}

bool ScenesSwitcher::CanDeactivateOnLoad(std::string_view target) {
    return target == SceneNames::IntroMap || target == SceneNames::Comics;
}

// The core's state that outlives every scene.
class CoreRunStateInstaller : public Installer {
    void Install(Container& container) override {
        // The few values that outlive every scene, with no behaviours to dispatch and no cloud upload of their own.
        container.Bind<FileSaveLoad>(static_cast<ICloudSaveService*>(nullptr));
        container.Bind<ScenesSwitcher>();
        container.Bind<LastShowTimes>();
        container.Bind<PrivacyState>();
        container.Bind<ApproximateDayHolder>();
        container.Bind<SafeAreaBorders>();
    }

    DESCRIBE(CoreRunStateInstaller, (Installer));
};
REGISTER(CoreRunStateInstaller);

} // namespace greenhold
