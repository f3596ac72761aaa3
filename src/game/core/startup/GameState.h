#pragma once

#include "engine/base/Resolver.h"
#include "engine/di/Lifecycle.h"

namespace greenhold {

class ScenesSwitcher;

enum class GameStateType { Normal, FullScreenWindow };

// A shop whose panels cover the whole settlement.
class IFullScreenPanels {
public:
    virtual ~IFullScreenPanels() = default;
    virtual bool ShowsAnyPanel() const = 0;
};

// Whether the player is looking at the settlement, as of this frame's tick. Owned by the settlement context.
class GameState : public Service, public ITickable {
public:
    void Inject(All<IFullScreenPanels> shops) { _shops = std::move(shops); }

    GameStateType State() const { return _state; }
    void Tick() override;

private:
    All<IFullScreenPanels> _shops;
    GameStateType _state = GameStateType::Normal;
};

// Takes the transition screen away once the settlement is fit to be seen. Owned by the settlement context.
class LoadingScreenDeactivator : public Service, public IInitializable {
public:
    static constexpr int Order = 700000000;

    explicit LoadingScreenDeactivator(ScenesSwitcher& scenes) : _scenes(scenes) {}

    bool IsInitialized() const { return _isInitialized; }
    void Initialize() override;

private:
    ScenesSwitcher& _scenes;
    bool _isInitialized = false;
};

} // namespace greenhold
