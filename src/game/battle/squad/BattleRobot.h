#pragma once

#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/Colour.h"
#include "engine/async/Task.h"
#include "engine/base/OrderedMap.h"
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

// Where a mood change comes from outside: the fight.
class IRobotAnimationStatesSwitcher {
public:
    virtual bool InCurrentState() const = 0;
    virtual bool TryGetStateToSwitch(RobotAnimationStateName& name) = 0;

protected:
    ~IRobotAnimationStatesSwitcher() = default;
};

// Moves the face's morphs towards the current mood and paints the screen in its colours. Lives on the robot, beside
// its switcher.
class RobotBlendShapesAnimator : public Component {
public:
    void SetState(RobotAnimationStateName name);
    void ChangeState(RobotAnimationStateName name) { SetState(name); }

    RobotAnimationStateName CurrentState() const;
    // The mood that the current one gives way to once its delay has run out.
    RobotAnimationStateName TargetState() const;

private:
    void OnStart() override;
    void OnUpdate() override;
    void MoveFace();
    void TryPaint();
    Task<> Paint(Colour color, Colour emission);

    RobotEmotionData* _emotionData = nullptr;
    Ref<Renderer> _renderer;
    float _stateTime = 0;
    float _delayToChangeState = 0;
    const AnimationStateData* _currentStateData = nullptr;
    const AnimationStateData* _targetDelayedStateData = nullptr;
    IRobotAnimationStatesSwitcher* _statesSwitcher = nullptr;
    int _blendShapesCount = 5;
    Scope _painting{this};

    DESCRIBE(RobotBlendShapesAnimator, (Component), _emotionData, _renderer, _blendShapesCount);
};

// Angry from the swing of a blow until it lands, happy otherwise.
class BattleRobotStatesSwitcher : public Component, public IRobotAnimationStatesSwitcher {
public:
    bool InCurrentState() const override;
    bool TryGetStateToSwitch(RobotAnimationStateName& name) override;

private:
    void OnCreate() override;

    Ref<MeleeAttack> _meleeAttack;
    bool _attackActive = false;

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
    Task<> AnimateHead();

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
