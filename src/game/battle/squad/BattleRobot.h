#pragma once

#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/Colour.h"
#include "engine/async/Task.h"
#include "engine/base/OrderedMap.h"
#include "engine/flow/StateMachine.h"
#include "engine/scene/Template.h"
#include "game/battle/squad/AdditionalHero.h"

namespace greenhold {
class Renderer;
}

// The battle robot's looks: a face of morphs on a glowing screen that shows its mood, a head that keeps turning to the
// camera, and a face that fades out as it falls. None of it touches the fight.
namespace greenhold::battle {

enum class RobotAnimationStateName { Happy, Angry, Neutral, Kiss, Wink, Death };
DESCRIBE_ENUM(RobotAnimationStateName, Happy, Angry, Neutral, Kiss, Wink, Death);

// One mood: the face's morph weights, the screen's colours, and where it wanders to by itself.
struct AnimationStateData {
    RobotAnimationStateName Name = RobotAnimationStateName::Happy;
    // Morph index to weight, 0 to 100; one left out is 0.
    OrderedMap<int, float> Animations;
    Colour Color{1, 1, 1, 1};
    Colour EmissionColor{0, 0, 0, 1};
    // Seconds that a change away from this mood is held back.
    float ExitDelay = 0;
    bool HasExitTime = false;
    // Seconds in this mood before it goes to one of `ExitStates`, chosen at random.
    float ExitTime = 0;
    std::vector<RobotAnimationStateName> ExitStates;

    DESCRIBE(AnimationStateData, (), Name, Animations, Color, EmissionColor, ExitDelay, HasExitTime, ExitTime,
             ExitStates);
};

struct RobotEmotionData : Asset {
    // Morph weight per second.
    float AnimationSpeed = 400;
    // Seconds of a change of the screen's colours.
    float PaintDuration = 0.3f;
    std::vector<AnimationStateData> StatesData;

    void Validate() const;
    DESCRIBE(RobotEmotionData, (Asset), AnimationSpeed, PaintDuration, StatesData);
};

// Moves the face's morphs towards the current mood and paints the screen in its colours. Each mood is a state of its
// machine: one with an exit time goes to one of its exits when that is over, and one with an exit delay holds a change
// back for that long. Lives on the robot; its moods stop with it.
class RobotBlendShapesAnimator : public Component {
public:
    void SetState(RobotAnimationStateName name);

    RobotAnimationStateName CurrentState() const;
    // The mood that the current one gives way to once its delay has run out.
    RobotAnimationStateName TargetState() const;

private:
    void OnStart() override;
    void OnDisable() override;
    void OnUpdate() override;
    const AnimationStateData* CurrentData() const;
    void MoveFace();

    RobotEmotionData* _emotionData = nullptr;
    Ref<Renderer> _renderer;
    const AnimationStateData* _targetDelayedStateData = nullptr;
    int _blendShapesCount = 5;
    bool _isHolding = false;
    StateMachine _moods{StateMachine::States{}};

    DESCRIBE(RobotBlendShapesAnimator, (Component), _emotionData, _renderer, _blendShapesCount);
};

// Angry from the swing of a blow until it lands, happy otherwise. Lives on the robot, beside its face's animator.
class BattleRobotStatesSwitcher : public Component {
private:
    void OnStart() override;
    Task<> FollowTheFight();

    Ref<MeleeAttack> _meleeAttack;
    Ref<RobotBlendShapesAnimator> _animator;

    DESCRIBE(BattleRobotStatesSwitcher, (Component));
};

// Keeps a head on its animated bone while it turns about the upright to face the camera. Lives on the robot's model.
class BoneLookAtCamera : public Component {
public:
    void StopRotation() { _canRotate = false; }

private:
    void OnStart() override;
    void OnLateUpdate() override;

    bool _canRotate = true;
    Ref<Object> _rotationObject;
    Ref<Object> _trackBone;
    Ref<Object> _lookAtTarget;

    DESCRIBE(BoneLookAtCamera, (Component), _canRotate, _rotationObject, _trackBone);
};

// The robot's fall: its mood stops, its head stops turning, sparks burst from its body and the face fades into the
// look of a broken screen. Lives on the robot.
class BattleRobotDeath : public Component, public IHeroDeath {
public:
    void Execute(ISquadMember& member) override;

private:
    void AnimateHead();

    Template* _effectPrefab = nullptr;
    float _headAnimationDuration = 1.5f;
    Ref<Renderer> _renderer;
    Colour _deathColor{0.4f, 0.4f, 0.4f, 1};
    Colour _deathEmissionColor{0, 0, 0, 1};
    // The morph raised on death.
    int _animatedKey = 2;
    int _blendShapesCount = 5;

    DESCRIBE(BattleRobotDeath, (Component), _effectPrefab, _headAnimationDuration, _renderer, _deathColor,
             _deathEmissionColor, _animatedKey, _blendShapesCount);
};

} // namespace greenhold::battle
