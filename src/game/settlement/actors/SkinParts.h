#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/animation/ClipPlayer.h"
#include "engine/animation/Rig.h"
#include "engine/async/Task.h"
#include "engine/scene/Template.h"
#include "game/settlement/actors/CharacterRig.h"

// Small components that dress a skin, follow its bones or show it off.
namespace greenhold::settlement {

struct AppearancesIndices {
    int Body = 0;
    int Head = 0;
    int TopClothes = 0;
    int BotClothes = 0;
    int Shoes = 0;

    DESCRIBE(AppearancesIndices, (), Body, Head, TopClothes, BotClothes, Shoes);
};

// Shows one child of each of its five groups.
class SkinRandomizator : public Component {
public:
    void Refresh();
    // An index outside a group hides all of it.
    void Setup(const AppearancesIndices& indices);

private:
    Ref<Object> _bodies;
    Ref<Object> _heads;
    Ref<Object> _topClothes;
    Ref<Object> _botClothes;
    Ref<Object> _shoes;

    DESCRIBE(SkinRandomizator, (Component), _bodies, _heads, _topClothes, _botClothes, _shoes);
};

// Keeps its object on a bone of whichever skin is current, without becoming that skin's child.
class BoneAttacher : public Component {
public:
    void ForceUpdate();

    std::string BoneKey;
    Ref<Object> Bone;
    bool SyncRotation = true;
    Vec3 Offset{0};
    // About the world's axes.
    Quat AdditionalRotation = NoRotation;

private:
    // One that is a piece of a skin finds its bone there.
    void OnStart() override;
    void OnLateUpdate() override { ForceUpdate(); }

    // The offset is along the bone's axes with the first, else the parent's with the second, else the world's.
    bool _localMode = false;
    bool _localOffset = true;

    DESCRIBE(BoneAttacher, (Component), BoneKey, SyncRotation, Offset, AdditionalRotation, _localMode, _localOffset);
};

// One item in the right hand of a figure that has no context of its own.
class ItemsInHandsMonoIniter : public Component {
public:
    // Replaces the one before; pair it with `RemoveItem`.
    Object& SetItem(const Template& source, std::string_view bone = "RightHand");
    void RemoveItem();
    Object* CurrentItem() const { return _itemsInHand ? _itemsInHand->Item() : nullptr; }
    void Validate() const;

private:
    void OnLateUpdate() override {
        if (_itemsInHand) _itemsInHand->LateTick();
    }

    Ref<Animation> _animation;
    std::unique_ptr<ItemsInHand> _itemsInHand;

    DESCRIBE(ItemsInHandsMonoIniter, (Component), _animation);
};

// Where a tool strikes.
class CommonTool : public Component {
public:
    Vec3 GetHitterPoint() const { return Owner().TransformPoint(_hitOffset); }

private:
    Vec3 _hitOffset{0};

    DESCRIBE(CommonTool, (Component), _hitOffset);
};

// On a skin: hears the hits of every clip that is played on it.
class HitCatchKostul : public Component {
public:
    void SetHitCallback(std::function<void()> callback) { _callback = std::move(callback); }
    void Hit() const;

private:
    std::function<void()> _callback;

    DESCRIBE(HitCatchKostul, (Component));
};

enum class ShadowAction { None, Hide, FollowLegs };
DESCRIBE_ENUM(ShadowAction, None, Hide, FollowLegs);

// Hides a puppet's shadow for a scene, or keeps it under the feet of one whose clip carries it away.
class ShadowActions : public Component {
public:
    // Does nothing for a skin without a shadow object of its own.
    void ApplyAction(Object& skin);
    void RevertAction();

private:
    void OnLateUpdate() override;

    ShadowAction _action = ShadowAction::None;

    Ref<Object> _shadow;
    std::array<Ref<Object>, 2> _feet;
    Vec3 _initialLocalPosition{0};
    float _defaultY = 0;

    DESCRIBE(ShadowActions, (Component), _action);
};

// Plays a clip, or a sequence of them, on the clip player beside it, and idles in between: for trying clips out.
class AnimationPreview : public Component {
public:
    struct ActionSequenceEntry {
        ClipTransition Action;
        // Of a clip that loops.
        int Repeats = 1;

        DESCRIBE(ActionSequenceEntry, (), Action, Repeats);
    };

    void Play();
    void StopAll();
    void CheckContent() const override { Player(); }

private:
    void OnUpdate() override;

    ClipPlayer& Player() const { return Owner().Require<ClipPlayer>(); }
    Task<> PlaySequence();

    ClipTransition _idleClip;
    ClipTransition _clip;
    // In place of the one clip.
    std::vector<ActionSequenceEntry> _actionSequence;

    Scope _previewing{this};
    bool _isPlaying = false;

    DESCRIBE(AnimationPreview, (Component), _idleClip, _clip, _actionSequence);
};

} // namespace greenhold::settlement
