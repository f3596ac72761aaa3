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
REGISTER(Attachments);
REGISTER(CharacterCommonInstaller);
REGISTER(CharactersCommonDataInstaller);

Object& Attachments::Attach(const Template& source, const std::string& bone) {
    Object& item = Instantiate(source, &BoneOrSelf(bone));
    _attachments.push_back({item, bone});
    return item;
}

Object* Attachments::Attach(Tool tool, const Tools& tools) {
    return tool == Tool::None ? nullptr : &Attach(*tools[tool].Prefab, tools[tool].Bone);
}

void Attachments::Remove(Ref<Object> attachment) {
    std::erase_if(_attachments, [&](const Attachment& each) { return each.Item == attachment; });
    if (attachment) Destroy(*attachment);
}

void Attachments::RemoveFrom(std::string_view bone) {
    for (const Attachment& each : std::vector(_attachments))
        if (each.Bone == bone) Remove(each.Item);
}

bool Attachments::HasAny(std::string_view bone) const {
    return std::ranges::count(_attachments, bone, &Attachment::Bone) > 0;
}

void Attachments::SetRig(Rig& rig) {
    _rig = rig;
    for (const auto& [item, bone] : _attachments)
        if (item) item->SetParent(&BoneOrSelf(bone), Keep::LocalPose);
}

Object& Attachments::BoneOrSelf(const std::string& bone) {
    Object* found = _rig ? _rig->Bone(bone) : nullptr;
    return found ? *found : Owner();
}

void HeldTool::Bind(Attachments& attachments, const Tools& tools) {
    _attachments = &attachments;
    _tools = &tools;
}

Object* HeldTool::Set(Tool tool) {
    _attachments->Remove(_item);
    _item = _attachments->Attach(tool, *_tools);
    return _item.Get();
}

CharacterSkinController::CharacterSkinController(ClipPlayer& player, Attachments& attachments)
    : _player(player), _attachments(attachments) {
    player.On("Hit").Subscribe(this, [this] {
        if (_currentSkin) _currentSkin->Owner().Require<HitCatchKostul>().Hit();
    });
}

void CharacterSkinController::AddBoneAttacher(BoneAttacher& attacher) {
    attacher.Bone = _currentSkin->Owner().Require<Rig>().Bone(attacher.BoneKey);
    if (std::ranges::count(_boneAttachers, Ref<BoneAttacher>(attacher)) == 0) _boneAttachers.emplace_back(attacher);
}

void CharacterSkinController::SetSkin(Skin& skin) {
    Rig& rig = skin.Owner().Require<Rig>();
    _player.SetRig(&rig);
    _attachments.SetRig(rig);
    std::erase_if(_boneAttachers, [](const auto& attacher) { return !attacher; });
    for (const auto& attacher : _boneAttachers) attacher->Bone = rig.Bone(attacher->BoneKey);
    skin.Owner().GetOrAdd<HitCatchKostul>();
    _currentSkin = skin;
    SkinChanged.Raise();
}

} // namespace greenhold::settlement
