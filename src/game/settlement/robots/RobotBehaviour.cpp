/*
 * Runs a robot on an energy clock: it works while EndTime lies ahead, then shuts down, and wakes
 * when energy returns. Each frame OnUpdate runs the behaviour tree and hands the energy left to
 * the indicator over the robot's head. WasActive links the two energy states: NoEnergyIdle clears
 * it once the robot is down, and WakeUp sets it once its clip is over. A paid ad at the indicator
 * adds no energy here but only raises the robot's Activated event. Inject has to run before
 * OnStart, which uses the pointers it stores.
 */
#include "game/settlement/robots/RobotBehaviour.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/di/Container.h"
#include "engine/di/Context.h"
#include "game/campaign/indicators/InWorldIndicatorsFactory.h"
#include "game/core/ads/AdsButton.h"
#include "game/core/localization/LocalizationStrings.h"
#include "game/economy/supplies/SuppliesSettings.h"
#include "game/settlement/actors/CharacterRig.h"
#include "game/settlement/robots/Robots.h"
#include "game/settlement/survivors/CarryingStates.h"
#include "game/settlement/survivors/RestingStates.h"

namespace greenhold::settlement {
namespace {

// Over the robot's head, in metres.
constexpr float IndicatorHeight = 3.5f;
constexpr float PoweredDownPollSeconds = 1;

void SetPlaying(ParticleSystem* effect, bool isPlaying) {
    if (effect) isPlaying ? effect->Play() : effect->Stop();
}

// The first gathering work of the kind, in this order.
WorkType RobotWorkTypeOf(const SurvivorData& kind) {
    // The order decides for a kind with several skills: one that can gather both rocks and iron
    // gets rocks.
    for (const WorkType work : {WorkType::GatheringWood, WorkType::GatheringRocks, WorkType::GatheringIron})
        if (kind.CanDo(work)) return work;
    return WorkType::None;
}

// Work of any other kind, None included, falls through to Wood, so the indicator has an icon in
// every case.
SupplyType RobotSupplyOf(WorkType work) {
    if (work == WorkType::GatheringIron) return SupplyType::Iron;
    if (work == WorkType::GatheringRocks) return SupplyType::Rocks;
    return SupplyType::Wood;
}

} // namespace

REGISTER(RobotSkin);
REGISTER(RobotIndicator);
REGISTER(RobotAnimator);
REGISTER(RobotBehaviour);
REGISTER(RobotHelperAnimationStatesSwitcher);

// SetEnergy, SetSupplyType and SetupAdsButtons use these references without checking them, so a
// template that lacks one is refused here.
void RobotIndicator::Validate() const {
    InWorldIndicator::Validate();
    if (!_normalState || !_noEnergyState || !_fillImage || !_countdown || !_supplyTypeImage)
        throw Error("it needs normalState, noEnergyState, fillImage, countdown and supplyTypeImage");
    if (_adsMappings.empty()) throw Error("it needs an ad button for each work type a robot may have");
    for (const RobotAdsMapping& mapping : _adsMappings)
        if (!mapping.Button) throw Error("every adsMappings entry needs its button");
}

void RobotIndicator::SetSupplyType(WorkType workType, Sprite* icon) {
    SetupAdsButtons(workType);
    _supplyTypeImage->SetSprite(icon);
    SetIcon(icon);
}

// May be called again for another work type. The first mapping of the type wins; if there is none,
// every button is hidden and no ad can be watched.
void RobotIndicator::SetupAdsButtons(WorkType workType) {
    const auto target = std::ranges::find(_adsMappings, workType, &RobotAdsMapping::WorkType);
    // Lets go of the earlier button first; otherwise its ads would still call OnAdsResult, and
    // choosing the same button again would subscribe twice.
    if (_targetAdsButton) _targetAdsButton->AdsResult.Unsubscribe(this);
    _targetAdsButton = target != _adsMappings.end() ? target->Button : Ref<AdsButton>{};
    for (const RobotAdsMapping& mapping : _adsMappings) mapping.Button->Owner().SetActive(false);
    if (!_targetAdsButton) return;
    _targetAdsButton->Owner().SetActive(true);
    _targetAdsButton->AdsResult.Subscribe(this, &RobotIndicator::OnAdsResult);
}

// An ad that failed or was broken off changes nothing. Callback may be empty, as the robot clears
// it when it goes.
void RobotIndicator::OnAdsResult(bool success) {
    if (success && Callback) Callback();
}

// Called every frame, so the two states are switched only when the energy appears or runs out.
// Without energy the bar and the countdown keep their last values, hidden with the normal state.
void RobotIndicator::SetEnergy(float energy, int secondsLeft) {
    const bool hasEnergy = energy > 0;
    if (_normalState->IsActive() != hasEnergy) _normalState->SetActive(hasEnergy);
    if (_noEnergyState->IsActive() == hasEnergy) _noEnergyState->SetActive(!hasEnergy);
    if (!hasEnergy) return;
    _fillImage->SetFill(energy);
    _fillImage->SetColour(_fillColor.Evaluate(energy));
    SetProgress(energy, true);
    SetFillColor(_fillColor.Evaluate(energy));
    // The text is built only when the whole second changes. The remembered value starts at -1,
    // which no clamped count can equal, so the first call always writes it. For example, 125
    // seconds gives 2 and 5.
    const int seconds = std::max(secondsLeft, 0);
    if (seconds == _shownSeconds) return;
    _shownSeconds = seconds;
    // Hours are not shown: no activation lasts one.
    _countdown->SetText(Localize(_countdownKey, seconds / 60 % 60, seconds % 60));
}

void RobotAnimator::Validate() const {
    if (!_lostEnergy || !_lostEnergyIdle || !_wakeUp) throw Error("it needs lostEnergy, lostEnergyIdle and wakeUp");
}

// Covers the shutting down and the powered-down idle only, because PlayWakeUp clears `_current`
// before it starts its own clip.
bool RobotAnimator::IsLostEnergyPlaying() const {
    return _current && _current->IsPlaying();
}

// A speed of zero or less counts as 1, which also avoids dividing by zero. A 2-second clip at
// speed 0.5 takes 4 seconds, and the result is never shorter than the fade.
float RobotAnimator::WakeUpSeconds() const {
    const float speed = _wakeUp.Speed > 0 ? _wakeUp.Speed : 1;
    return std::max(_wakeUp.Clip->Length / speed, _wakeUp.Fade);
}

void RobotBehaviour::Inject(Container& container, InWorldIndicatorsFactory& indicators, const RobotsSettings& settings,
                            CharacterSkinController& skins, Survivor& soul, const SuppliesSettings& supplies) {
    _container = &container;
    _indicators = &indicators;
    _settings = &settings;
    _skins = &skins;
    _soul = &soul;
    _supplies = &supplies;
    // Later skin changes arrive by the event; the direct call after it covers a skin that is
    // already on.
    _skins->SkinChanged.Subscribe(this, &RobotBehaviour::FindSkin);
    FindSkin();
}

// Truncation makes this 0 during the last second: with 0.6 seconds left it returns 0 while
// HasEnergy is still true. Harvesting and raiders go by this number, the powered-down state by the
// exact clock.
int RobotBehaviour::TimeLeft() const {
    return static_cast<int>(std::trunc(RobotEnergyLeft(EndTime)));
}

bool RobotBehaviour::HasEnergy() const {
    return RobotEnergyLeft(EndTime) > 0;
}

bool RobotBehaviour::IsOutOfEnergy() const {
    return !HasEnergy();
}

float RobotBehaviour::EnergyFraction() const {
    // Before the first activation there is no span to measure against.
    if (Duration <= 0) return 0;
    // With 30 of 120 seconds left this is 0.25. Clamping keeps a past EndTime at 0 and one further
    // off than Duration at 1.
    return Clamp01(static_cast<float>(RobotEnergyLeft(EndTime) / Duration));
}

// The eye's switcher compares this text with the type name of NoEnergyIdle, so both have to come
// from TypeId.
std::string RobotBehaviour::CurrentState() const {
    const BehaviourState* state = _hasTree ? _tree.ActiveState() : nullptr;
    if (!_hasTree) return "none";
    return state ? TypeId(typeid(*state)).Name() : "none";
}

void RobotBehaviour::OnStart() {
    Container& container = *_container;
    _tree.AddBranch(_tree.Adopt(container.Create<SuppliesDelivering>()));
    _tree.AddBranch(_tree.Adopt(container.Create<NoEnergyIdle>()));
    _tree.AddBranch(_tree.Adopt(container.Create<WakeUp>()));
    _tree.AddBranch(_tree.Adopt(container.Create<SuppliesGathering>()));
    _tree.AddBranch(_tree.Adopt(container.Create<RestingNearCentralBuilding>()));
    // Set once all branches are in; until then OnUpdate does nothing and CurrentState answers
    // "none".
    _hasTree = true;

    RobotIndicator& indicator = _indicators->Create(_settings->IndicatorPrefab, Owner(), Vec3(0, IndicatorHeight, 0));
    _indicator = &indicator;
    indicator.Owner().SetName("RobotIndicator-" + _soul->Data.Key);
    _workType = RobotWorkTypeOf(_soul->Data);
    indicator.SetSupplyType(_workType, _supplies->GetIcon(RobotSupplyOf(_workType)));
    // The callback captures this robot, so OnDestroy has to clear it before the indicator outlives
    // the robot.
    indicator.Callback = [this] { Activated.Raise(*this); };
}

void RobotBehaviour::OnUpdate() {
    if (!_hasTree) return;
    _tree.Update();
    if (_indicator) _indicator->SetEnergy(EnergyFraction(), TimeLeft());
}

void RobotBehaviour::OnDestroy() {
    if (_indicator) _indicator->Callback = nullptr;
    if (_indicator && _indicators) _indicators->Remove(_indicator, true);
}

// Looks among inactive children too, so a hidden part of the skin still counts. The result may be
// null, and the states check for that before they touch the glow.
void RobotBehaviour::FindSkin() {
    const greenhold::settlement::Skin* skin = _skins->CurrentSkin();
    _skin = skin ? skin->Owner().GetInChildren<RobotSkin>(Inactive::Include) : nullptr;
}

bool IsRaidableWorker(const InGameSurvivor& survivor) {
    if (!survivor.Soul().Data.IsRobot) return true;
    const RobotBehaviour* robot = survivor.Owner().Get<RobotBehaviour>();
    // A survivor of a robot kind whose object has no RobotBehaviour counts as out of energy.
    return robot && robot->TimeLeft() > 0;
}

// May come at any stage of PowerDown: on the walk, in the shut-down clip or in the idle. It
// therefore undoes whatever has begun: it stops the clip and the walk, ends the attention effect
// and lights the engine again.
void NoEnergyIdle::OnExit() {
    SetPlaying(_robot.AttentionFX(), false);
    if (_playing) _animator.Stop();
    _playing = nullptr;
    if (RobotSkin* skin = _robot.Skin()) SetPlaying(skin->EngineVfx.Get(), true);
    if (_move) _move->Stop();
    _move = nullptr;
}

Task<> NoEnergyIdle::PowerDown() {
    // A robot that has not been awake, such as one never activated, skips the walk and the
    // shut-down clip and goes straight to the idle.
    if (_robot.WasActive && !_animator.IsLostEnergyPlaying()) {
        if (_robot.TurnOffPlace) {
            // Kept in a field so that OnExit can stop the walk if energy returns on the way.
            _move = _navAgent.MoveTo(_robot.TurnOffPlace->Position());
            co_await Arrival(_move);
            _move = nullptr;
        }
        _playing = _animator.PlayLostEnergy();
        co_await End(_playing);
    }
    SetPlaying(_robot.AttentionFX(), true);
    if (RobotSkin* skin = _robot.Skin()) SetPlaying(skin->EngineVfx.Get(), false);
    _playing = _animator.PlayLostEnergyIdle();
    if (_robot.WasActive) Log::Info("[Robots] {} powered down", _robot.Soul().Data.Key);
    // Cleared only now, which is what lets WakeUp run once there is energy. A robot that gets
    // energy while still walking or shutting down keeps the flag and takes up work without the
    // wake-up clip.
    _robot.WasActive = false;
    // Does no work at each turn; it only keeps the coroutine from ending, so the robot stands here
    // until the state is left.
    for (;;) co_await Delay(PoweredDownPollSeconds);
}

void WakeUp::OnExit() {
    if (_playing) _animator.Stop();
    _playing = nullptr;
}

// The flag is set after the whole clip and makes CanExecute false, so the clip plays once for each
// activation. If the state is left earlier the flag stays false, and the clip starts over the next
// time.
Task<> WakeUp::Wake() {
    _playing = _animator.PlayWakeUp();
    co_await Delay(_animator.WakeUpSeconds());
    _robot.WasActive = true;
}

// Until the behaviour is found there is no state to compare, and `_init` answers instead: false
// for the first update, true afterwards.
bool RobotHelperAnimationStatesSwitcher::InCurrentState() const {
    if (!_behaviour) return _init;
    return _currentState == _behaviour->CurrentState();
}

// `name` is written even when this returns false, so it counts only with a true result. The
// state's name is stored here, which keeps InCurrentState true until the tree moves on.
bool RobotHelperAnimationStatesSwitcher::TryGetStateToSwitch(RobotAnimationStateName& name) {
    name = RobotAnimationStateName::Death;
    if (!_behaviour) {
        _init = true;
        return false;
    }
    _currentState = _behaviour->CurrentState();
    name = _currentState == TypeId::Of<NoEnergyIdle>().Name() ? RobotAnimationStateName::Death
                                                              : RobotAnimationStateName::Happy;
    return true;
}

void RobotHelperAnimationStatesSwitcher::OnStart() {
    Show(RobotAnimationStateName::Happy);
    FindBehaviour();
}

// Runs beside the updates, which leave the Happy face alone until the behaviour is found. Without
// one among the parents the component switches itself off.
Task<> RobotHelperAnimationStatesSwitcher::FindBehaviour() {
    co_await Frames(2);
    if (RobotBehaviour* behaviour = Owner().GetInParents<RobotBehaviour>()) {
        _behaviour = behaviour;
        co_return;
    }
    Log::Warning("RobotHelperAnimationStatesSwitcher: No RobotBehaviour found, disabling component.");
    SetEnabled(false);
}

void RobotHelperAnimationStatesSwitcher::OnUpdate() {
    RobotAnimationStateName name{};
    if (!InCurrentState() && TryGetStateToSwitch(name)) Show(name);
}

// Every face but the named one is turned off, so a mood that has no face of its own leaves the eye
// blank.
void RobotHelperAnimationStatesSwitcher::Show(RobotAnimationStateName name) {
    _shown = name;
    for (const auto& [each, face] : _faces)
        if (face) face->SetActive(each == name);
}

} // namespace greenhold::settlement
