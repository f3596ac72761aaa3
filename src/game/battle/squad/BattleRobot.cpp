#include "game/battle/squad/BattleRobot.h"

#include "engine/async/Waits.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace greenhold::battle {

REGISTER(RobotEmotionData);
REGISTER(RobotBlendShapesAnimator);
REGISTER(BattleRobotStatesSwitcher);
REGISTER(BoneLookAtCamera);
REGISTER(BattleRobotDeath);

namespace {

Colour LerpColour(Colour from, Colour to, float t) {
    return from + (to - from) * Clamp01(t);
}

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
    _statesSwitcher = Owner().Get<IRobotAnimationStatesSwitcher>();
    SetState(RobotAnimationStateName::Happy);
}

RobotAnimationStateName RobotBlendShapesAnimator::CurrentState() const {
    return _currentStateData ? _currentStateData->Name : RobotAnimationStateName::Happy;
}

RobotAnimationStateName RobotBlendShapesAnimator::TargetState() const {
    return _targetDelayedStateData ? _targetDelayedStateData->Name : CurrentState();
}

void RobotBlendShapesAnimator::SetState(RobotAnimationStateName name) {
    for (const AnimationStateData& state : _emotionData->StatesData) {
        if (state.Name != name) continue;
        const bool delayRuns = _delayToChangeState > 0;
        if (_currentStateData && _currentStateData->ExitDelay > 0 && !delayRuns)
            _delayToChangeState = _currentStateData->ExitDelay;
        else if (!delayRuns)
            _currentStateData = &state;
        _targetDelayedStateData = &state;
    }
    _stateTime = 0;
    TryPaint();
}

void RobotBlendShapesAnimator::OnUpdate() {
    _stateTime += Time::Delta();
    _delayToChangeState -= Time::Delta();
    if (!_currentStateData) return;
    if (_currentStateData->HasExitTime && _currentStateData->ExitTime <= _stateTime) {
        const auto& exits = _currentStateData->ExitStates;
        SetState(exits[Random::Range(0, static_cast<int>(exits.size()))]);
    }
    if (_currentStateData != _targetDelayedStateData && _delayToChangeState <= 0) {
        _currentStateData = _targetDelayedStateData;
        TryPaint();
    }
    RobotAnimationStateName requested{};
    if (!_statesSwitcher || _statesSwitcher->InCurrentState())
        MoveFace();
    else if (_statesSwitcher->TryGetStateToSwitch(requested))
        SetState(requested);
}

void RobotBlendShapesAnimator::MoveFace() {
    const float step = _emotionData->AnimationSpeed * Time::Delta();
    for (int index = 0; index < _blendShapesCount; ++index) {
        const float target = TargetWeight(*_currentStateData, index);
        _renderer->SetMorphWeight(index, MoveTowards(_renderer->GetMorphWeight(index), target, step));
    }
}

void RobotBlendShapesAnimator::TryPaint() {
    if (!_currentStateData || _currentStateData != _targetDelayedStateData) return;
    _painting.CancelWork();
    Paint(_currentStateData->Color, _currentStateData->EmissionColor).Within(&_painting);
}

Task<> RobotBlendShapesAnimator::Paint(Colour color, Colour emission) {
    const Colour startColor = _renderer->Tint;
    const Colour startEmission = _renderer->Emission;
    const float duration = _emotionData->PaintDuration;
    for (float elapsed = 0; elapsed < duration; elapsed += Time::Delta()) {
        _renderer->Tint = LerpColour(startColor, color, elapsed / duration);
        _renderer->Emission = LerpColour(startEmission, emission, elapsed / duration);
        co_await NextFrame();
    }
    _renderer->Tint = color;
    _renderer->Emission = emission;
}

void BattleRobotStatesSwitcher::OnCreate() {
    _meleeAttack = Owner().Get<MeleeAttack>();
    if (!_meleeAttack) throw Error("'{}' has no MeleeAttack", Owner().Path());
}

bool BattleRobotStatesSwitcher::InCurrentState() const {
    return _attackActive == _meleeAttack->IsActive;
}

bool BattleRobotStatesSwitcher::TryGetStateToSwitch(RobotAnimationStateName& name) {
    _attackActive = _meleeAttack->IsActive;
    name = _attackActive ? RobotAnimationStateName::Angry : RobotAnimationStateName::Happy;
    return true;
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

Task<> BattleRobotDeath::AnimateHead() {
    Renderer& face = *_renderer;
    const Colour startColor = face.Tint;
    const Colour startEmission = face.Emission;
    const auto target = [this](int index) { return index == _animatedKey ? 100.f : 0.f; };
    float elapsed = 0;
    while (elapsed < _headAnimationDuration) {
        elapsed += Time::Delta();
        // The morphs close in by the seconds gone, so they are there within about one second; the colours take the
        // whole time.
        const float morphStep = Clamp01(elapsed);
        for (int index = 0; index < _blendShapesCount; ++index) {
            const float weight = face.GetMorphWeight(index);
            if (weight != target(index)) face.SetMorphWeight(index, weight + (target(index) - weight) * morphStep);
        }
        face.Tint = LerpColour(startColor, _deathColor, elapsed / _headAnimationDuration);
        face.Emission = LerpColour(startEmission, _deathEmissionColor, elapsed / _headAnimationDuration);
        co_await NextFrame();
    }
    face.Tint = _deathColor;
    face.Emission = _deathEmissionColor;
    for (int index = 0; index < _blendShapesCount; ++index) face.SetMorphWeight(index, target(index));
}

} // namespace greenhold::battle
