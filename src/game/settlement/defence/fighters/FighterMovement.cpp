/*
 * Moves and turns a fighter: the agent passes speed, destination and stops on to the path
 * follower, and the free functions turn the body a little each frame. After Stop, StartMove is
 * needed before the fighter walks again, as a new destination alone does not undo the two flags.
 */
#include "game/settlement/defence/fighters/FighterMovement.h"

#include "engine/base/Time.h"
#include "game/settlement/combat/Destructible.h"
#include "game/settlement/combat/FighterWeapons.h"

namespace greenhold::settlement {

REGISTER(SimpleNavAgent);
REGISTER(FighterAnimations);

void SimpleNavAgent::StartMove(float speed) {
    PathFollower& follower = Follower();
    follower.IsStopped = false;
    follower.CanMove = true;
    follower.MaxSpeed = speed;
}

void SimpleNavAgent::Stop() {
    PathFollower& follower = Follower();
    follower.CanMove = false;
    follower.IsStopped = true;
    follower.ClearPath();
}

void SimpleNavAgent::OnCreate() {
    Follower().DestinationTolerance = EndReachedDistance;
}

void SimpleNavAgent::OnLateUpdate() {
    if (Skin* skin = _skinController ? _skinController->CurrentSkin() : nullptr)
        skin->Owner().SetLocalRotation(NoRotation);
}

void FighterAnimations::Validate() const {
    if (!_shooting || !_aiming) throw Error("it needs a blow or shot and an aim");
}

void FighterAnimations::ApplyOverrides(const SkinOverrideAnimation& overrides) {
    const auto attacks = overrides.Of(OverrideType::Attack);
    if (!attacks.empty()) _shooting = attacks.front().Clip;
}

void FighterTargetWatcher::RotateToTarget() const {
    const Destructible* victim = _weapon.Victim();
    if (!victim || !victim->Transform) return;
    TurnTowards(_fighter, FacingTowards(_fighter, victim->Transform->Position()), RotationSpeed);
}

void TurnTowards(Object& body, Quat target, float degreesPerSecond) {
    // At 360 degrees a second, a frame of 0.02 seconds turns the body by at most 7.2 degrees.
    body.SetRotation(RotateTowards(body.Rotation(), target, degreesPerSecond * Time::Delta()));
}

Quat FacingTowards(const Object& body, Vec3 point) {
    const Vec3 way = (point - body.Position()) * Vec3(1, 0, 1);
    // Height was dropped above, so a point straight overhead counts as standing together too; so
    // short a way gives no direction to look along.
    return SqrLength(way) > 1e-6f ? LookRotation(way) : body.Rotation();
}

} // namespace greenhold::settlement
