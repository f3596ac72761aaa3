/*
 * Picks a fixed detail level for all renderers of a building, or leaves them free, from the cloud
 * stage and the campaign level. OnStart starts Apply, which waits for the clouds and then decides
 * once.
 */
#include "game/settlement/green/RoofVisibility.h"

#include "engine/async/Waits.h"
#include "engine/render/Renderer.h"
#include "game/campaign/progression/BattleLevelsProgression.h"
#include "game/story/CloudsDissolver.h"

namespace greenhold::settlement {

bool RoofVisibilityController::IsCloudClosed() const {
    // With an index of 2 the cloud is closed while the current index is 0 to 2, and open from 3.
    return _clouds && _inCloudIndex >= _clouds->CurrentIndex;
}

bool RoofVisibilityController::IsPlayerInside() const {
    if (!_progression) return false;
    const int level = _progression->CurrentLevelIndex();
    // Either end may be the larger: 5 and 3 cover levels 3 to 5.
    return level >= std::min(_levelsWithPlayer.Min, _levelsWithPlayer.Max) &&
           level <= std::max(_levelsWithPlayer.Min, _levelsWithPlayer.Max);
}

int RoofVisibilityController::ForcedLevel() const {
    // The cloud is asked first, so it wins when the player is inside as well.
    if (IsCloudClosed()) return 1;
    return IsPlayerInside() ? 0 : -1;
}

Task<> RoofVisibilityController::Apply() {
    if (!_clouds) co_return;
    co_await Until([this] { return _clouds->IsInitialized; });
    const int level = ForcedLevel();
    for (Renderer* renderer : Owner().GetAllInChildren<Renderer>(Inactive::Include))
        renderer->ForcedDetail = level < 0 ? std::nullopt : std::optional(static_cast<Detail>(level));
}

namespace {
REGISTER(RoofVisibilityController);
}

} // namespace greenhold::settlement
