#pragma once

#include <string>
#include <vector>

#include "engine/flow/BehaviourTree.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "game/presentation/widgets/InWorldIndicator.h"
#include "game/settlement/actors/AnimatorBrain.h"
#include "game/settlement/actors/NavAgent.h"
#include "game/settlement/survivors/InGameSurvivor.h"

namespace greenhold {
class AdsButton;
class Container;
class InWorldIndicatorsFactory;
class SuppliesSettings;
} // namespace greenhold

namespace greenhold::settlement {

class CharacterSkinController;
struct RobotsSettings;

// On a robot's skin: the engine's glow, which burns while the robot has energy.
struct RobotSkin : Component {
    Ref<ParticleSystem> EngineVfx;

    DESCRIBE(RobotSkin, (Component), EngineVfx);
};

struct RobotAdsMapping {
    Ref<AdsButton> Button;
    settlement::WorkType WorkType = WorkType::None;

    DESCRIBE(RobotAdsMapping, (), Button, WorkType);
};

// Over a robot: its energy bar and countdown while it works, and the ad that wakes it while it is powered down.
// Made from the robots' template by the indicators factory, and given back when the robot goes.
class RobotIndicator : public InWorldIndicator {
public:
    void Validate() const;

    void SetSupplyType(WorkType workType, Sprite* icon);
    void SetupAdsButtons(WorkType workType);
    void SetEnergy(float energy, int secondsLeft);
    AdsButton* TargetAdsButton() const { return _targetAdsButton.Get(); }

    // Called when an ad of the chosen button has paid.
    std::function<void()> Callback;

private:
    void OnAdsResult(bool success);

    Ref<Object> _normalState;
    Ref<Graphic> _fillImage;
    Gradient _fillColor;
    Ref<Text> _countdown;
    Ref<Object> _noEnergyState;
    Ref<Image> _supplyTypeImage;
    std::vector<RobotAdsMapping> _adsMappings;
    TextKey _countdownKey;

    Ref<AdsButton> _targetAdsButton;
    int _shownSeconds = -1;

    DESCRIBE(RobotIndicator, (InWorldIndicator), _normalState, _fillImage, _fillColor, _countdown, _noEnergyState,
             _supplyTypeImage, _adsMappings, _countdownKey);
};

// The clips of a robot shutting down, standing powered down, and waking up.
class RobotAnimator : public AnimatorState {
public:
    void Validate() const;

    Playing PlayLostEnergy() { return _current = PlayOnce(_lostEnergy); }
    Playing PlayLostEnergyIdle() { return _current = PlayLooping(_lostEnergyIdle); }
    Playing PlayWakeUp() {
        _current = nullptr;
        return PlayOnce(_wakeUp);
    }
    bool IsLostEnergyPlaying() const;
    // The longest that the wake-up clip can take.
    float WakeUpSeconds() const;

private:
    ClipTransition _lostEnergy;
    ClipTransition _lostEnergyIdle;
    ClipTransition _wakeUp;
    // The shutting down or the powered-down idle, while one of them is the last played.
    Playing _current;

    DESCRIBE(RobotAnimator, (AnimatorState), _lostEnergy, _lostEnergyIdle, _wakeUp);
};

// A survivor of a robot kind: it gathers its one supply while it has energy, and powers down at its place when the
// energy ends. Its energy is set by `Robots`; its tree and indicator are its own.
class RobotBehaviour : public Component {
public:
    void Inject(Container& container, InWorldIndicatorsFactory& indicators, const RobotsSettings& settings,
                CharacterSkinController& skins, Survivor& soul, const SuppliesSettings& supplies);

    // Whole seconds of energy left, truncated toward zero: 0 or less when out of energy.
    int TimeLeft() const;
    bool HasEnergy() const;
    // The clock has reached the end of the energy.
    bool IsOutOfEnergy() const;
    float EnergyFraction() const;
    // The type name of the tree's active state, or "none".
    std::string CurrentState() const;
    WorkType RobotWorkType() const { return _workType; }
    RobotIndicator* Indicator() const { return _indicator.Get(); }
    RobotSkin* Skin() const { return _skin.Get(); }
    ParticleSystem* AttentionFX() const { return _attentionFX.Get(); }
    Survivor& Soul() const { return *_soul; }

    // Span in seconds of the current activation; 0 before the first one.
    int Duration = 0;
    // Engine-clock second at which the energy ends; 0 before the first activation.
    int EndTime = 0;
    Ref<Object> TurnOffPlace;
    // Has woken for this activation; cleared once it has powered down.
    bool WasActive = false;

    // The player has earned an activation at the indicator.
    Event<RobotBehaviour&> Activated;

private:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void FindSkin();

    Ref<ParticleSystem> _attentionFX;

    Container* _container = nullptr;
    InWorldIndicatorsFactory* _indicators = nullptr;
    const RobotsSettings* _settings = nullptr;
    CharacterSkinController* _skins = nullptr;
    Survivor* _soul = nullptr;
    const SuppliesSettings* _supplies = nullptr;
    BehaviourTree _tree;
    Ref<RobotIndicator> _indicator;
    Ref<RobotSkin> _skin;
    WorkType _workType = WorkType::None;
    bool _hasTree = false;

    DESCRIBE(RobotBehaviour, (Component), _attentionFX);
};

// A worker that raiders go for: any survivor but a robot out of energy.
bool IsRaidableWorker(const InGameSurvivor& survivor);

// The logistics give a robot work only while it has energy.
class RobotHarvester : public SurvivorHarvester {
public:
    RobotHarvester(Storage& backpack, Survivor& soul, InGameSurvivor& body, RobotBehaviour& robot)
        : SurvivorHarvester(backpack, soul, body, nullptr), _robot(robot) {}

    bool IsHarvesterActive() const override { return SurvivorHarvester::IsHarvesterActive() && _robot.TimeLeft() > 0; }

private:
    RobotBehaviour& _robot;
};

// Walks to its place when the energy ends, shuts down there and stands powered down until it is woken.
class NoEnergyIdle : public BehaviourState {
public:
    NoEnergyIdle(RobotBehaviour& robot, RobotAnimator& animator, INavAgent& navAgent)
        : _robot(robot), _animator(animator), _navAgent(navAgent) {}

    bool CanExecute() override { return _robot.IsOutOfEnergy(); }
    void Execute() override {
        StartCoroutineInState([this] { return PowerDown(); });
    }
    void OnExit() override;

private:
    Task<> PowerDown();

    RobotBehaviour& _robot;
    RobotAnimator& _animator;
    INavAgent& _navAgent;
    Playing _playing;
    Move _move;
};

// Plays the wake-up clip whole before the robot takes work.
class WakeUp : public BehaviourState {
public:
    WakeUp(RobotBehaviour& robot, RobotAnimator& animator) : _robot(robot), _animator(animator) {}

    bool CanExecute() override { return !_robot.WasActive && !_robot.IsOutOfEnergy(); }
    void Execute() override {
        StartCoroutineInState([this] { return Wake(); });
    }
    void OnExit() override;

private:
    Task<> Wake();

    RobotBehaviour& _robot;
    RobotAnimator& _animator;
    Playing _playing;
};

enum class RobotAnimationStateName { Happy, Angry, Neutral, Kiss, Wink, Death };
DESCRIBE_ENUM(RobotAnimationStateName, Happy, Angry, Neutral, Kiss, Wink, Death);

// The big eye of a working robot: one look for each mood, shown by what the robot is doing. Powered down it shows
// Death, otherwise Happy, read from its behaviour after two frames, as its tree has run by then.
class RobotHelperAnimationStatesSwitcher : public Component {
public:
    bool InCurrentState() const;
    bool TryGetStateToSwitch(RobotAnimationStateName& name);
    RobotAnimationStateName Shown() const { return _shown; }

private:
    void OnStart() override;
    void OnUpdate() override;
    Task<> FindBehaviour();
    void Show(RobotAnimationStateName name);

    OrderedMap<RobotAnimationStateName, Ref<Object>> _faces;

    std::string _currentState;
    Ref<RobotBehaviour> _behaviour;
    bool _init = false;
    RobotAnimationStateName _shown = RobotAnimationStateName::Happy;

    DESCRIBE(RobotHelperAnimationStatesSwitcher, (Component), _faces);
};

} // namespace greenhold::settlement
