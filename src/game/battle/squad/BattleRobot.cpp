#include "game/battle/squad/BattleRobot.h"

#include "engine/async/Waits.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"

namespace greenhold::battle {

REGISTER(RobotEmotionData);
REGISTER(RobotBlendShapesAnimator);
REGISTER(BattleRobotStatesSwitcher);
REGISTER(BoneLookAtCamera);
REGISTER(BattleRobotDeath);

namespace {

float TargetWeight(const AnimationStateData& state, int index) {
    const float* weight = state.Animations.Find(index);
    return weight ? *weight : 0.f;
}

} // namespace

void RobotEmotionData::Validate() const {
    if (AnimationSpeed <= 0) throw Error("animationSpeed must be above 0");
    if (PaintDuration <= 0) throw Error("paintDuration must be above 0");
    for (const AnimationStateData& state : StatesData)
        if (state.HasExitTime && state.ExitStates.empty())
            throw Error("{}: a mood that leaves by itself needs exitStates", state.Name);
}

void RobotBlendShapesAnimator::OnStart() {
    if (!_emotionData || !_renderer) throw Error("'{}' needs emotionData and a renderer", Owner().Path());
    SetState(RobotAnimationStateName::Happy);
}

void RobotBlendShapesAnimator::OnDisable() {
    _moodTime.CancelWork();
    _hold.CancelWork();
    _painting.CancelWork();
    _isHolding = false;
}

RobotAnimationStateName RobotBlendShapesAnimator::CurrentState() const {
    return _currentStateData ? _currentStateData->Name : RobotAnimationStateName::Happy;
}

RobotAnimationStateName RobotBlendShapesAnimator::TargetState() const {
    return _targetDelayedStateData ? _targetDelayedStateData->Name : CurrentState();
}

void RobotBlendShapesAnimator::SetState(RobotAnimationStateName name) {
    const auto state = std::ranges::find(_emotionData->StatesData, name, &AnimationStateData::Name);
    if (state == _emotionData->StatesData.end()) return;
    _targetDelayedStateData = &*state;
    // The hold's end takes whatever was asked for last.
    if (_isHolding) return;
    if (!_currentStateData || _currentStateData->ExitDelay <= 0) return Become(*state);
    _isHolding = true;
    After(&_hold, _currentStateData->ExitDelay, [this] {
        _isHolding = false;
        Become(*_targetDelayedStateData);
    });
}

void RobotBlendShapesAnimator::Become(const AnimationStateData& state) {
    _currentStateData = &state;
    _moodTime.CancelWork();
    if (state.HasExitTime)
        After(&_moodTime, state.ExitTime, [this] {
            const auto& exits = _currentStateData->ExitStates;
            SetState(exits[Random::Range(0, static_cast<int>(exits.size()))]);
        });
    _painting.CancelWork();
    const float seconds = _emotionData->PaintDuration;
    Tween::To(&_painting, _renderer, &Renderer::Tint, state.Color, seconds).Ease(Ease::Linear);
    Tween::To(&_painting, _renderer, &Renderer::Emission, state.EmissionColor, seconds).Ease(Ease::Linear);
}

void RobotBlendShapesAnimator::OnUpdate() {
    if (_currentStateData) MoveFace();
}

void RobotBlendShapesAnimator::MoveFace() {
    const float step = _emotionData->AnimationSpeed * Time::Delta();
    for (int index = 0; index < _blendShapesCount; ++index) {
        const float target = TargetWeight(*_currentStateData, index);
        _renderer->SetMorphWeight(index, MoveTowards(_renderer->GetMorphWeight(index), target, step));
    }
}

void BattleRobotStatesSwitcher::OnStart() {
    _meleeAttack = Owner().Get<MeleeAttack>();
    _animator = Owner().Get<RobotBlendShapesAnimator>();
    if (!_meleeAttack || !_animator) throw Error("'{}' needs a MeleeAttack and a face's animator", Owner().Path());
    FollowTheFight();
}

Task<> BattleRobotStatesSwitcher::FollowTheFight() {
    for (bool angry = false;;) {
        co_await Until([this, angry] { return _meleeAttack->IsActive != angry; });
        angry = !angry;
        // A face that has stopped, as at the robot's fall, shows no more of the fight.
        if (_animator->IsEnabled())
            _animator->SetState(angry ? RobotAnimationStateName::Angry : RobotAnimationStateName::Happy);
    }
}

void BoneLookAtCamera::OnStart() {
    if (!_rotationObject || !_trackBone) throw Error("'{}' needs a rotationObject and a trackBone", Owner().Path());
    if (Camera* camera = Camera::Main()) _lookAtTarget = &camera->Owner();
}

void BoneLookAtCamera::OnLateUpdate() {
    Object& head = *_rotationObject;
    const Object& bone = *_trackBone;
    head.SetPosition(bone.Position());
    const Vec3 boneAngles = EulerAngles(bone.Rotation());
    float yaw = boneAngles.y;
    if (_canRotate && _lookAtTarget) {
        Vec3 toCamera = _lookAtTarget->Position() - head.Position();
        toCamera.y = 0;
        if (SqrLength(toCamera) > 1e-8f) yaw = EulerAngles(LookRotation(toCamera)).y;
    }
    head.SetRotation(Euler({boneAngles.x, yaw, boneAngles.z}));
}

void BattleRobotDeath::Execute(ISquadMember& member) {
    if (auto* animator = Owner().Get<RobotBlendShapesAnimator>()) animator->SetEnabled(false);
    if (auto* look = Owner().GetInChildren<BoneLookAtCamera>(Inactive::Include)) look->StopRotation();
    if (_effectPrefab) {
        const auto* collider = member.Transform().GetInChildren<Collider>(Inactive::Include);
        const Vec3 centre = collider ? collider->WorldBounds().Centre() : member.Position();
        Instantiate(*_effectPrefab, centre, NoRotation);
    }
    if (_renderer) AnimateHead();
}

// The morphs go over to the broken look within a second; the colours take the whole time.
void BattleRobotDeath::AnimateHead() {
    Renderer& face = *_renderer;
    std::vector<float> from(_blendShapesCount);
    for (int index = 0; index < _blendShapesCount; ++index) from[index] = face.GetMorphWeight(index);
    Tween::Between(this, 0.f, 1.f, 1, [this, from, renderer = _renderer](float share) {
        for (int index = 0; index < _blendShapesCount; ++index) {
            const float target = index == _animatedKey ? 100.f : 0.f;
            renderer->SetMorphWeight(index, from[index] + (target - from[index]) * share);
        }
    }).Ease(Ease::Linear);
    Tween::To(this, _renderer, &Renderer::Tint, _deathColor, _headAnimationDuration).Ease(Ease::Linear);
    Tween::To(this, _renderer, &Renderer::Emission, _deathEmissionColor, _headAnimationDuration).Ease(Ease::Linear);
}

} // namespace greenhold::battle
