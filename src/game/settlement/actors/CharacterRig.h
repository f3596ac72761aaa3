#pragma once

#include <string>
#include <vector>

#include "engine/animation/ClipPlayer.h"
#include "engine/animation/Rig.h"
#include "engine/base/OrderedMap.h"
#include "engine/di/Lifecycle.h"
#include "engine/scene/Template.h"
#include "game/presentation/effects/VFXFactory.h"

namespace greenhold::settlement {

class BoneAttacher;

enum class Tool {
    None,
    Axe,
    Pickaxe,
    Hummer,
    Jerrycan,
    Pistol,
    Revolver,
    Shotgun,
    M4,
    MachineGun,
    GatlingGun,
    M79,
    Saw,
    HammerSmall,
    GoldPickaxe,
    Sniper,
    ChainSaw,
    Stone,
    LaserMachineGun,
    LaserRiffle,
    AizekGun
};
DESCRIBE_ENUM(Tool, None, Axe, Pickaxe, Hummer, Jerrycan, Pistol, Revolver, Shotgun, M4, MachineGun, GatlingGun, M79,
              Saw, HammerSmall, GoldPickaxe, Sniper, ChainSaw, Stone, LaserMachineGun, LaserRiffle, AizekGun);

struct ToolData {
    Template* Prefab = nullptr;
    std::string Bone = "RightHand";

    DESCRIBE(ToolData, (), Prefab, Bone);
};

struct Tools : Asset {
    // Throws for a tool that is not listed.
    const ToolData& operator[](Tool tool) const { return List.At(tool); }

    OrderedMap<Tool, ToolData> List;

    DESCRIBE(Tools, (Asset), List);
};

// A tool with a motion of its own, such as a chain saw.
class ToolAnimation : public Component {
public:
    void Play() { _player->Play(_clip); }
    void Stop() { _player->Stop(); }

private:
    Ref<ClipPlayer> _player;
    ClipTransition _clip;

    DESCRIBE(ToolAnimation, (Component), _player, _clip);
};

// A character's visible body, beside its `Rig`.
struct Skin : Component {
    void CheckContent() const override { Owner().Require<Rig>(); }

    float Height = 1.7f;
    float Width = 1;
    // Only for a skin whose renderer does not cast its own.
    Ref<Object> Shadow;
    SpawnEffectInfo HitEffect;
    SpawnEffectInfo DeathEffect;

    DESCRIBE(Skin, (Component), Height, Width, Shadow, HitEffect, DeathEffect);
};

// Put on each object that `Attachments` keeps on a bone.
class Attachment : public Component {
public:
    std::string Bone;
    // A child of the skin's bone that the skin's clips may switch on and move: while it is on, the object follows it
    // instead of the bone. Where it is off, an active "Item" beside it (the hand's holder) is followed.
    std::string SubBoneKey;
    Vec3 Offset{0};
    // Read by those who scale the object themselves.
    bool CopyScale = false;

    DESCRIBE(Attachment, (Component), Bone, SubBoneKey, Offset, CopyScale);
};

// What a character wears or holds on its bones. Each object hangs under a holder of its own bone, "b_" and the bone's
// name, which follows that bone of the current skin after the frame's animation, so a new skin carries it at once.
class Attachments : public Component {
public:
    // The template's own position is its offset.
    Object& Attach(const Template& source, const std::string& bone, const std::string& subBoneKey = {});
    Object& Attach(const Template& source, const std::string& bone, const std::string& subBoneKey, Vec3 offset);
    // Null for `None`. A tool goes to its bone's "Item".
    Object* Attach(Tool tool, const Tools& tools);
    // Each destroys what it removes. A null attachment is passed over.
    void Remove(Ref<Object> attachment);
    void RemoveFrom(std::string_view bone);
    bool HasAny(std::string_view bone) const;
    // The skin is changed; its bones are made to have the sub-bones that are followed.
    void SetRig(Rig& rig);

    static constexpr std::string_view ItemKey = "Item";

private:
    void OnLateUpdate() override;
    void Follow(Attachment& attachment);
    Object& Holder(const std::string& bone);
    void InitAnimationSubBone(const std::string& bone, const std::string& key);
    // A clip moves the sub-bone only while it shows it.
    static Object* ActiveSubBone(Object& bone, std::string_view key);

    Ref<Rig> _rig;
    std::vector<Ref<Attachment>> _attachments;

    DESCRIBE(Attachments, (Component));
};

// Keeps the one tool that a state or a layer has put into a hand.
class HeldTool {
public:
    void Bind(Attachments& attachments, const Tools& tools);
    // Replaces the one before. Null for `None`.
    Object* Set(Tool tool);
    void Remove() { Set(Tool::None); }

private:
    Attachments* _attachments = nullptr;
    const Tools* _tools = nullptr;
    Ref<Object> _item;
};

// Makes a skin the one that is animated and that carries the attachments, and moves what was put on the old skin's
// bones onto the new one's. A skin without the people's bones keeps none of it. Owned by the character's context.
class CharacterSkinController : public Service {
public:
    CharacterSkinController(ClipPlayer& player, Attachments& attachments);

    // The skin before is the caller's to destroy.
    void SetSkin(Skin& skin);
    Skin* CurrentSkin() const { return _currentSkin.Get(); }
    // It follows every later skin too.
    void AddBoneAttacher(BoneAttacher& attacher);
    // Hangs the object on that bone of this skin and of every later one, where it stays as placed. Once is enough.
    void Attach(Object& object, const std::string& bone);
    // The object stays where it is.
    void RemoveAttach(Object& object);

    Event<> SkinChanged;

private:
    static bool IsHumanoid(Rig& rig) { return rig.HasBone("Hips"); }
    void MoveAttaches(Rig& rig);
    static void AttachToTransform(Object& object, const std::string& bone, Rig& rig);

    ClipPlayer& _player;
    Attachments& _attachments;
    Ref<Skin> _currentSkin;
    std::vector<Ref<BoneAttacher>> _boneAttachers;
    OrderedMap<std::string, std::vector<Ref<Object>>> _attaches;
};

// The one item in a character's right hand. The item is not the hand's child: after every frame's animation it is put
// where the hand's "Item" holder is, which is found or made on each skin. Owned by the character's context, or by an
// `ItemsInHandsMonoIniter`; the animation and the skin controller outlive it.
class ItemsInHand : public Service, public ILateTickable {
public:
    explicit ItemsInHand(Animation& animation, CharacterSkinController* skinController = nullptr);

    // Replaces the item before. Only the right hand holds one; another bone throws.
    Object& Put(const Template& source, std::string_view bone = "RightHand");
    void RemoveItem();
    void LateTick() override;

    Object* Item() const { return _item.Get(); }
    Object* GetLeadContainer() const { return _holder.Get(); }

private:
    void Initialize();
    void InitBones();

    Animation& _animation;
    CharacterSkinController* _skinController;
    Ref<Object> _holder;
    Ref<Object> _item;
    bool _isInit = false;
};

// Lets a character's own parts give it something to hold.
class Character : public Component {
public:
    void Inject(ItemsInHand& itemsInHand) { _itemsInHand = &itemsInHand; }
    Object& PutItemInHand(const Template& source, std::string_view bone = "RightHand") {
        return _itemsInHand->Put(source, bone);
    }

private:
    ItemsInHand* _itemsInHand = nullptr;

    DESCRIBE(Character, (Component));
};

} // namespace greenhold::settlement
