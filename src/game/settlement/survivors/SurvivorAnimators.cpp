/*
 * Chooses and starts the clips that a survivor's body shows while it walks, idles, gathers, builds
 * or suffers. The skinned layers also hold a tool and listen for a change of skin, whose overrides
 * are written over their own clip fields. The walking layer runs itself from its update and gives
 * way while a requested clip plays. The other layers start a clip only when they are called, and
 * return it so that the caller can wait for it or react to its blows.
 */
#include "game/settlement/survivors/SurvivorAnimators.h"

#include "engine/base/Random.h"
#include "game/settlement/actors/NavAgent.h"
#include "game/settlement/survivors/FightPose.h"
#include "game/settlement/survivors/InGameSurvivor.h"

namespace greenhold::settlement {

REGISTER(SkinOverrideAnimation);
REGISTER(SurvivorWalkingAnimator);
REGISTER(GatheringAnimator);
REGISTER(BuilderAnimator);
REGISTER(InterruptsAnimator);

// Keeps the order of the list, which matters to callers that take only the first match.
std::vector<SkinOverrideAnimation::OverrideData> SkinOverrideAnimation::Of(OverrideType type) const {
    std::vector<OverrideData> found;
    std::ranges::copy_if(Overrides, std::back_inserter(found), [type](const auto& each) { return each.Type == type; });
    return found;
}

void SkinnedAnimator::Inject(CharacterSkinController& skinController, Attachments& attachments, const Tools& tools) {
    _tool.Bind(attachments, tools);
    // Overrides replace the fields themselves, so they add up over several skins: a walk that the
    // new skin does not name stays as the last skin left it.
    skinController.SkinChanged.Subscribe(this, [this, &skinController] {
        if (const auto* overrides = skinController.CurrentSkin()->Owner().Get<SkinOverrideAnimation>())
            ApplyOverrides(*overrides);
    });
}

void SurvivorWalkingAnimator::Inject(INavAgent& navAgent, InGameSurvivor& survivor) {
    _navAgent = &navAgent;
    _survivor = &survivor;
}

void SurvivorWalkingAnimator::Validate() const {
    // PlayIdleBreating takes the front of _idle, and both lists are picked from at random, so
    // neither may be empty.
    if (_idle.empty() || _shaking.empty() || !_walking) throw Error("it needs an idle, a shaking and a walk");
}

Playing SurvivorWalkingAnimator::PlayShaking() {
    return PlayOnce(Random::Pick(_shaking));
}

Task<> SurvivorWalkingAnimator::PlayIdleSpecial(Scope*, bool withTool) {
    if (_idleSpecial.empty()) co_return;
    // A copy, because a change of skin during the waits below reassigns _idleSpecial and would
    // leave a reference dangling.
    const GatheringAnimation special = Random::Pick(_idleSpecial);
    if (withTool) _tool.Set(special.Tool);
    for (const ClipTransition& clip : {special.EntryClip, special.Clip, special.ExitClip}) co_await End(PlayOnce(clip));
    RemoveTool();
}

void SurvivorWalkingAnimator::OnUpdate() {
    if (IsPlaying()) return;
    // The flag, not the pointer, marks the search as done, so a body without a fight pose is not
    // searched again every frame.
    if (!std::exchange(_isFighterLookedUp, true)) _fighter = Owner().Get<IFightPose>();
    if (_navAgent->IsMoving()) {
        // Poison comes first: a worker both poisoned and accelerated shows the poisoned walk.
        PlaySimple(_survivor->IsRadiationPoison          ? _radiationPoisonedWalking
                   : _survivor->HasAccelerationEffects() ? _acceleratedWalking
                                                         : _walking);
        // With the idle forgotten, a new one can be picked as soon as the worker stands still,
        // whatever the old one's time was.
        _currentIdle = nullptr;
    } else if (_fighter && _fighter->IsInFightPose()) {
        // Its own clips hold a fighter that squares up to strike.
        _currentIdle = nullptr;
    } else if (const bool isMidLoop = _currentIdle && _currentIdle->IsPlaying() && _currentIdle->NormalizedTime() < 1;
               !isMidLoop && CanPlayNow()) {
        // An idle at 0.6 of its length is left alone; one that has reached 1, or was stopped,
        // makes way for a new pick.
        _currentIdle = PlaySimple(Random::Pick(_idle));
        // The same clip may be picked twice running. Left at 1 or beyond, its time would count as
        // finished and bring a new pick at every update.
        if (_currentIdle) _currentIdle->SetNormalizedTime(0);
    }
}

void SurvivorWalkingAnimator::ApplyOverrides(const SkinOverrideAnimation& overrides) {
    if (const auto walks = overrides.Of(OverrideType::Walking); !walks.empty()) _walking = walks.front().Clip;
    if (const auto walks = overrides.Of(OverrideType::AcceleratedWalking); !walks.empty())
        _acceleratedWalking = walks.front().Clip;
    for (const auto& idle : overrides.Of(OverrideType::Idle)) {
        // Entries apply in order: a joining A and then a replacing B leave only B, while a
        // replacing A and then a joining B leave both. As FullOverwrite starts as true, idles that
        // are meant to vary must switch it off.
        if (idle.FullOverwrite) _idle.clear();
        _idle.push_back(idle.Clip);
    }
    const auto specials = overrides.Of(OverrideType::IdleSpecial);
    // Unlike the walks and idles, the specials are replaced even by an empty list, so an override
    // component without any takes them away.
    _idleSpecial.assign(specials.begin(), specials.end());
}

Playing GatheringAnimator::PlayWorkingAnimation(const ClipTransition& clip, WorkType work, bool isOnce) {
    ModValue& time = _soul->WorkTime(work);
    // With a base of 1, a work time cut to 0.5 gives a pace of 2, so the clip runs twice as fast.
    const auto pace = [&time] { return time.BaseValue() / time.ResultValue(); };
    const Playing playing = isOnce ? PlayOnce(clip, pace()) : PlayLooping(clip, pace());
    // Keeps a clip in step when a bonus changes the work time while it plays. SetSpeed gets the
    // clip's own speed times the pace, so 1.5 at a pace of 2 becomes 3.
    time.Recalculated.Subscribe(
        playing.get(), [animation = playing.get(), pace, speed = clip.Speed] { animation->SetSpeed(speed * pace()); });
    return playing;
}

void GatheringAnimator::ApplyOverrides(const SkinOverrideAnimation& overrides) {
    const auto apply = [&](OverrideType type, GatheringAnimation& animation) {
        const auto found = overrides.Of(type);
        if (found.empty()) return;
        // Worked out before the assignment below overwrites the old clip. An override without a
        // clip thus changes only the tool and the clips around it.
        const ClipTransition clip = found.front().Clip ? found.front().Clip : animation.Clip;
        animation = found.front();
        animation.Clip = clip;
    };
    apply(OverrideType::Mining, _clips[SupplyType::Rocks]);
    apply(OverrideType::Mining, _clips[SupplyType::Iron]);
    // This also changes the gathering of wood, for which Gathering returns the same animation.
    apply(OverrideType::Chop, _chopGathering);
    apply(OverrideType::ChopFallen, _chopFallenGathering);
}

Playing BuilderAnimator::PlayCrafting() {
    const GatheringAnimation& crafting = Random::Pick(_crafting);
    _tool.Set(crafting.Tool);
    return PlayLooping(crafting.Clip);
}

Playing BuilderAnimator::PlayCraftingOnTheGround() {
    // The tool is fixed here, whereas PlayCrafting takes it from the picked animation.
    _tool.Set(Tool::HammerSmall);
    return PlayLooping(_craftingOnTheGround);
}

Playing BuilderAnimator::PlayWaiting() {
    return PlayOnce(Random::Pick(_waiting));
}

void BuilderAnimator::Validate() const {
    if (_crafting.empty() || _waiting.empty() || !_craftingOnTheGround) throw Error("it needs its three kinds of clip");
}

void BuilderAnimator::ApplyOverrides(const SkinOverrideAnimation& overrides) {
    // The skin's clips replace the whole list, but only if there are some, so Random::Pick is not
    // left with an empty one.
    if (const auto own = overrides.Of(OverrideType::Crafting); !own.empty()) _crafting.assign(own.begin(), own.end());
}

Playing InterruptsAnimator::PlayAgony() {
    // Picked at the first agony and then kept, because Agony::Suffer calls this again whenever the
    // animator falls silent.
    if (!_ownAgony) _ownAgony = Random::Pick(_agony);
    return PlayLooping(_ownAgony);
}

} // namespace greenhold::settlement
