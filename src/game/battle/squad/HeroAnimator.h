#pragma once

#include <functional>

#include "engine/animation/Animator.h"
#include "engine/render/VirtualCamera.h"
#include "engine/scene/Object.h"
#include "game/battle/combat/TemporaryActiveEffect.h"

namespace greenhold::battle {

// Drives the animation controller of a squad unit through the parameters that every unit's controller defines:
// the triggers "Activate", "Shoot", "Attack", "Resurrect", the bools "IsRunning", "Stun", the floats "RunDirectionX",
// "RunDirectionY", "MoveSpeed", "AnimationClip", "AnimationOffset", "Offset", and the state "Death".
// Lives on the unit's model, beside its `Animator`.
class PlayerAnimator : public Component {
public:
    struct ClipsCount {
        int Idle = 1;
        int Running = 1;
        int Attack = 1;
        int Death = 1;

        DESCRIBE(ClipsCount, (), Idle, Running, Attack, Death);
    };

    // What the shot clip's "Shoot" event calls.
    void Configure(std::function<void()> shootCallback) { _shootCallback = std::move(shootCallback); }
    void SetRandomOffset();
    void Activate();
    void TriggerShoot();
    // Called at the shot clip's firing frame.
    void Shoot();
    // The companion's melee attack deals its damage itself.
    void TriggerAttack(const std::function<void()>& = {});
    void Die();
    void Stop();
    // Each physics step, with the sign of the drag; the side-run pose outlasts a drag by a few steps.
    void Move(int value);
    void StartRun();
    void TriggerIdle();
    void SetRunForwardDirection(int value);
    void TriggerStun(bool value);
    void Resurrect();
    void StartRunRandomOffset();
    void StopCrowdMove();
    void Reset();
    void Hit() {}

    Animator& GetAnimator() const { return *_animator; }

private:
    void OnCreate() override;
    void OnEnable() override;
    void ResetTriggers() { _animator->ResetTriggers(); }
    int RandomVariant(int count) const;

    Ref<Animator> _animator;
    ClipsCount _clipsCount;
    std::function<void()> _shootCallback;
    int _stepsToStopMove = 0;
    int _defaultStepsToStopMove = 7;

    DESCRIBE(PlayerAnimator, (Component), _clipsCount, _defaultStepsToStopMove);
};

// The visual effects of one squad unit, shown and hidden on request; a missing slot shows nothing.
// Lives on a child of the unit.
class HeroEffects : public Component {
public:
    void ShowAppearedEffect() { Show(_appeared); }
    void ShowPowerUpEffect() { Show(_powerUp); }
    void ShowPowerDownEffect() { Show(_powerDown); }
    void ShowNewWeaponEffect() { Show(_newWeapon); }
    void ShowHeal() { Show(_heal); }
    void ShowHealOnce() { Show(_healOnce); }
    void ShowResurrect() { Show(_resurrect); }
    void ShowUpgradeEffect();
    void ShowUpgradeLoopEffect() { SetShown(_upgradeLoop, true); }
    void HideUpgradeLoopEffect() { SetShown(_upgradeLoop, false); }
    void ShowShieldEffect() { SetShown(_shield, true); }
    void HideShieldEffect();
    void ShowImpenetrableShieldTag() { SetShown(_impenetrableShieldTag, true); }
    void ShowStunEffect(float headPosition);
    void HideStunEffect() { SetShown(_stun, false); }
    void HideSpeedEffect() { SetShown(_speed, false); }

private:
    static void Show(const Ref<TemporaryActiveEffect>& effect);
    static void SetShown(const Ref<Object>& object, bool shown);

    Ref<TemporaryActiveEffect> _appeared;
    Ref<TemporaryActiveEffect> _powerUp;
    Ref<TemporaryActiveEffect> _powerDown;
    Ref<TemporaryActiveEffect> _newWeapon;
    Ref<TemporaryActiveEffect> _heal;
    Ref<TemporaryActiveEffect> _healOnce;
    Ref<TemporaryActiveEffect> _resurrect;
    Ref<TemporaryActiveEffect> _upgrade;
    Ref<TemporaryActiveEffect> _hideShield;
    Ref<Object> _upgradeLoop;
    Ref<Object> _shield;
    Ref<Object> _impenetrableShieldTag;
    Ref<Object> _stun;
    Ref<Object> _speed;
    float _stunEffectOffset = 0.3f;

    DESCRIBE(HeroEffects, (Component), _appeared, _powerUp, _powerDown, _newWeapon, _heal, _healOnce, _resurrect,
             _upgrade, _hideShield, _upgradeLoop, _shield, _impenetrableShieldTag, _stun, _speed, _stunEffectOffset);
};

// Shakes the battle camera for a while through the noise of the virtual camera that its rig shows. A second shake
// does not put off the stop of the first. Lives on the battle's camera rig.
class CameraShake : public Component {
public:
    void Activate();
    void Stop();

private:
    void OnCreate() override;
    void OnUpdate() override;

    float _duration = 0.3f;
    int _amplitude = 2;
    int _frequency = 2;
    // The camera that shakes; without a rig below, the first virtual camera.
    Ref<VirtualCamera> _noise;
    Ref<CameraRig> _rig;

    DESCRIBE(CameraShake, (Component), _duration, _amplitude, _frequency, _noise);
};

} // namespace greenhold::battle
