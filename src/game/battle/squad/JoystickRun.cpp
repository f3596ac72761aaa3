/*
 * Runs the squad about a round zone by joystick while its heroes shoot at one shared target. Each
 * Tick picks the enemy closest to the squad's object, the anchor, moves that anchor, and then
 * brings the units after it towards their formation points. Turning, animation and shooting follow
 * from the new positions. Hooked heroes are left out of all of these steps, though they still
 * count in the anchor's movement and the squad's spread.
 */
#include "game/battle/squad/JoystickRun.h"

#include "engine/base/Time.h"
#include "engine/scene/World.h"
#include "game/battle/arena/BossZone.h"
#include "game/battle/combat/Shooting.h"
#include "game/battle/combat/ShootingAudio.h"
#include "game/battle/squad/HeroAnimator.h"
#include "game/battle/squad/HeroesSquad.h"

namespace greenhold::battle {

// Only the addresses are kept, so the enemies and the zone must outlive their use here. A null
// joystick counts as no tilt.
void JoystickRunSquadState::Load(BossZoneEnemies& enemies, BossFightZoneTile& zone, Joystick* joystick) {
    _bossZoneEnemies = &enemies;
    _zone = &zone;
    _joystick = joystick;
}

void JoystickRunSquadState::Enter(std::optional<TypeId>) {
    Squad.ApplyToUnits([](Hero& hero) { hero.Shooting->SetAiming(ShootingAiming::AutoAim); });
}

// The stick's y becomes the world's z: a tilt of (0.3, 0.4) gives (0.6, 0, 0.8).
Vec3 JoystickRunSquadState::JoystickDirection() const {
    const Vec2 tilt = _joystick ? _joystick->Direction() : Vec2(0);
    // The tilt steers; it does not change the speed.
    return Normalized(Vec3(tilt.x, 0, tilt.y));
}

void JoystickRunSquadState::Tick() {
    _target = _bossZoneEnemies ? _bossZoneEnemies->GetClosest(Squad.Owner().Position()) : nullptr;
    const Vec3 direction = JoystickDirection();
    // Taken before anything moves, because AnimateRun compares these places by index with those
    // after both unit moves.
    std::vector<Vec3> before;
    for (const Ref<Hero>& hero : Squad.Heroes()) before.push_back(hero->Position());
    MoveAnchor(direction);
    MoveUnits(Squad.Movement().CurrentMoveSpeed);
    TurnUnits(direction);
    // The second move adds to the first: at a run speed of 8.5 and a return speed of 11, a unit
    // that lags behind covers up to 19.5 per second.
    MoveUnits(Squad.ReturnMoveSpeed());
    AnimateRun(before);
    Shoot();
}

void JoystickRunSquadState::AnimateRun(const std::vector<Vec3>& before) const {
    for (std::size_t each = 0; each < before.size() && each < Squad.Heroes().size(); ++each) {
        Hero& hero = *Squad.Heroes()[each];
        if (!hero.Animator || hero.Hooked->IsActive()) continue;
        // The threshold is on the squared length, so a shift of 0.001 or less counts as standing.
        const bool moving = SqrLength(hero.Position() - before[each]) > 1e-6f;
        // Animations are triggered only when the state changes; otherwise the run would be started
        // again each frame.
        if (moving == hero.Animator->GetAnimator().GetBool("IsRunning")) continue;
        if (moving)
            hero.Animator->StartRun();
        else
            hero.Animator->TriggerIdle();
    }
}

void JoystickRunSquadState::FixedTick() {
    Squad.ShootingAudioHandler().TryPlaySound();
}

void JoystickRunSquadState::MoveAnchor(Vec3 direction) const {
    // An empty squad has no mean position, and the division below would be by zero.
    if (Squad.Heroes().empty()) return;
    Object& anchor = Squad.Owner();
    const float step = Squad.Movement().CurrentMoveSpeed * Time::Delta();
    bool allHooked = true;
    Vec3 mean{0};
    for (const Ref<Hero>& hero : Squad.Heroes()) {
        allHooked = allHooked && hero->Hooked->IsActive();
        mean += hero->Position();
    }
    mean /= static_cast<float>(Squad.Heroes().size());
    // The stick rules as long as one hero is free. With all of them hooked, the anchor follows
    // their mean position instead, at the same speed.
    const Vec3 goal = allHooked ? MoveTowards(anchor.Position(), mean, step) : anchor.Position() + direction * step;
    anchor.SetPosition(ClampPositionInZone(goal));
}

void JoystickRunSquadState::MoveUnits(float speed) const {
    const Vec3 anchor = Squad.Owner().Position();
    const float step = speed * Time::Delta();
    for (const Ref<Hero>& hero : Squad.Heroes()) {
        if (hero->Hooked->IsActive()) continue;
        const SquadPoint* point = Squad.SquadPoints().GetPoint(*hero);
        if (!point) continue;
        // Places are counted from the anchor in world space, so the container's drag offset plays
        // no part.
        hero->Owner().SetPosition(MoveTowards(hero->Position(), anchor + point->Position, step));
    }
}

void JoystickRunSquadState::TurnUnits(Vec3 direction) const {
    for (const Ref<Hero>& hero : Squad.Heroes()) {
        if (hero->Hooked->IsActive()) continue;
        Vec3 look = direction;
        if (_target) {
            look = _target->Position() - hero->Position();
            // Height is dropped so that heroes turn without tilting towards a higher or lower
            // target.
            look.y = 0;
        }
        hero->Owner().SetRotation(LookRotation(Normalized(look)));
    }
}

void JoystickRunSquadState::Shoot() const {
    ShootingAudioHandler& audio = Squad.ShootingAudioHandler();
    Squad.ApplyToUnits([&](Hero& hero) {
        if (hero.Hooked->IsActive()) return;
        ShootingController& gun = *hero.Shooting;
        // Loops end with the last target rather than playing on over an empty arena.
        if (!_target || !gun.WeaponConfig->CanAnimate) {
            audio.TryDeactivateLoopSound(hero);
            return;
        }
        // This comes before the checks of readiness and range, so the loop is requested for any
        // target, even one out of reach.
        audio.TryPlayLoopSound(hero);
        // Range is measured from each hero, although the target was chosen from the anchor; a
        // target exactly at the range is not shot at.
        if (!gun.CanShoot() || Distance(hero.Position(), _target->Position()) >= gun.ShootingRange) return;
        gun.Target = _target;
        gun.RefreshShootingTimer();
        if (hero.Animator) hero.Animator->TriggerShoot();
        audio.TryAddToQueue(hero);
    });
}

// Keeps the anchor far enough inside the ring for the squad's present spread. Heroes spanning 8 by
// 10 give a radius of 5, so in a zone of radius 20 the anchor may go 20 - 5.5 = 14.5 from the
// centre.
Vec3 JoystickRunSquadState::ClampPositionInZone(Vec3 position) const {
    if (!_zone) return position;
    Vec3 min{Infinity};
    Vec3 max{-Infinity};
    for (const Ref<Hero>& hero : Squad.Heroes()) {
        min = glm::min(min, hero->Position());
        max = glm::max(max, hero->Position());
    }
    const float radius = Squad.Heroes().empty() ? 0 : std::max(max.x - min.x, max.z - min.z) / 2;
    // A lone hero has no spread and is given a radius of 1.
    const float allowed = _zone->Radius() - 1.1f * (radius > 0 ? radius : 1);
    const Vec3 centre = _zone->Centre();
    // The ring lies on the ground: the height of the place is kept.
    Vec3 offset = position - centre;
    offset.y = 0;
    if (glm::length(offset) <= allowed) return position;
    // When the squad is too wide for the zone, allowed is negative, and the floor of 0 holds the
    // anchor at the centre rather than throwing it to the opposite side.
    const Vec3 clamped = centre + Normalized(offset) * std::max(allowed, 0.f);
    return {clamped.x, position.y, clamped.z};
}

} // namespace greenhold::battle
