/*
 * Turns calls from a squad unit into animator parameters, effect objects switched on or off, and
 * noise on a virtual camera. A shot makes a round trip: a trigger starts the clip, the clip's
 * "Shoot" event comes back through the subscription made in `Reset`, and the configured callback
 * fires. `Reset` has to find an `Animator` before any other animation call, since those use it
 * unchecked. Effects and camera shake stand apart from this and tolerate empty slots.
 */
#include "game/battle/squad/HeroAnimator.h"

#include "engine/async/Waits.h"
#include "engine/base/Random.h"
#include "game/core/cheats/DeveloperMode.h"

namespace greenhold::battle {

REGISTER(PlayerAnimator);
REGISTER(HeroEffects);
REGISTER(CameraShake);

void PlayerAnimator::OnCreate() {
    Reset();
}

void PlayerAnimator::Reset() {
    _animator = Owner().GetInChildren<Animator>(Inactive::Include);
    if (!_animator) throw Error("'{}' has no Animator for its PlayerAnimator", Owner().Path());
    _animator->On("Shoot").Subscribe(this, &PlayerAnimator::Shoot);
}

// A random clip and offset keep units that are enabled together from idling in step.
void PlayerAnimator::OnEnable() {
    SetRandomOffset();
    _animator->SetFloat("AnimationClip", static_cast<float>(RandomVariant(_clipsCount.Idle)));
}

// A count of 0 or 1 gives clip 0 without drawing a number.
int PlayerAnimator::RandomVariant(int count) const {
    return count > 1 ? Random::Range(0, count) : 0;
}

void PlayerAnimator::SetRandomOffset() {
    _animator->SetFloat("AnimationOffset", Random::Value());
}

void PlayerAnimator::Activate() {
    // Clears triggers still waiting from earlier calls, so that a stale one cannot fire after
    // this.
    ResetTriggers();
    _animator->SetTrigger("Activate");
}

void PlayerAnimator::TriggerShoot() {
    ResetTriggers();
    _animator->SetTrigger("Shoot");
}

// Does nothing until `Configure` has given a callback.
void PlayerAnimator::Shoot() {
    if (_shootCallback) _shootCallback();
}

void PlayerAnimator::TriggerAttack(const std::function<void()>&) {
    _animator->SetTrigger("Attack");
}

// Fades straight into the state on both 0 and 1, with no trigger that a later `ResetTriggers`
// could clear.
void PlayerAnimator::Die() {
    _animator->CrossFade("Death", 0.1f, 0);
    _animator->CrossFade("Death", 0.1f, 1);
}

void PlayerAnimator::Stop() {
    _animator->SetFloat("RunDirectionX", 0);
    _animator->SetFloat("RunDirectionY", 0);
    // "IsRunning" is left as it is: the state that follows tells the unit to idle.
}

void PlayerAnimator::Move(int value) {
    if (value != 0) {
        // Every step with a drag refills the countdown. With 7, the next seven steps of 0 count it
        // down to 0 and the eighth straightens the pose.
        _stepsToStopMove = _defaultStepsToStopMove;
        _animator->SetFloat("RunDirectionX", static_cast<float>(value));
    } else if (_stepsToStopMove > 0) {
        --_stepsToStopMove;
    } else {
        _animator->SetFloat("RunDirectionX", 0);
    }
}

void PlayerAnimator::StartRun() {
    _animator->SetBool("IsRunning", true);
}

void PlayerAnimator::TriggerIdle() {
    SetRandomOffset();
    _animator->SetBool("IsRunning", false);
}

void PlayerAnimator::SetRunForwardDirection(int value) {
    _animator->SetFloat("RunDirectionY", static_cast<float>(value));
}

void PlayerAnimator::TriggerStun(bool value) {
    _animator->SetBool("Stun", value);
}

void PlayerAnimator::Resurrect() {
    ResetTriggers();
    _animator->SetTrigger("Resurrect");
}

void PlayerAnimator::StartRunRandomOffset() {
    SetRandomOffset();
    _animator->SetFloat("AnimationClip", static_cast<float>(RandomVariant(_clipsCount.Running)));
    _animator->SetFloat("Offset", Random::Value());
    _animator->SetFloat("MoveSpeed", 1);
}

void PlayerAnimator::StopCrowdMove() {
    _animator->SetFloat("AnimationClip", static_cast<float>(RandomVariant(_clipsCount.Idle)));
    SetRandomOffset();
    _animator->SetFloat("AnimationClip", static_cast<float>(RandomVariant(_clipsCount.Idle)));
    _animator->SetFloat("MoveSpeed", 0);
}

void HeroEffects::Show(const Ref<TemporaryActiveEffect>& effect) {
    if (effect) effect->Show();
}

void HeroEffects::SetShown(const Ref<Object>& object, bool shown) {
    if (object) object->SetActive(shown);
}

void HeroEffects::ShowUpgradeEffect() {
    Show(_upgrade);
    ShowUpgradeLoopEffect();
}

void HeroEffects::HideShieldEffect() {
    Show(_hideShield);
    SetShown(_shield, false);
}

void HeroEffects::ShowStunEffect(float headPosition) {
    if (!_stun) return;
    Vec3 position = _stun->Position();
    // Only the height changes: a head at 1.8 with the offset 0.3 puts the effect at 2.1.
    position.y = _stunEffectOffset + headPosition;
    _stun->SetPosition(position);
    _stun->SetActive(true);
}

void CameraShake::OnCreate() {
    _rig = Owner().GetInChildren<CameraRig>();
    // The fallback camera is looked up only when none was set and no rig exists; with a rig,
    // `Activate` picks the live one.
    if (!_noise && !_rig) _noise = Owner().GetInChildren<VirtualCamera>();
}

void CameraShake::Activate() {
    // Each call books its own stop. With a duration of 0.3, shakes at 0 and 0.2 both end at 0.3,
    // and the stop at 0.5 finds the gains at 0 already.
    AfterReal(this, _duration, [this] { Stop(); });
    // The view that the player sees: the run's camera, or the boss fight's.
    if (VirtualCamera* live = _rig ? _rig->Live() : nullptr; live && live != _noise) {
        // Silences the old camera first: once `_noise` points to the new one, no later `Stop`
        // would reach it.
        Stop();
        _noise = live;
    }
    if (!_noise) return;
    _noise->AmplitudeGain = static_cast<float>(_amplitude);
    _noise->FrequencyGain = static_cast<float>(_frequency);
}

void CameraShake::Stop() {
    if (!_noise) return;
    _noise->AmplitudeGain = 0;
    _noise->FrequencyGain = 0;
}

void CameraShake::OnUpdate() {
    if (IsCheats::WasAidKeyPressed(Key::Up)) Activate();
    if (IsCheats::WasAidKeyPressed(Key::Down)) Stop();
}

} // namespace greenhold::battle
