#pragma once

#include <vector>

#include "engine/di/Context.h"
#include "engine/di/Lifecycle.h"
#include "engine/render/Renderer.h"
#include "game/core/triggers/GameObserversUpdater.h"
#include "game/core/utility/Ranges.h"

namespace greenhold {

// The clouds over the ground that the player has not opened yet.
class ICloudsDissolver {
public:
    virtual ~ICloudsDissolver() = default;
    virtual void Initialize() = 0;
    // Dissolves to that stage whatever has been opened so far, as a story scene shows it.
    virtual void HideForcedWithAnimation(int index) = 0;
    // Takes every cloud away at once, as the land beyond them is all open.
    virtual void HideAll() = 0;
};

// For a scene without clouds.
class DummyCloudsDissolver : public Service, public ICloudsDissolver {
public:
    void Initialize() override {}
    void HideForcedWithAnimation(int) override {}
    void HideAll() override {}
};

// One stage of the clouds' retreat, opened by its trigger or by any of the others.
struct HideCloudInfo {
    // A stage without one is open from the start.
    GameObserver* Trigger = nullptr;
    std::vector<GameObserver*> AdditionalOrTriggers;
    // Hidden as the stage opens.
    Ref<Object> AdditionalItem;
    bool IsOverrideOrder = false;
    int OverrideOrder = 0;

    DESCRIBE(HideCloudInfo, (), Trigger, AdditionalOrTriggers, AdditionalItem, IsOverrideOrder, OverrideOrder);
};

// One cloud mesh whose blend shapes are the stages: stage i weighs blend shape i, except the last, which takes the
// blend shape before it all the way. At the scene's start it shows the furthest stage whose trigger has fired and
// listens to the others. What is open is not saved: the triggers' fired state is.
class CloudsDissolver : public Component, public ICloudsDissolver, public IInitializable {
public:
    static constexpr float AnimationSeconds = 2;

    void Inject(GameObserversUpdater& triggers) { _triggers = &triggers; }
    void Initialize() override;
    void HideForcedWithAnimation(int index) override;
    void HideAll() override;
    // Opens the stage if it is further than any opened yet.
    Task<> HideWithAnimation(int index);
    void ToggleClouds();
    float IndexToTargetValue(int index) const;
    bool IsHappened(const HideCloudInfo& stage) const;
    void CheckContent() const override;

    int CurrentIndex = -1;
    bool IsInitialized = false;

private:
    void Subscribe(int index);
    void Set(int blendShape, float weight);
    void Animate(int blendShape, float weight);

    std::vector<HideCloudInfo> _clouds;
    FloatRange _blendShapeValues{0, 100};
    Ref<Renderer> _renderer;
    GameObserversUpdater* _triggers = nullptr;

    DESCRIBE(CloudsDissolver, (Component), _clouds, _blendShapeValues);
};

// Binds the scene's clouds, or clouds that do nothing where the scene has none.
class CloudsInstaller : public Installer {
public:
    void Install(Container& container) override;

private:
    DESCRIBE(CloudsInstaller, (Installer));
};

} // namespace greenhold
