/*
 * Runs what survivors do when scared or at rest. A resting state walks to its building, starts the
 * chatter and then loops over idle clips until it is left; at a specialization building, a skin
 * may bring its own action that replaces this loop. The loops have no end of their own and stop
 * when their scope is cancelled, so whatever outlives that work is undone in the exit methods.
 */
#include "game/settlement/survivors/RestingStates.h"

#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "game/campaign/indicators/InWorldIndicatorsFactory.h"
#include "game/settlement/actors/CommentaryReaction.h"
#include "game/settlement/construction/CentralBuilding.h"
#include "game/settlement/survivors/Masks.h"
#include "game/settlement/survivors/RestPoints.h"

namespace greenhold::settlement {
namespace {

constexpr float HelpInterval = 2.1f;
constexpr float TurnSpeed = 360;

Quat FacingCamera(const Object& object) {
    // The height is dropped, so that a camera above does not tilt the figure: an offset of (3, 5,
    // 4) becomes (3, 0, 4).
    return LookRotation((Camera::Main()->Owner().Position() - object.Position()) * Vec3(1, 0, 1));
}

// Ends when its scope is cancelled or the object is gone. The step grows with the frame time, so
// the turn is equally fast at any frame rate.
Task<> KeepFacingCamera(Scope*, Ref<Object> object) {
    for (; object; co_await NextFrame())
        object->SetRotation(RotateTowards(object->Rotation(), FacingCamera(*object), TurnSpeed * Time::Delta()));
}

// Both ends included.
PolledWait Pause(int shortest, int longest) {
    return Delay(static_cast<float>(Random::Range(shortest, longest + 1)));
}

// Takes turns at a pastime and at mending the radio.
class RirudedRestAction : public RestActionOverride {
    Task<> Execute(Scope* rest, Ref<SurvivorWalkingAnimator> animator) override {
        // A scope of its own within the rest, so that the turning can be stopped without ending
        // the rest.
        Scope facing(rest);
        KeepFacingCamera(&facing, Owner());
        co_await End(animator->PlayIdleBreating());
        for (;;) {
            co_await Pause(6, 11);
            co_await animator->PlayIdleSpecial(rest);
            co_await Pause(6, 11);
            // Must stop before the tween, or both would set the same object's rotation in each
            // frame. It starts again once the repair clip has ended.
            facing.CancelWork();
            co_await Tween::Rotate(rest, Owner(), _repairRotation, 0.5f);
            co_await End(animator->PlayOnce(_repairAnimation));
            KeepFacingCamera(&facing, Owner());
        }
    }

    Quat _repairRotation = NoRotation;
    ClipTransition _repairAnimation;

    DESCRIBE(RirudedRestAction, (RestActionOverride), _repairRotation, _repairAnimation);
};

// Stands under a marker and waves for attention, and answers a tap.
class BlackWidowRestAction : public RestActionOverride {
public:
    void Inject(InWorldIndicatorsFactory& factory) { _factory = &factory; }

private:
    Task<> Execute(Scope* rest, Ref<SurvivorWalkingAnimator> animator) override {
        KeepFacingCamera(rest, Owner());
        _indicator = _factory->CreateSpecialCharacterAttention(Owner(), _attentionIndicatorOffset);
        // Sought on the animator's object, not on the skin that holds this action, and may be
        // absent.
        _commentary = animator->Owner().Get<CommentaryReaction>();
        if (_commentary) {
            _commentary->SetKeys(_commentaryKeys);
            _commentary->SetEnabled(true);
        }
        for (co_await NextFrame();; co_await Frames(30)) co_await animator->PlayIdleSpecial(rest, false);
    }
    // Cancelling the rest ends the waving, but the marker and the enabled reaction would stay, so
    // they are taken back here.
    void Exit() override {
        _factory->Remove(std::exchange(_indicator, nullptr));
        if (_commentary) _commentary->SetEnabled(false);
    }

    Vec3 _attentionIndicatorOffset{0};
    std::vector<TextKey> _commentaryKeys;
    Ref<CommentaryReaction> _commentary;
    InWorldIndicatorsFactory* _factory = nullptr;
    Ref<InWorldIndicator> _indicator;

    DESCRIBE(BlackWidowRestAction, (RestActionOverride), _attentionIndicatorOffset, _commentaryKeys);
};

} // namespace

REGISTER(RirudedRestAction);
REGISTER(BlackWidowRestAction);

Task<> Scaring::Cower() {
    _animator.PlayScared();
    // The flag is looked at every 0.66 seconds, so with a rest of 2.1 the next call comes at the
    // fourth look, after about 2.64 seconds.
    for (;; co_await Delay(0.66f)) {
        if (_isHelpResting) continue;
        _vfxFactory.Create(VFXType::Help, _survivor.Position(), NoRotation, true);
        _isHelpResting = true;
        After(&_helpRest, HelpInterval, [this] { _isHelpResting = false; });
    }
}

RestingState::RestingState(INavAgent& navAgent, InGameSurvivor& survivor, SurvivorWalkingAnimator& animator)
    : WalkingState(navAgent),
      _survivor(survivor),
      _animator(animator),
      _bubbles(survivor.Owner().Require<MessageBubblesActivator>()) {}

// Leaving can cut a turn off halfway, so the skin is set back in line with the survivor; otherwise
// it would walk on askew. The derived states end their own exits with this one.
void RestingState::OnExit() {
    WalkingState::OnExit();
    _animator.Stop();
    _animator.RemoveTool();
    _bubbles.TryHide();
    SkinObject().SetLocalRotation(NoRotation);
}

Task<> RestingNearCentralBuilding::Rest() {
    co_await WalkTo(_centralBuilding.Owner());
    // Set only after the walk, so leaving on the way never counts as an arrival.
    _hasArrived = true;
    co_await End(_animator.PlayIdleBreating());
    _bubbles.TryShow();
    for (;;) {
        co_await Pause(20, 39);
        // Not awaited, so the skin turns while the shaking clip plays. Only the skin turns, and
        // the local rotation of none afterwards brings it back to the survivor's own heading.
        Tween::Rotate(this, SkinObject(), FacingCamera(SkinObject()), 0.4f);
        co_await End(_animator.PlayShaking());
        Tween::LocalRotate(this, SkinObject(), NoRotation, 0.4f);
    }
}

bool RestingNearSpecializationBuilding::CanExecute() {
    return _distributor.HasAvailableSpecializationBuilding(_survivor.Soul().Data) && _survivor.IsInGoodHealth();
}

void RestingNearSpecializationBuilding::OnExit() {
    // Null when the state is left during the walk, or when the skin has no action. Emptied here,
    // so that an action is exited once per rest.
    if (const auto action = std::exchange(_overrideAction, nullptr)) action->Exit();
    RestingState::OnExit();
}

Task<> RestingNearSpecializationBuilding::Rest() {
    co_await WalkTo(_distributor.GetBuildingPosition(_survivor.Soul().Data));
    _bubbles.TryShow();
    // Looked up on arrival, so that it comes from the skin worn then, as a survivor's own skin may
    // load after its body is made.
    _overrideAction = SkinObject().Get<RestActionOverride>();
    // An action goes on until the state's work is cancelled, so the usual rest below is for skins
    // without one.
    if (_overrideAction) co_await _overrideAction->Execute(this, _animator);

    KeepFacingCamera(this, _survivor.Owner());
    co_await End(_animator.PlayIdleBreating());
    for (;;) {
        co_await Pause(6, 11);
        co_await _animator.PlayIdleSpecial(this);
    }
}

} // namespace greenhold::settlement
