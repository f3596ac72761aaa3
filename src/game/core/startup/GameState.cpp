/*
 * Works out on each tick whether a shop's panels cover the settlement, and hides the transition
 * screen when the deactivator is initialised.
 */
#include "game/core/startup/GameState.h"

#include <algorithm>

#include "game/core/startup/ScenesSwitcher.h"

namespace greenhold {

void GameState::Tick() {
    const bool isCovered = std::ranges::any_of(_shops, &IFullScreenPanels::ShowsAnyPanel);
    _state = isCovered ? GameStateType::FullScreenWindow : GameStateType::Normal;
}

void LoadingScreenDeactivator::Initialize() {
    _isInitialized = true;
    _scenes.Hide();
}

} // namespace greenhold
