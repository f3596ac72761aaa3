/*
 * Drives the robot's face, head and fall. The switcher waits for the attack's active flag to flip
 * and asks the face for an angry or happy mood; the face's state machine enters it and tweens the
 * screen colours, while each update moves the morphs towards the mood's weights. The current mood
 * may hold a change back, and the last mood asked for during the hold wins. At death the face's
 * animator is disabled first, so it no longer writes morph weights while the death tweens run.
 */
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

// A missing index counts as 0 and not as unchanged, so a morph raised by the previous mood sinks
// back when the new one does not name it.
float TargetWeight(const AnimationStateData& state, int index) {
    const float* weight = state.Animations.Find(index);
    return weight ? *weight : 0.f;
}

// A mood of the robot's face. Entered, it paints the screen in its colours and starts its exit time; its timers and
// tweens, and a hold of a change away from it, end when it is left.
class RobotMood : public StateMachineState {
public:
    RobotMood(RobotBlendShapesAnimator& face, Ref<Renderer> renderer, float paintDuration,
              const AnimationStateData& data)
        : Data(data), _face(face), _renderer(std::move(renderer)), _paintDuration(paintDuration) {}

    void Enter(std::optional<TypeId>) override {
        if (Data.HasExitTime)
            After(this, Data.ExitTime, [this] {
                const auto& exits = Data.ExitStates;
                // Goes through SetState, so the mood's own ExitDelay still applies: an ExitTime of
                // 3 and an ExitDelay of 0.5 mean leaving after 3.5 seconds.
                _face.SetState(exits[Random::Range(0, static_cast<int>(exits.size()))]);
            });
        Tween::To(this, _renderer, &Renderer::Tint, Data.Color, _paintDuration).Ease(Ease::Linear);
        Tween::To(this, _renderer, &Renderer::Emission, Data.EmissionColor, _paintDuration).Ease(Ease::Linear);
    }
    void Exit(TypeId) override { CancelWork(); }

    // Borrowed from the emotion asset's StatesData, whose elements must stay in place for as long
    // as the moods exist.
    const AnimationStateData& Data;

private:
    RobotBlendShapesAnimator& _face;
    Ref<Renderer> _renderer;
    float _paintDuration;
};

// Each mood's own type, by which its machine knows it.
template <RobotAnimationStateName>
class RobotMoodOf final : public RobotMood {
    using RobotMood::RobotMood;
};

// Turns a runtime name into a compile-time type by comparing it with each enum value in turn. For
// Angry only the comparison at Angry's index assigns, which yields the type of RobotMoodOf<Angry>.
template <std::size_t... Index>
TypeId RobotMoodType(RobotAnimationStateName name, std::index_sequence<Index...>) {
    constexpr auto names = EnumValues<RobotAnimationStateName>;
    // A name that matches no enum value keeps this first type.
    TypeId type = TypeId::Of<RobotMoodOf<names[0]>>();
    ((names[Index] == name ? (type = TypeId::Of<RobotMoodOf<names[Index]>>(), 0) : 0), ...);
    return type;
}

TypeId RobotMoodType(RobotAnimationStateName name) {
    return RobotMoodType(name, std::make_index_sequence<EnumValues<RobotAnimationStateName>.size()>());
}

// Uses the same matching as RobotMoodType, so the object built here has the type under which
// OnStart files it. Only the matching index allocates, and without a match the result is null.
template <std::size_t... Index>
std::unique_ptr<RobotMood> MakeRobotMood(RobotBlendShapesAnimator& face, Ref<Renderer> renderer, float paintDuration,
                                         const AnimationStateData& data, std::index_sequence<Index...>) {
    constexpr auto names = EnumValues<RobotAnimationStateName>;
    std::unique_ptr<RobotMood> mood;
    ((names[Index] == data.Name
          ? (mood = std::make_unique<RobotMoodOf<names[Index]>>(face, renderer, paintDuration, data), 0)
          : 0),
     ...);
    return mood;
}

} // namespace

void RobotEmotionData::Validate() const {
    // At a speed of 0 the step in MoveFace would be 0 and the morphs would never move.
    if (AnimationSpeed <= 0) throw Error("animationSpeed must be above 0");
    if (PaintDuration <= 0) throw Error("paintDuration must be above 0");
    // The timed exit picks an element of ExitStates without checking, so an empty list has to be
    // refused here.
    for (const AnimationStateData& state : StatesData)
        if (state.HasExitTime && state.ExitStates.empty())
            throw Error("{}: a mood that leaves by itself needs exitStates", state.Name);
}

void RobotBlendShapesAnimator::OnStart() {
    if (!_emotionData || !_renderer) throw Error("'{}' needs emotionData and a renderer", Owner().Path());
    StateMachine::States moods;
    // Of two entries with the same name the first counts: try_emplace keeps it, and the search in
    // SetState finds it too.
    for (const AnimationStateData& data : _emotionData->StatesData)
        moods.try_emplace(RobotMoodType(data.Name),
                          MakeRobotMood(*this, _renderer, _emotionData->PaintDuration, data,
                                        std::make_index_sequence<EnumValues<RobotAnimationStateName>.size()>()));
    _moods.ReplaceStates(std::move(moods));
    // Needs the states installed above. If the data has no Happy mood, this does nothing and the
    // face stays still until another mood is set.
    SetState(RobotAnimationStateName::Happy);
}

// The current mood stays on the face, but its time, its hold and its colours stop.
void RobotBlendShapesAnimator::OnDisable() {
    if (StateMachineState* mood = _moods.CurrentState()) mood->CancelWork();
    // The hold's timer belongs to the current mood and was cancelled with it. If the flag stayed
    // set, SetState would return early from then on and the mood could not change again.
    _isHolding = false;
}

const AnimationStateData* RobotBlendShapesAnimator::CurrentData() const {
    // The cast holds because OnStart puts nothing but RobotMood objects into the machine.
    const auto* mood = static_cast<const RobotMood*>(_moods.CurrentState());
    return mood ? &mood->Data : nullptr;
}

RobotAnimationStateName RobotBlendShapesAnimator::CurrentState() const {
    const AnimationStateData* data = CurrentData();
    return data ? data->Name : RobotAnimationStateName::Happy;
}

RobotAnimationStateName RobotBlendShapesAnimator::TargetState() const {
    return _targetDelayedStateData ? _targetDelayedStateData->Name : CurrentState();
}

void RobotBlendShapesAnimator::SetState(RobotAnimationStateName name) {
    const auto state = std::ranges::find(_emotionData->StatesData, name, &AnimationStateData::Name);
    if (state == _emotionData->StatesData.end()) return;
    // Recorded before the hold is checked, so later requests replace earlier ones. With an
    // ExitDelay of 0.5, asking for Happy at 0 and Kiss at 0.2 seconds switches to Kiss at 0.5. A
    // name missing from the data has already returned and leaves the target as it was.
    _targetDelayedStateData = &*state;
    // The hold's end takes whatever was asked for last.
    if (_isHolding) return;
    const AnimationStateData* current = CurrentData();
    if (!current || current->ExitDelay <= 0) return _moods.SwitchTo(RobotMoodType(name));
    _isHolding = true;
    // Scheduled on the mood being left, so cancelling that mood's work drops the pending change as
    // well.
    After(_moods.CurrentState(), current->ExitDelay, [this] {
        _isHolding = false;
        _moods.SwitchTo(RobotMoodType(_targetDelayedStateData->Name));
    });
}

void RobotBlendShapesAnimator::OnUpdate() {
    if (CurrentData()) MoveFace();
}

void RobotBlendShapesAnimator::MoveFace() {
    const AnimationStateData& current = *CurrentData();
    // At a speed of 400 and a frame of 0.02 seconds the step is 8, so a morph needs a quarter of a
    // second from 0 to 100.
    const float step = _emotionData->AnimationSpeed * Time::Delta();
    // Weights given for an index at or above _blendShapesCount have no effect.
    for (int index = 0; index < _blendShapesCount; ++index) {
        const float target = TargetWeight(current, index);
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
        // The lambda copies angry, so each wait compares against the state last seen. The first
        // wait ends at a swing, the next at its hit.
        co_await Until([this, angry] { return _meleeAttack->IsActive != angry; });
        // Flipped even while the face is disabled; otherwise the next wait would end at once on
        // the same change.
        angry = !angry;
        // A face that has stopped, as at the robot's fall, shows no more of the fight.
        if (_animator->IsEnabled())
            _animator->SetState(angry ? RobotAnimationStateName::Angry : RobotAnimationStateName::Happy);
    }
}

void BoneLookAtCamera::OnStart() {
    if (!_rotationObject || !_trackBone) throw Error("'{}' needs a rotationObject and a trackBone", Owner().Path());
    // Looked up once; without a main camera the head simply keeps its bone's yaw.
    if (Camera* camera = Camera::Main()) _lookAtTarget = &camera->Owner();
}

void BoneLookAtCamera::OnLateUpdate() {
    Object& head = *_rotationObject;
    const Object& bone = *_trackBone;
    // Set before the camera's direction is measured, which starts from the head's new position.
    head.SetPosition(bone.Position());
    const Vec3 boneAngles = EulerAngles(bone.Rotation());
    float yaw = boneAngles.y;
    if (_canRotate && _lookAtTarget) {
        Vec3 toCamera = _lookAtTarget->Position() - head.Position();
        toCamera.y = 0;
        // A camera straight above or below leaves no horizontal direction, so the bone's yaw is
        // kept. Pitch and roll come from the bone in either case.
        if (SqrLength(toCamera) > 1e-8f) yaw = EulerAngles(LookRotation(toCamera)).y;
    }
    head.SetRotation(Euler({boneAngles.x, yaw, boneAngles.z}));
}

void BattleRobotDeath::Execute(ISquadMember& member) {
    if (auto* animator = Owner().Get<RobotBlendShapesAnimator>()) animator->SetEnabled(false);
    // Stops only the turn to the camera; the head still follows its bone's position and angles
    // through the fall.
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
    // The starting weights are read once, so the blend runs in a straight line from a fixed start
    // and not from its own last result.
    for (int index = 0; index < _blendShapesCount; ++index) from[index] = face.GetMorphWeight(index);
    Tween::Between(this, 0.f, 1.f, 1, [this, from, renderer = _renderer](float share) {
        for (int index = 0; index < _blendShapesCount; ++index) {
            // Halfway through, a morph that began at 40 stands at 70 if it is the animated key,
            // and one that began at 80 stands at 40 if it is not.
            const float target = index == _animatedKey ? 100.f : 0.f;
            renderer->SetMorphWeight(index, from[index] + (target - from[index]) * share);
        }
    }).Ease(Ease::Linear);
    Tween::To(this, _renderer, &Renderer::Tint, _deathColor, _headAnimationDuration).Ease(Ease::Linear);
    Tween::To(this, _renderer, &Renderer::Emission, _deathEmissionColor, _headAnimationDuration).Ease(Ease::Linear);
}

} // namespace greenhold::battle
