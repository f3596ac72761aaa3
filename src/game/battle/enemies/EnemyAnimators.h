#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/animation/Clip.h"
#include "engine/base/OrderedMap.h"
#include "engine/scene/Component.h"

namespace greenhold {
class Animator;
class ClipPlayer;
class ClipState;
} // namespace greenhold

namespace greenhold::battle {

// The parameter names that the battle's animation controllers share.
namespace AnimatorHash {
inline constexpr std::string_view Open = "Open", Idle = "Idle", Emerge = "Emerge", Start = "Activate", Shoot = "Shoot",
                                  Die = "Die", MoveSpeed = "MoveSpeed", TakeDamage = "TakeDamage", Attack = "Attack",
                                  Walking = "Walking", IsRunning = "IsRunning", StartRun = "StartRun",
                                  Offset = "Offset", RunDirectionX = "RunDirectionX", RunDirectionY = "RunDirectionY",
                                  Angry = "Angry", AngrySingle = "AngrySingle", Rush = "Rush",
                                  ClipIndex = "AnimationClip", AnimationOffset = "AnimationOffset", Hide = "Hide",
                                  Hold = "Hold", Death = "Death", Stun = "Stun", Resurrect = "Resurrect",
                                  StopAngry = "StopAngry";
} // namespace AnimatorHash

// What enemy states ask of an enemy's animation; the states never touch clips themselves.
class IBattleEnemyAnimator {
public:
    virtual float CurrentAnimationLength() const = 0;
    virtual void Initialize() = 0;
    virtual void TriggerEmerge() = 0;
    virtual void TriggerIdle() = 0;
    virtual void ActivateMovement() = 0;
    virtual void DeactivateMovement() = 0;
    virtual void TriggerTakeDamage() = 0;
    // The callback runs at the blow's hit frame, and again at any later one until the next attack.
    virtual void Attack(std::function<void()> callback) = 0;
    virtual void TriggerDie() = 0;
    virtual void DealDamage() = 0;
    virtual void AddAttackCallback(std::function<void()> callback) = 0;
    virtual void TriggerAngry() = 0;
    virtual void TriggerAngrySingle() = 0;
    virtual void TriggerRush() = 0;
    virtual void StopAngry() = 0;
    virtual void AddStepsCallbacks(std::function<void()> left, std::function<void()> right) = 0;

protected:
    ~IBattleEnemyAnimator() = default;
};

// How many variants of each kind a controller has, or which one an enemy plays.
struct EnemyAnimationClips {
    int Idle = 1, Running = 1, Attack = 1, Death = 1;

    // One index below each count.
    static EnemyAnimationClips DrawFrom(const EnemyAnimationClips& counts);

    DESCRIBE(EnemyAnimationClips, (), Idle, Running, Attack, Death);
};

// Drives an animation controller by its parameters, with a variant of each clip chosen per enemy.
class BattleEnemyAnimator : public Component, public IBattleEnemyAnimator {
public:
    float CurrentAnimationLength() const override;
    void Initialize() override;
    void TriggerEmerge() override;
    void TriggerIdle() override;
    void ActivateMovement() override;
    void DeactivateMovement() override;
    void TriggerTakeDamage() override;
    void Attack(std::function<void()> callback) override;
    void TriggerDie() override;
    void DealDamage() override;
    void AddAttackCallback(std::function<void()> callback) override { _attackAdditionalCallbacks.push_back(callback); }
    void TriggerAngry() override;
    void TriggerAngrySingle() override;
    void TriggerRush() override;
    void StopAngry() override;
    void AddStepsCallbacks(std::function<void()> left, std::function<void()> right) override;
    void LeftStep() const;
    void RightStep() const;
    void Play(std::string_view state);

private:
    void SetIndex(int index);

    EnemyAnimationClips _clipsCount;
    EnemyAnimationClips _selectedClips;
    Animator* _animator = nullptr;
    std::function<void()> _attackCallback;
    std::vector<std::function<void()>> _attackAdditionalCallbacks;
    std::function<void()> _leftStepCallback, _rightStepCallback;

    DESCRIBE(BattleEnemyAnimator, (Component), _clipsCount);
};

enum class BattleEnemyAnimationClipName { None, Idle, Run, Attack, Death, TakeDamage, Angry };
DESCRIBE_ENUM(BattleEnemyAnimationClipName, None, Idle, Run, Attack, Death, TakeDamage, Angry)

struct BattleEnemyAnimationClipsInfo {
    BattleEnemyAnimationClipName Name = BattleEnemyAnimationClipName::None;
    std::vector<ClipTransition> Clips;

    DESCRIBE(BattleEnemyAnimationClipsInfo, (), Name, Clips);
};

// The clips that enemies of one body play, a few of each kind.
struct BattleEnemyAnimationClipsCollection : Asset {
    std::vector<BattleEnemyAnimationClipsInfo> Clips;

    void Validate() const;

    DESCRIBE(BattleEnemyAnimationClipsCollection, (Asset), Clips);
};

// Plays one clip of each kind straight on the clip player, picked at random per enemy. The hit frame of an attack
// is its event "Hit"; a boss's footfalls are "LeftStep" and "RightStep", and its roar's end is "StopAngry".
class ClipPlayerEnemyAnimator : public Component, public IBattleEnemyAnimator {
public:
    float CurrentAnimationLength() const override;
    void Initialize() override;
    void TriggerEmerge() override;
    void TriggerIdle() override { Play(BattleEnemyAnimationClipName::Idle); }
    void ActivateMovement() override { Play(BattleEnemyAnimationClipName::Run); }
    void DeactivateMovement() override {}
    void TriggerTakeDamage() override { Play(BattleEnemyAnimationClipName::TakeDamage); }
    void Attack(std::function<void()> callback) override;
    void TriggerDie() override { Play(BattleEnemyAnimationClipName::Death); }
    void DealDamage() override;
    void AddAttackCallback(std::function<void()> callback) override { _attackAdditionalCallbacks.push_back(callback); }
    void TriggerAngry() override { Play(BattleEnemyAnimationClipName::Angry); }
    void TriggerAngrySingle() override { Play(BattleEnemyAnimationClipName::Angry); }
    void TriggerRush() override {}
    void StopAngry() override {}
    void AddStepsCallbacks(std::function<void()> left, std::function<void()> right) override;

    const ClipTransition* Chosen(BattleEnemyAnimationClipName name) const;
    // Multiplies the speed of this enemy's own copy of that clip; the shared clip is untouched.
    bool ScaleSpeed(const Clip& clip, float factor);

private:
    void OnCreate() override;
    void Play(BattleEnemyAnimationClipName name);

    BattleEnemyAnimationClipsCollection* _clipsCollection = nullptr;
    std::vector<BattleEnemyAnimationClipsInfo> _overrideClips;
    // The emerging clip, played for `TriggerEmerge`; none leaves the enemy as it is.
    ClipTransition _emerge;
    ClipPlayer* _clipPlayer = nullptr;
    ClipState* _currentState = nullptr;
    std::function<void()> _attackCallback;
    std::vector<std::function<void()>> _attackAdditionalCallbacks;
    std::function<void()> _leftStepCallback, _rightStepCallback;
    OrderedMap<BattleEnemyAnimationClipName, ClipTransition> _clips;

    DESCRIBE(ClipPlayerEnemyAnimator, (Component), _clipsCollection, _overrideClips, _emerge);
};

// Plays some clips of an enemy faster or slower than they are written.
class AnimationsOverride : public Component {
private:
    void OnStart() override;

    // By the clip's path.
    OrderedMap<std::string, float> _clipSpeed;

    DESCRIBE(AnimationsOverride, (Component), _clipSpeed);
};

} // namespace greenhold::battle
