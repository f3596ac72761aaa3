#pragma once

#include "engine/async/Task.h"
#include "engine/scene/Component.h"
#include "game/core/utility/Ranges.h"

namespace greenhold {
class BattleLevelsProgression;
class CloudsDissolver;
} // namespace greenhold

namespace greenhold::settlement {

// The detail of a building on the campaign's way: coarse while a cloud still covers it, the finest while the player's
// hero stands beside it, and the engine's own choice otherwise. Decided once, when the clouds have come up.
class RoofVisibilityController : public Component {
public:
    // Both are absent where the valley is shown alone.
    void Inject(BattleLevelsProgression* progression, CloudsDissolver* clouds) {
        _progression = progression;
        _clouds = clouds;
    }

    bool IsCloudClosed() const;
    bool IsPlayerInside() const;
    // 1 under the cloud, 0 with the player inside, else -1.
    int ForcedLevel() const;

private:
    void OnStart() override { Apply(); }
    Task<> Apply();

    // The cloud stage over it.
    int _inCloudIndex = 0;
    // The level indices, both ends included, at which the player's hero stands inside.
    IntRange _levelsWithPlayer{-1, -1};

    BattleLevelsProgression* _progression = nullptr;
    CloudsDissolver* _clouds = nullptr;

    DESCRIBE(RoofVisibilityController, (Component), _inCloudIndex, _levelsWithPlayer);
};

} // namespace greenhold::settlement
