#pragma once

#include <optional>

#include "engine/assets/Asset.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Object.h"

namespace greenhold {

// An actor slot of a cutscene. Its first child is the slot's own rig, which the timeline animates; a survivor's skin
// put on it becomes the second child and takes the rig's pose by bone name after every frame's animation. While a jump
// of the timeline is smoothed, the skin, or a clone of the rig where there is none, eases over to the new pose.
class Puppet : public Component {
public:
    // The rig itself where the child has no hips.
    static Object& FindRigTransform(Object& child);

    // Filled from the location's survivors.
    bool Dynamic = true;
    int DynamicIndex = 0;
    // The survivor kind that the slot asks for; none takes the survivor at `DynamicIndex`.
    const Asset* SpecificSurvivorData = nullptr;
    bool UseGasMask = false;

    float SmoothDuration = 0.15f;
    bool CopyBlendshapes = false;

    // Eases the skin over to the rig's pose after a jump of the timeline, from the next frame on.
    void SmoothJump();
    bool IsSmoothing() const { return _isSmoothing; }

private:
    void OnLateUpdate() override;
    void Follow(Object& rig, Object& target);
    void CopyBlendShapes();
    void CreateSmoothInstance();
    void DisposeClone();

    Scope _smoothing{this};
    bool _isSmoothing = false;
    // How far the skin has come over to the rig's pose.
    float _smoothShare = 1;
    Ref<Object> _clone;
    std::optional<Layer> _defaultLayer;

    DESCRIBE(Puppet, (Component), Dynamic, DynamicIndex, SpecificSurvivorData, UseGasMask, SmoothDuration,
             CopyBlendshapes);
};

} // namespace greenhold
