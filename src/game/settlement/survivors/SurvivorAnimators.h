#pragma once

#include <vector>

#include "game/settlement/actors/AnimatorBrain.h"
#include "game/settlement/survivors/Survivor.h"

namespace greenhold::settlement {

class IFightPose;
class INavAgent;
class InGameSurvivor;

// A clip with the tool that goes with it and, optionally, the clips that lead in and out.
struct GatheringAnimation {
    settlement::Tool Tool = Tool::None;
    ClipTransition Clip;
    ClipTransition EntryClip;
    ClipTransition ExitClip;

    DESCRIBE(GatheringAnimation, (), Tool, Clip, EntryClip, ExitClip);
};

enum class OverrideType { Walking, Mining, Crafting, Idle, Attack, AcceleratedWalking, Chop, ChopFallen, IdleSpecial };
DESCRIBE_ENUM(OverrideType, Walking, Mining, Crafting, Idle, Attack, AcceleratedWalking, Chop, ChopFallen, IdleSpecial);

// A skin's own ways of moving. They stay with the survivor if it later gets a skin without any.
struct SkinOverrideAnimation : Component {
    struct OverrideData : GatheringAnimation {
        OverrideType Type = OverrideType::Walking;
        // An idle replaces those before it rather than joining them.
        bool FullOverwrite = true;

        DESCRIBE(OverrideData, (GatheringAnimation), Type, FullOverwrite);
    };

    std::vector<OverrideData> Of(OverrideType type) const;

    std::vector<OverrideData> Overrides;

    DESCRIBE(SkinOverrideAnimation, (Component), Overrides);
};

// A layer that a skin can give other clips.
class SkinnedAnimator : public AnimatorState {
public:
    void Inject(CharacterSkinController& skinController, Attachments& attachments, const Tools& tools);
    void RemoveTool() { _tool.Remove(); }

protected:
    virtual void ApplyOverrides(const SkinOverrideAnimation& overrides) = 0;

    HeldTool _tool;

    DESCRIBE(SkinnedAnimator, (AnimatorState));
};

// Walks and idles by itself whenever nothing else plays.
class SurvivorWalkingAnimator : public SkinnedAnimator {
public:
    void Inject(INavAgent& navAgent, InGameSurvivor& survivor);
    void Validate() const;

    Playing PlayIdleBreating() { return PlayOnce(_idle.front()); }
    Playing PlayShaking();
    // Any one of them, with its tool; it ends at once if there is none.
    Task<> PlayIdleSpecial(Scope* scope, bool withTool = true);

private:
    void OnUpdate() override;
    void ApplyOverrides(const SkinOverrideAnimation& overrides) override;

    std::vector<ClipTransition> _idle;
    ClipTransition _walking;
    ClipTransition _acceleratedWalking;
    ClipTransition _radiationPoisonedWalking;
    std::vector<ClipTransition> _shaking;
    std::vector<GatheringAnimation> _idleSpecial;

    INavAgent* _navAgent = nullptr;
    InGameSurvivor* _survivor = nullptr;
    Ref<ClipState> _currentIdle;
    // Beside it on a fighter's body, found at the first update.
    const IFightPose* _fighter = nullptr;
    bool _isFighterLookedUp = false;

    DESCRIBE(SurvivorWalkingAnimator, (SkinnedAnimator), _idle, _walking, _acceleratedWalking,
             _radiationPoisonedWalking, _shaking, _idleSpecial);
};

// Plays the gathering clips as much faster as the work is quicker.
class GatheringAnimator : public SkinnedAnimator {
public:
    void Inject(Survivor& soul) { _soul = &soul; }

    const GatheringAnimation& Chop(bool isFallen) const { return isFallen ? _chopFallenGathering : _chopGathering; }
    const GatheringAnimation& Gathering(SupplyType type) const {
        return type == SupplyType::Wood ? _chopGathering : _clips.At(type);
    }
    Object* SetTool(Tool tool) { return _tool.Set(tool); }
    Playing PlayWorkingAnimation(const ClipTransition& clip, WorkType work, bool isOnce = false);
    Playing PlayPickup() { return PlayWorkingAnimation(_pickup, WorkType::GatheringWood, true); }

private:
    void ApplyOverrides(const SkinOverrideAnimation& overrides) override;

    GatheringAnimation _chopGathering;
    GatheringAnimation _chopFallenGathering;
    OrderedMap<SupplyType, GatheringAnimation> _clips;
    ClipTransition _pickup;

    Survivor* _soul = nullptr;

    DESCRIBE(GatheringAnimator, (SkinnedAnimator), _chopGathering, _chopFallenGathering, _clips, _pickup);
};

// Hammers at one pace whatever the work time: a faster worker does more with each blow.
class BuilderAnimator : public SkinnedAnimator {
public:
    Playing PlayCrafting();
    Playing PlayCraftingOnTheGround();
    Playing PlayWaiting();
    void Validate() const;

private:
    void ApplyOverrides(const SkinOverrideAnimation& overrides) override;

    std::vector<GatheringAnimation> _crafting;
    ClipTransition _craftingOnTheGround;
    std::vector<ClipTransition> _waiting;

    DESCRIBE(BuilderAnimator, (SkinnedAnimator), _crafting, _craftingOnTheGround, _waiting);
};

// What overrules all work.
class InterruptsAnimator : public AnimatorState {
public:
    // One survivor's agony is always the same clip.
    Playing PlayAgony();
    Playing PlayScared() { return PlayLooping(_scared); }

private:
    std::vector<ClipTransition> _agony;
    ClipTransition _scared;

    ClipTransition _ownAgony;

    DESCRIBE(InterruptsAnimator, (AnimatorState), _agony, _scared);
};

} // namespace greenhold::settlement
