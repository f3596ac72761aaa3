#pragma once

#include <string>
#include <vector>

#include "engine/animation/ClipPlayer.h"
#include "engine/animation/Rig.h"
#include "engine/base/OrderedMap.h"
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

// What a character wears or holds on its bones, which stays there when the skin is changed.
class Attachments : public Component {
public:
    // The template's own pose is its offset from the bone.
    Object& Attach(const Template& source, const std::string& bone);
    // Null for `None`.
    Object* Attach(Tool tool, const Tools& tools);
    // Each destroys what it removes. A null attachment is passed over.
    void Remove(Ref<Object> attachment);
    void RemoveFrom(std::string_view bone);
    bool HasAny(std::string_view bone) const;
    void SetRig(Rig& rig);

private:
    struct Attachment {
        Ref<Object> Item;
        std::string Bone;
    };

    Object& BoneOrSelf(const std::string& bone);

    Ref<Rig> _rig;
    std::vector<Attachment> _attachments;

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

// Makes a skin the one that is animated and that carries the attachments. Owned by the character's context.
class CharacterSkinController : public Service {
public:
    CharacterSkinController(ClipPlayer& player, Attachments& attachments);

    // The skin before is the caller's to destroy.
    void SetSkin(Skin& skin);
    Skin* CurrentSkin() const { return _currentSkin.Get(); }
    // It follows every later skin too.
    void AddBoneAttacher(BoneAttacher& attacher);

    Event<> SkinChanged;

private:
    ClipPlayer& _player;
    Attachments& _attachments;
    Ref<Skin> _currentSkin;
    std::vector<Ref<BoneAttacher>> _boneAttachers;
};

} // namespace greenhold::settlement
