/*
 * Dresses and arms a character and keeps its gear on the right bones when its skin changes.
 * SetSkin is the hub: it gives the clip player the new rig, moves the objects parented to bones,
 * hands the rig to Attachments and raises SkinChanged, on which ItemsInHand looks for its holder
 * again. Attachments and ItemsInHand copy bone poses late in the frame, while
 * CharacterSkinController::Attach makes an object the bone's child. An "Item" child of the hand
 * can serve both as the point to follow.
 */
#include "game/settlement/actors/CharacterRig.h"

#include <algorithm>

#include "engine/di/Context.h"
#include "game/settlement/actors/AnimatorBrain.h"
#include "game/settlement/actors/NavAgent.h"
#include "game/settlement/actors/SkinParts.h"

namespace greenhold::settlement {
namespace {

// Binds the parts of the character that it sits on into that character's own context.
class CharacterCommonInstaller : public Installer {
    void Install(Container& container) override {
        container.BindInstance(Owner().Require<ClipPlayer>());
        container.Bind<AnimatorBrain>();
        for (AnimatorState* layer : Owner().GetAllInChildren<AnimatorState>()) container.BindInstance(*layer);
        container.Bind<CharacterSkinController>();
        container.BindInstance(Owner().Require<Attachments>());
        container.BindInstance(Owner().Require<IInteractor>());
        container.BindInstance(Owner().Require<INavAgent>());
    }

    DESCRIBE(CharacterCommonInstaller, (Installer));
};

// What all actors of a scene share.
class CharactersCommonDataInstaller : public Installer {
    void Install(Container& container) override {
        container.BindInstance(*_tools);
        container.Bind<InteractPointsDispatcher>();
    }

    Tools* _tools = nullptr;

    DESCRIBE(CharactersCommonDataInstaller, (Installer), _tools);
};

} // namespace

REGISTER(Tools);
REGISTER(ToolAnimation);
REGISTER(Skin);
REGISTER(Attachment);
REGISTER(Attachments);
REGISTER(Character);
REGISTER(CharacterCommonInstaller);
REGISTER(CharactersCommonDataInstaller);

Object& Attachments::Attach(const Template& source, const std::string& bone, const std::string& subBoneKey) {
    return Attach(source, bone, subBoneKey, source.Prototype().LocalPosition());
}

Object& Attachments::Attach(const Template& source, const std::string& bone, const std::string& subBoneKey,
                            Vec3 offset) {
    // Made under the bone's holder, because Follow moves the item's parent and not the item itself
    // to the bone.
    Object& item = Instantiate(source, &Holder(bone));
    InitAnimationSubBone(bone, subBoneKey);
    Attachment& attachment = item.GetOrAdd<Attachment>();
    attachment.Bone = bone;
    attachment.SubBoneKey = subBoneKey;
    attachment.Offset = offset;
    _attachments.emplace_back(attachment);
    Follow(attachment);
    return item;
}

Object* Attachments::Attach(Tool tool, const Tools& tools) {
    // None returns before the lookup, which throws for a tool that is not listed.
    return tool == Tool::None ? nullptr : &Attach(*tools[tool].Prefab, tools[tool].Bone, std::string(ItemKey));
}

void Attachments::Remove(Ref<Object> attachment) {
    // Entries whose object is already gone are dropped as well. A null attachment matches no live
    // owner.
    std::erase_if(_attachments,
                  [&](const Ref<Attachment>& each) { return !each || &each->Owner() == attachment.Get(); });
    if (attachment) Destroy(*attachment);
}

void Attachments::RemoveFrom(std::string_view bone) {
    // Remove erases from _attachments, so the loop walks a copy.
    for (const Ref<Attachment>& each : std::vector(_attachments))
        if (each && each->Bone == bone) Remove(each->Owner());
}

bool Attachments::HasAny(std::string_view bone) const {
    return std::ranges::any_of(_attachments, [&](const Ref<Attachment>& each) { return each && each->Bone == bone; });
}

void Attachments::SetRig(Rig& rig) {
    _rig = rig;
    for (const Ref<Attachment>& each : _attachments)
        if (each) InitAnimationSubBone(each->Bone, each->SubBoneKey);
}

void Attachments::OnLateUpdate() {
    std::erase(_attachments, nullptr);
    for (const Ref<Attachment>& each : std::vector(_attachments))
        if (each) Follow(*each);
}

void Attachments::Follow(Attachment& attachment) {
    Object& item = attachment.Owner();
    Object* bone = _rig ? _rig->Bone(attachment.Bone) : nullptr;
    // The holder takes the bone's pose and the item keeps its offset beneath it. If the rig lacks
    // the bone, the holder stays where it was.
    if (Object* holder = item.Parent(); bone && holder) {
        holder->SetPosition(bone->Position());
        holder->SetRotation(bone->Rotation());
    }
    Object* followed = bone && !attachment.SubBoneKey.empty() ? ActiveSubBone(*bone, attachment.SubBoneKey) : nullptr;
    if (!followed) return item.SetLocalPosition(attachment.Offset);
    // Here the offset is added along the world's axes: (0, 1, 0) is one unit up however the
    // sub-bone is turned. The local offset used without a sub-bone turns with the holder.
    item.SetPosition(followed->Position() + attachment.Offset);
    item.SetRotation(followed->Rotation());
}

Object& Attachments::Holder(const std::string& bone) {
    const std::string name = "b_" + bone;
    // Items on one bone share its holder: two things on "RightHand" both hang under "b_RightHand".
    const auto found = std::ranges::find(Owner().Children(), name, &Object::Name);
    return found != Owner().Children().end() ? **found : Object::Create(name, &Owner());
}

void Attachments::InitAnimationSubBone(const std::string& bone, const std::string& key) {
    Object* skinBone = key.empty() || !_rig ? nullptr : _rig->Bone(bone);
    if (!skinBone || std::ranges::count(skinBone->Children(), key, &Object::Name) > 0) return;
    // Made switched off, so that Follow ignores it until a clip switches it on.
    Object::Create(key, skinBone).SetActive(false);
    if (Animation* animation = Owner().Get<Animation>()) animation->Refind();
}

Object* Attachments::ActiveSubBone(Object& bone, std::string_view key) {
    // An active child named by the key wins. With the key "Blade", a switched-off "Blade" and an
    // active "Item" give "Item", in whichever order they stand; if "Item" is off too, the result
    // is null and the bone itself is followed.
    Object* item = nullptr;
    for (Object* child : bone.Children()) {
        if (child->Name() == key && child->IsActive()) return child;
        if (child->Name() == key && item) break;
        if (child->Name() == ItemKey) item = child;
    }
    return item && item->IsActive() ? item : nullptr;
}

void HeldTool::Bind(Attachments& attachments, const Tools& tools) {
    _attachments = &attachments;
    _tools = &tools;
}

Object* HeldTool::Set(Tool tool) {
    // The old tool goes first, even for None, for which Attach then gives null and so empties
    // _item. Remove relies on this. A first call has no item yet, which is passed over.
    _attachments->Remove(_item);
    _item = _attachments->Attach(tool, *_tools);
    return _item.Get();
}

CharacterSkinController::CharacterSkinController(ClipPlayer& player, Attachments& attachments)
    : _player(player), _attachments(attachments) {
    // The skin is looked up at each hit, so this one subscription serves every later skin.
    player.On("Hit").Subscribe(this, [this] {
        if (_currentSkin) _currentSkin->Owner().Require<HitCatchKostul>().Hit();
    });
}

void CharacterSkinController::AddBoneAttacher(BoneAttacher& attacher) {
    // Call it only once a skin is set, since the rig is taken from the current one. On a rig
    // without "Hips" the attacher is only listed, and gets its bone from the next skin that has
    // them.
    Rig& rig = _currentSkin->Owner().Require<Rig>();
    if (IsHumanoid(rig)) attacher.Bone = rig.Bone(attacher.BoneKey);
    if (std::ranges::count(_boneAttachers, Ref<BoneAttacher>(attacher)) == 0) _boneAttachers.emplace_back(attacher);
}

void CharacterSkinController::Attach(Object& object, const std::string& bone) {
    // Filed under the bone's name, not the bone, so that MoveAttaches can find the matching bone
    // in another rig.
    std::vector<Ref<Object>>& attached = _attaches[bone];
    if (std::ranges::count(attached, Ref<Object>(object)) > 0) return;
    attached.emplace_back(object);
    if (_currentSkin) AttachToTransform(object, bone, _currentSkin->Owner().Require<Rig>());
}

void CharacterSkinController::RemoveAttach(Object& object) {
    for (auto& [bone, attached] : _attaches) std::erase(attached, Ref<Object>(object));
}

void CharacterSkinController::SetSkin(Skin& skin) {
    Rig& rig = skin.Owner().Require<Rig>();
    _player.SetRig(&rig);
    // These objects are children of the old skin's bones, so they must move before the caller
    // destroys that skin.
    if (_currentSkin && IsHumanoid(rig)) MoveAttaches(rig);
    // Without "Hips" the component is switched off but keeps its list, so a later skin with the
    // people's bones carries the same things again.
    _attachments.SetEnabled(IsHumanoid(rig));
    if (IsHumanoid(rig)) _attachments.SetRig(rig);
    // Added before the skin becomes current, since the hit subscription requires it there.
    skin.Owner().GetOrAdd<HitCatchKostul>();
    _currentSkin = skin;
    // A clip that walks the figure off takes the whole character along, not the skin alone.
    auto& redirect = skin.Owner().GetOrAdd<RootMotionRedirect>();
    redirect.Source = static_cast<Animation&>(_player);
    redirect.Target = _player.Owner();
    // Raised last, when the player and CurrentSkin already answer for the new skin, because
    // ItemsInHand reads its animation's rig in this event.
    SkinChanged.Raise();
}

void CharacterSkinController::MoveAttaches(Rig& rig) {
    // Attachers and objects that are gone are dropped first, as the loops use each entry
    // unchecked.
    std::erase_if(_boneAttachers, [](const auto& attacher) { return !attacher; });
    for (const auto& attacher : _boneAttachers) attacher->Bone = rig.Bone(attacher->BoneKey);
    for (auto& [bone, attached] : _attaches) {
        std::erase(attached, nullptr);
        for (const Ref<Object>& object : attached) AttachToTransform(*object, bone, rig);
    }
}

void CharacterSkinController::AttachToTransform(Object& object, const std::string& bone, Rig& rig) {
    // The object keeps its place in the world and only changes what carries it. A bone that the
    // rig lacks leaves the parent as it was.
    if (Object* target = rig.Bone(bone)) object.SetParent(target, Keep::WorldPose);
}

ItemsInHand::ItemsInHand(Animation& animation, CharacterSkinController* skinController)
    : _animation(animation), _skinController(skinController) {}

Object& ItemsInHand::Put(const Template& source, std::string_view bone) {
    if (!_isInit) Initialize();
    if (bone != "RightHand") throw Error("Only the right hand can hold an item, not the {}", bone);
    RemoveItem();
    _item = Instantiate(source, &_animation.Owner());
    // Places the item within this call, since its parent is the animation's object and not the
    // hand.
    LateTick();
    return *_item;
}

void ItemsInHand::RemoveItem() {
    if (const Ref<Object> item = std::exchange(_item, nullptr)) Destroy(*item);
}

void ItemsInHand::LateTick() {
    if (!_isInit || !_item || !_holder) return;
    _item->SetPosition(_holder->Position());
    _item->SetRotation(_holder->Rotation());
}

void ItemsInHand::Initialize() {
    _isInit = true;
    // Without a controller the bones are looked up this once. With one, they are looked up at each
    // change of skin, and now only if a skin is already there.
    if (!_skinController) return InitBones();
    _skinController->SkinChanged.Subscribe(this, &ItemsInHand::InitBones);
    if (_skinController->CurrentSkin()) InitBones();
}

void ItemsInHand::InitBones() {
    Rig* rig = _animation.GetRig();
    Object* hand = rig ? rig->Bone("RightHand") : nullptr;
    // The former skin's holder is given up, and LateTick then leaves the item alone.
    if (!hand) return void(_holder = nullptr);
    const auto found = std::ranges::find(hand->Children(), Attachments::ItemKey, &Object::Name);
    _holder = found != hand->Children().end() ? *found : &Object::Create(std::string(Attachments::ItemKey), hand);
}

} // namespace greenhold::settlement
