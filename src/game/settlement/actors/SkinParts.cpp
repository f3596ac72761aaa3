/*
 * Picks the visible pieces of a skin, holds objects to its bones, puts items in its hands, and
 * handles its shadow and preview clips. The components work separately, each on objects it is
 * given or finds on its owner. Those that follow a bone or the feet place their object afresh in
 * the late update, while the preview runs its sequence as a cancellable task.
 */
#include "game/settlement/actors/SkinParts.h"

#include "engine/async/Waits.h"
#include "engine/base/Random.h"
#include "game/settlement/actors/CharacterRig.h"

namespace greenhold::settlement {

REGISTER(SkinRandomizator);
REGISTER(BoneAttacher);
REGISTER(ItemsInHandsMonoIniter);
REGISTER(CommonTool);
REGISTER(HitCatchKostul);
REGISTER(ShadowActions);
REGISTER(AnimationPreview);

void SkinRandomizator::Refresh() {
    // A missing group counts as having no children, and Setup then passes over it.
    const auto any = [](const Ref<Object>& group) { return Random::Range(0, group ? group->ChildCount() : 0); };
    Setup({any(_bodies), any(_heads), any(_topClothes), any(_botClothes), any(_shoes)});
}

void SkinRandomizator::Setup(const AppearancesIndices& indices) {
    const auto show = [](const Ref<Object>& group, int shown) {
        for (int index = 0; group && index < group->ChildCount(); ++index)
            group->Child(index).SetActive(index == shown);
    };
    show(_bodies, indices.Body);
    show(_heads, indices.Head);
    show(_topClothes, indices.TopClothes);
    show(_botClothes, indices.BotClothes);
    show(_shoes, indices.Shoes);
}

void BoneAttacher::ForceUpdate() {
    if (!Bone) return;
    // Starts again from the bone each time. Without this the offset below would add up frame after
    // frame.
    Owner().SetPosition(Bone->Position());
    if (_localMode)
        Owner().Translate(Bone->Rotation() * Offset);
    else if (_localOffset)
        Owner().SetLocalPosition(Owner().LocalPosition() + Offset);
    else
        Owner().Translate(Offset);
    if (SyncRotation) Owner().SetRotation(AdditionalRotation * Bone->Rotation());
}

void BoneAttacher::OnStart() {
    // A bone that was assigned beforehand wins over the lookup by key.
    if (Rig* rig = Owner().GetInParents<Rig>(); rig && !Bone) Bone = rig->Bone(BoneKey);
}

Object& ItemsInHandsMonoIniter::SetItem(const Template& source, std::string_view bone) {
    // The old item is taken out through its own holder before that holder is replaced by the new
    // one.
    RemoveItem();
    _itemsInHand = std::make_unique<ItemsInHand>(*_animation);
    return _itemsInHand->Put(source, bone);
}

void ItemsInHandsMonoIniter::RemoveItem() {
    if (_itemsInHand) _itemsInHand->RemoveItem();
}

void ItemsInHandsMonoIniter::Validate() const {
    if (!_animation) throw Error("it needs an animation");
}

void HitCatchKostul::Hit() const {
    // A copy, because the callback may set another.
    if (const auto callback = _callback) callback();
}

void ShadowActions::ApplyAction(Object& skin) {
    const auto* data = skin.Get<Skin>();
    if (!data || !data->Shadow || _action == ShadowAction::None) return;
    _shadow = data->Shadow;
    _initialLocalPosition = _shadow->LocalPosition();
    // The world height is taken once, so the shadow stays at this level however the feet rise and
    // fall.
    _defaultY = _shadow->Position().y;
    // Leaves before the rig is asked for, so only FollowLegs needs a skin with one.
    if (_action == ShadowAction::Hide) return _shadow->SetActive(false);
    Rig& rig = skin.Require<Rig>();
    _feet = {rig.Bone("RightFoot"), rig.Bone("LeftFoot")};
}

void ShadowActions::RevertAction() {
    if (!_shadow) return;
    if (_action == ShadowAction::Hide) return _shadow->SetActive(true);
    // Stops OnLateUpdate from moving the shadow off the position restored below.
    _action = ShadowAction::None;
    _shadow->SetLocalPosition(_initialLocalPosition);
}

void ShadowActions::OnLateUpdate() {
    if (_action != ShadowAction::FollowLegs || !_shadow || !_feet[0] || !_feet[1]) return;
    // Feet at x 1 and x 3 put the shadow at x 2; z is averaged likewise, and y is not used.
    const Vec3 between = (_feet[0]->Position() + _feet[1]->Position()) / 2.f;
    _shadow->SetPosition({between.x, _defaultY, between.z});
    _shadow->SetRotation(NoRotation);
}

void AnimationPreview::Play() {
    // Ends a sequence that is still running, or two would drive the same player. The flag is set
    // before the new one starts, because the sequence clears it at its end.
    _previewing.CancelWork();
    _isPlaying = true;
    if (!_actionSequence.empty())
        PlaySequence().Within(&_previewing);
    else if (_clip)
        Player().Play(_clip);
}

void AnimationPreview::StopAll() {
    // Cancelled before the player stops, so the sequence cannot go on to its next clip. The next
    // update then returns to the idle clip, if there is one.
    _previewing.CancelWork();
    _isPlaying = false;
    Player().Stop();
}

void AnimationPreview::OnUpdate() {
    if (!_isPlaying && _idleClip) Player().Play(_idleClip);
}

Task<> AnimationPreview::PlaySequence() {
    for (const ActionSequenceEntry& entry : _actionSequence) {
        const Ref<ClipState> state = Player().Play(entry.Action);
        // Loops are counted in normalized time, where each pass adds 1, so the count must begin at
        // 0. With Repeats at 2 the wait ends at 2.0, or sooner if the clip stops playing.
        state->SetNormalizedTime(0);
        const auto loops = static_cast<float>(entry.Repeats);
        co_await While([state, loops] { return state->IsPlaying() && state->NormalizedTime() < loops; });
    }
    _isPlaying = false;
}

} // namespace greenhold::settlement
