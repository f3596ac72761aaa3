#include "game/settlement/defence/towers/TowerShooters.h"

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "game/settlement/survivors/InGameSurvivor.h"
#include "game/settlement/survivors/SurvivorAnimators.h"

namespace greenhold::settlement {

REGISTER(ShooterOnWatchTower);

void IWatchTowerShooter::Set(InGameSurvivor& seated, std::unique_ptr<Shooter> shooter) {
    _seated = seated;
    _shooter = std::move(shooter);
    _shooter->NewVictimFound.Subscribe(&_armed, [this] {
        if (_enemyFoundEffect) _enemyFoundEffect->Play();
        if (const Destructible* victim = _shooter->Victim(); victim && victim->Transform)
            Log::Info("[WATCH TOWER] {} spots {}", Owner().Name(), victim->Transform->Name());
    });
    Object& body = seated.Owner();
    body.SetPosition(Transform().Position());
}

void IWatchTowerShooter::Remove() {
    _armed.CancelWork();
    if (const Playing looping = std::exchange(_looping, nullptr)) looping->Stop();
    _loopingClip = nullptr;
    _shooter.reset();
    _seated = nullptr;
}

void IWatchTowerShooter::OnLateUpdate() {
    if (!_shooter || !_seated) return;
    _shooter->Update();
    Step();
}

GatheringAnimator* IWatchTowerShooter::Animator() const {
    return _seated ? _seated->Owner().GetInChildren<GatheringAnimator>() : nullptr;
}

void IWatchTowerShooter::Loop(const ClipTransition& clip) {
    if (_loopingClip == &clip && _looping && _looping->IsPlaying()) return;
    GatheringAnimator* animator = Animator();
    if (!animator) return;
    _looping = animator->PlayWorkingAnimation(clip, _workType);
    _loopingClip = &clip;
}

void ShooterOnWatchTower::Validate() const {
    if (!_idle || !_aiming || !_shootAnim) throw Error("it needs the clips of idle, aiming and the shot");
    if (_rotationSpeed <= 0) throw Error("rotationSpeed must be above 0");
}

void ShooterOnWatchTower::Set(InGameSurvivor& seated, std::unique_ptr<Shooter> shooter) {
    IWatchTowerShooter::Set(seated, std::move(shooter));
    Object& body = seated.Owner();
    body.SetRotation(Transform().Rotation() * Quat(glm::radians(Vec3(0, _defaultRotation, 0))));
    if (GatheringAnimator* animator = Animator())
        animator->SetTool(_defaultWeapon);
    else
        Log::Warning("[WATCH TOWER] Worker {} has no GatheringAnimator", body.Name());
    Loop(_idle);
}

void ShooterOnWatchTower::Remove() {
    _shot.CancelWork();
    _isShoot = false;
    if (const Playing shot = std::exchange(_shootingAnimation, nullptr)) shot->Stop();
    if (GatheringAnimator* animator = Animator()) animator->RemoveTool();
    IWatchTowerShooter::Remove();
}

void ShooterOnWatchTower::Step() {
    Destructible* victim = _shooter->Victim();
    if (_isShoot && _shootingAnimation && _shootingAnimation->IsPlaying()) {
        if (victim) Aim(*victim);
        return;
    }
    if (!victim) {
        Loop(_idle);
        TurnTowards(Transform().Rotation() * Quat(glm::radians(Vec3(0, _defaultRotation, 0))), 2.5f * _rotationSpeed);
        return;
    }
    Aim(*victim);
    if (!_shooter->IsShootReady() || _isShoot) return Loop(_aiming);

    GatheringAnimator* animator = Animator();
    if (!animator) return;
    _shot.CancelWork();
    _looping = nullptr;
    _loopingClip = nullptr;
    _shootingAnimation = animator->PlayWorkingAnimation(_shootAnim, _workType, true);
    _shootingAnimation->OnHit(&_shot, [this] { OnShootAnimation(); });
    _shootingAnimation->OnEnd(&_shot, [this] { _isShoot = false; });
    // A clip longer than the countdown is hurried, so that every shot ready is fired.
    const float length = _shootAnim.Clip->Length / std::max(0.0001f, _shootAnim.Speed);
    if (length > _shooter->Countdown()) _shootingAnimation->SetSpeed(length / _shooter->Countdown());
    _isShoot = true;
}

void ShooterOnWatchTower::Aim(const Destructible& victim) {
    if (!victim.Transform) return;
    const Vec3 way = (victim.Transform->Position() - _seated->Owner().Position()) * Vec3(1, 0, 1);
    if (SqrLength(way) < 0.0001f) return;
    const Quat target = Quat(glm::radians(Vec3(0, AimOffsetDegrees, 0))) * LookRotation(glm::normalize(way));
    TurnTowards(target, _rotationSpeed);
}

void ShooterOnWatchTower::TurnTowards(Quat rotation, float degreesPerSecond) {
    Object& body = _seated->Owner();
    body.SetRotation(RotateTowards(body.Rotation(), rotation, degreesPerSecond * Time::Delta()));
}

void ShooterOnWatchTower::OnShootAnimation() {
    if (!_shooter) {
        Log::Warning("[ShooterOnWatchTower] OnShootAnimation called but Shooter is null for {}", Owner().Name());
        return;
    }
    _shooter->ApproveShoot();
    if (Weapon* weapon = _shooter->TryGetWeapon()) weapon->PlayMuzzleFlash();
}

} // namespace greenhold::settlement
