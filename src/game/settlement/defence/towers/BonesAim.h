#pragma once

#include "engine/scene/Object.h"

namespace greenhold::settlement {

// Bends a humanoid figure's spine, and with `SetupHand` its right hand, towards what it aims at. Called after the
// animation step, so that it bends the pose of that frame.
class BonesAim {
public:
    BonesAim() = default;
    BonesAim(bool setupHand, Vec3 handAddEuler) : _setupHand(setupHand), _handAddEuler(handAddEuler) {}

    void Aim(const Object& figure, const Object& victim);

    Object* Spine() const { return _spine.Get(); }
    Object* Hand() const { return _hand.Get(); }

private:
    void FindBones(const Object& figure);

    Ref<Object> _spine;
    Ref<Object> _hand;
    bool _setupHand = false;
    // Degrees added to the hand's world angles once it points at the victim.
    Vec3 _handAddEuler{0};
};

} // namespace greenhold::settlement
