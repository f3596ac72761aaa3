#pragma once

#include <optional>
#include <string>

#include "engine/di/Lifecycle.h"
#include "engine/scene/World.h"
#include "game/core/saves/ISaveLoad.h"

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
// on a button does no harm. Owned by the project context, so every scene's services and components are given it.
class ScenesSwitcher : public Service {
public:
    // The saves of the project context, as the progress outlives every scene.
    explicit ScenesSwitcher(ISaveLoad& saves) : _saves(saves) {}

    // Loads the scene beside the current one, without a transition screen.
    void Switch(std::string target);
    void SwitchWithTransitionScreen(ScenesTransitionInfo transition);
    // Removes the transition screen.
    void Hide();
    // Loads the scene in place of every other, from its first frame and without a transition screen, as a retry does.
    void StartOver(const std::string& scene);

    void FromBattleToMain();
    void FromMainToBattle();
    void FromCurrentToBattle();
    void FromPrevToNextMainGameplayLevel();
    void NextBattleLevel();
    void FromBattleToBattle();
    void FromBattleToIntroMap();
    void FromCrowdRunToIntroMap();
    void FromCrowdRunToCrowdRun();

    bool IsSwitching() const;
    // The transition under way or else the last one.
    const std::optional<ScenesTransitionInfo>& TransitionInfo() const { return _transition; }
    void Clear() { _transition.reset(); }
    // Set while the target scene loads.
    const std::optional<SceneLoad>& LoadingOperation() const { return _loadingOperation; }
    const std::string& ActiveLoadingScene() const { return _activeLoadingScene; }

    // The number of settlement locations left behind, and the settlement scene that it leads to.
    int CompletedLevels() const;
    void SetCompletedLevels(int count);
    std::string GetActualMainGameplayScene() const;
    static bool CanDeactivateOnLoad(std::string_view target);

private:
    void Begin(ScenesTransitionInfo transition, bool behindScreen);
    Task<> Run(ScenesTransitionInfo transition, bool behindScreen);

    ISaveLoad& _saves;
    std::optional<ScenesTransitionInfo> _transition;
    std::optional<SceneLoad> _loadingOperation;
    std::string _activeLoadingScene;
    Task<> _running;
};

} // namespace greenhold
