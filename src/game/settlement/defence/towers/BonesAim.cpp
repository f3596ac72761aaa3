/*
 * Turns the spine, and if asked the right hand, to the victim by writing world rotations over the
 * current pose, with the bones looked up once and kept.
 */
#include "game/settlement/defence/towers/BonesAim.h"

#include "engine/animation/Rig.h"

namespace greenhold::settlement {

void BonesAim::FindBones(const Object& figure) {
    Rig* rig = figure.GetInChildren<Rig>();
    // A rig without this bone leaves both references empty, and the next `Aim` searches again.
    if (!rig || !rig->HasBone("Hips")) return;
    _spine = rig->Bone("Spine");
    _hand = rig->Bone("RightHand");
}

void BonesAim::Aim(const Object& figure, const Object& victim) {
    if (!_spine || !_hand) FindBones(figure);
    const Vec3 target = victim.Position();
    if (_spine) {
        // Only the pitch bends: the figure itself has turned to its victim.
        const Vec3 look = EulerAngles(LookRotation(Normalized(target - _spine->Position())));
        const Vec3 current = EulerAngles(_spine->Rotation());
        _spine->SetRotation(Euler({look.x, current.y, current.z}));
    }
    if (_setupHand && _hand) {
        const Vec3 up = Normalized(target - _hand->Position());
        // Swings the hand's up axis onto the victim. A victim exactly at the hand gives no
        // direction, so only the added angles apply.
        if (SqrLength(up) > 0) _hand->SetRotation(Quat(_hand->Up(), up) * _hand->Rotation());
        _hand->SetRotation(Euler(EulerAngles(_hand->Rotation()) + _handAddEuler));
    }
}

} // namespace greenhold::settlement
