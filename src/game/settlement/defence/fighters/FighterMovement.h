#pragma once

#include "engine/navigation/PathFollower.h"
#include "game/settlement/survivors/SurvivorAnimators.h"

namespace greenhold::settlement {

class IHeroAttacker;

// Drives a fighter's path follower directly, for the states that steer it point by point. The body turns as it walks,
// and the skin is kept straight on it.
class SimpleNavAgent : public Component {
public:
    // Within this of where it cannot reach, it counts as there.
    static constexpr float EndReachedDistance = 3;

    void Inject(CharacterSkinController& skinController) { _skinController = &skinController; }

    void StartMove(float speed);
    // The path is pending from this call on, until the follower has answered.
    void MoveTo(Vec3 position) { Follower().RequestPath(position); }
    void Stop();
    bool IsFinished() const { return Follower().ReachedDestination(); }
    bool PathPending() const { return Follower().IsPathPending(); }
    bool CanPass() const { return Follower().IsPathPending() || Follower().HasPath(); }

private:
    void OnCreate() override;
    void OnLateUpdate() override;
    PathFollower& Follower() const { return Owner().Require<PathFollower>(); }

    CharacterSkinController* _skinController = nullptr;

    DESCRIBE(SimpleNavAgent, (Component));
};

// A fighter's aim and its blow or shot; a skin may bring a blow of its own.
class FighterAnimations : public SkinnedAnimator {
public:
    void Validate() const;

    // Played once; the caller waits for its moment and its end.
    Playing Shoot() { return PlayOnce(_shooting); }
    void Aiming() { PlaySimple(_aiming); }
    const ClipTransition& Shooting() const { return _shooting; }

private:
    void ApplyOverrides(const SkinOverrideAnimation& overrides) override;

    ClipTransition _shooting;
    ClipTransition _aiming;

    DESCRIBE(FighterAnimations, (SkinnedAnimator), _shooting, _aiming);
};

// Turns a fighter toward its weapon's victim, a frame's share at a time.
class FighterTargetWatcher {
public:
    static constexpr float RotationSpeed = 360;

    FighterTargetWatcher(Object& fighter, const IHeroAttacker& weapon) : _fighter(fighter), _weapon(weapon) {}

    void RotateToTarget() const;

private:
    Object& _fighter;
    const IHeroAttacker& _weapon;
};

// Turns `body` toward `target` about the vertical by at most a frame's share of `degreesPerSecond`.
void TurnTowards(Object& body, Quat target, float degreesPerSecond);
// The facing that looks at `point` from `body`, or its own when the two stand together.
Quat FacingTowards(const Object& body, Vec3 point);

} // namespace greenhold::settlement
