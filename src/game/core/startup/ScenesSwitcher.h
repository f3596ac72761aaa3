#pragma once

#include <optional>
#include <string>

#include "engine/scene/World.h"

namespace greenhold {

namespace SceneNames {
inline constexpr auto EntryPoint = "EntryPoint";
inline constexpr auto TransitionScreen = "TransitionScreen";
inline constexpr auto Comics = "Comics";
inline constexpr auto IntroMap = "IntroMap";
inline constexpr auto Main = "Main";
inline constexpr auto Level2 = "Level_2";
inline constexpr auto Battle = "New_Battle";
inline constexpr auto Crowd = "CrowdGame";
} // namespace SceneNames

struct ScenesTransitionInfo {
    // Empty for a direct switch.
    std::string From;
    std::string To;
    // The transition screen goes as soon as the target has loaded, instead of when the target calls `Hide`.
    bool DeactivateOnLoad = false;
};

// Every change of scene goes through here. One that is asked for while another is under way is ignored, so a second tap
// on a button does no harm. One for the run.
class ScenesSwitcher : public Scope {
public:
    // Loads the scene beside the current one, without a transition screen.
    static void Switch(std::string target);
    static void SwitchWithTransitionScreen(ScenesTransitionInfo transition);
    // Removes the transition screen.
    static void Hide();

    static void FromBattleToMain();
    static void FromMainToBattle();
    static void FromCurrentToBattle();
    static void FromPrevToNextMainGameplayLevel();
    static void NextBattleLevel();
    static void FromBattleToBattle();
    static void FromBattleToIntroMap();
    static void FromCrowdRunToIntroMap();
    static void FromCrowdRunToCrowdRun();

    static bool IsSwitching();
    // The transition under way or else the last one.
    static const std::optional<ScenesTransitionInfo>& TransitionInfo() { return Get()._transition; }
    static void Clear() { Get()._transition.reset(); }
    // Set while the target scene loads.
    static const std::optional<SceneLoad>& LoadingOperation() { return Get()._loadingOperation; }
    static const std::string& ActiveLoadingScene() { return Get()._activeLoadingScene; }

    // The number of settlement locations left behind.
    static int CompletedLevels();
    static void SetCompletedLevels(int count);
    static std::string GetActualMainGameplayScene();
    static bool CanDeactivateOnLoad(std::string_view target);

private:
    static ScenesSwitcher& Get() { return Global<ScenesSwitcher>(); }
    static void Begin(ScenesTransitionInfo transition, bool behindScreen);

    Task<> Run(ScenesTransitionInfo transition, bool behindScreen);

    std::optional<ScenesTransitionInfo> _transition;
    std::optional<SceneLoad> _loadingOperation;
    std::string _activeLoadingScene;
    Task<> _running;
};

} // namespace greenhold
