#pragma once

#include <unordered_set>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "game/battle/boss/ArenaBoss.h"
#include "game/battle/boss/ArenaBossStates.h"
#include "game/core/utility/ObjectPool.h"
#include "game/core/utility/Ranges.h"

namespace greenhold {
class LineShape;
}

namespace greenhold::battle {

class ISquadMember;

// The warning arrow on the ground that shows where a hook or a charge will go: its body stretches along its length.
class BossSkillArrowZone : public Component {
public:
    // The hook's: from behind the boss, out along the direction to the distance.
    void Animate(Vec3 position, Quat rotation, float distance, float duration);
    // The charge's: from in front of the boss, out along its facing.
    void Animate(const Object& from, float distance, float duration);
    void Reset(const Object& from);

private:
    float _additionalDistance = 1;
    Ref<Object> _body;

    DESCRIBE(BossSkillArrowZone, (Component), _additionalDistance, _body);
};

// A hook on its chain: out to its point with nothing caught, then back, catching and dragging the members it touches.
class Hook : public Component, public ContactListener {
public:
    void Launch(Vec3 target, const BossSkillHookSettings& settings, Object& hookPoint, float returnRadius,
                float pickDamage);
    // Everyone caught goes back to the squad, the fallen too: none is taken down with the hook.
    void ReturnMembers();
    // Once for each member: it is hurt and hangs on the hook, unless it hangs on another already.
    void Catch(ISquadMember& member);

    bool IsActive = false;
    const std::vector<ISquadMember*>& Picked() const { return _picked; }
    // Pauses at the far end before it comes back.
    static constexpr float TurnPause = 0.25f;

private:
    void OnTriggerEnter(Collider& other) override;
    Task<> Fly(Vec3 target);
    void UpdateChain();

    Ref<LineShape> _lineRenderer;
    Ref<Collider> _collider;
    float _returnRadius = 0;
    Vec3 _initialPosition{0};
    const BossSkillHookSettings* _settings = nullptr;
    std::vector<ISquadMember*> _picked;
    std::vector<Ref<Object>> _pickedBodies;
    Ref<Object> _hookPoint;
    float _pickDamage = 0;

    DESCRIBE(Hook, (Component), _lineRenderer, _collider);
};

// Carried by the boss through a charge: each member that it runs into is thrown aside and hurt, once.
class RushDamageDealer : public Component, public ContactListener {
public:
    void LoadBoss(Object& boss, float damage) {
        _boss = &boss;
        _damage = damage;
    }
    std::size_t DamagedCount() const { return _damaged.size(); }

private:
    void OnTriggerEnter(Collider& other) override;

    Ref<Object> _boss;
    std::unordered_set<const ISquadMember*> _damaged;
    float _damage = 0;

    DESCRIBE(RushDamageDealer, (Component));
};

// A circle on the ground that fills while a shell hangs over it and blasts the heroes in it when the shell lands.
class DamageZone : public Component {
public:
    void Activate(float timeToDamage, float radius, float damage);
    // Every hero within the radius, once each, whatever their colliders.
    void Blast(float radius, float damage);

private:
    void OnEnable() override;
    Task<> Fill(float timeToDamage, float radius, float damage);

    FloatRange _fillZoneSize{0, 1};
    Ref<Object> _fillZone;
    Ref<Object> _zoneContainer;
    Ref<Object> _explosion;
    Scope _filling{this};

    DESCRIBE(DamageZone, (Component), _fillZoneSize, _fillZone, _zoneContainer, _explosion);
};

// The shells of the area attack: where they fall, their flight up and down, and the zones that mark their landing.
class DamageZonesSpawner : public Scope {
public:
    DamageZonesSpawner(ArenaBoss& boss, const BossDamageZoneSkillSettings& settings, BossFightZoneTile& zone);

    void LoadDamage(float damage) { _damage = damage; }
    // Spots around the squad, apart from each other and inside the ring. Drawing stops after a bounded number of
    // tries, with the spots found by then.
    void CreatePositions(Vec3 squadPosition);
    int ZonesPositionsCount() const { return static_cast<int>(_zonesPositions.size()); }
    const std::vector<Vec3>& ZonesPositions() const { return _zonesPositions; }
    void LaunchProjectile(int index);
    void ShowMuzzle();
    bool AllProjectilesDown() const;
    void Deactivate() { _isActive = false; }

    static constexpr float TopPoint = 33;
    static constexpr float RiseSeconds = 0.75f;
    static constexpr float FallSeconds = 0.8f;
    static constexpr int TriesPerSpot = 30;

private:
    Task<> Flight(Ref<Object> projectile, int index, Vec3 spot);
    void PlaceZone(int index, Vec3 spot);

    bool _isActive = true;
    float _damage = 1;
    ArenaBoss& _boss;
    Ref<Object> _container;
    BossFightZoneTile& _zoneTile;
    const BossDamageZoneSkillSettings& _settings;
    std::vector<Ref<DamageZone>> _spawnedZones;
    std::vector<Vec3> _zonesPositions;
    std::vector<Ref<Object>> _projectiles;
};

// The boss's gun: a fan of shots at once, or a burst one after another.
class ShootingAttack : public BaseArenaBossAttack {
public:
    ShootingAttack(ArenaBoss& boss, const ShootingArenaBossAttackConfig& config, ObjectPool& pool)
        : BaseArenaBossAttack(boss, config), _shooting(config), _pool(pool) {}

    float Duration() const override;
    bool OverrideDuration() const override { return _shooting.DelayBetweenProjectiles > 0; }
    const ClipTransition& Animation() const override;
    void ExecuteAttack(Object& origin, IDamageable* target) override;

private:
    Task<> Burst(Scope* scope, Ref<Object> origin);
    void LaunchOne(Vec3 direction);

    const ShootingArenaBossAttackConfig& _shooting;
    ObjectPool& _pool;
    Scope _bursts;
};

// Marks a fan of arrows, throws a hook along each, drags in whoever they catch and strikes them.
class HookBossState : public ArenaBossState {
public:
    HookBossState(ArenaBoss& boss, FightStateProgression& progression, BossFightZoneTile& zone)
        : ArenaBossState(boss), _stateProgression(progression), _arena(zone) {}

    void Enter(std::optional<TypeId>) override;
    // Any way out lets the caught members go and takes the hooks and arrows away.
    void Exit(TypeId) override;

    bool HooksReturn() const;
    bool HasHookedUnits() const;
    // Degrees from the boss's facing of each hook of the fan.
    static std::vector<float> FanAngles(int count, float angles);

private:
    Task<> Sequence();
    void ShowZones(float duration);
    void Throw();
    void DealDamage();
    void Clear();

    FightStateProgression& _stateProgression;
    BossFightZoneTile& _arena;
    std::vector<Ref<Hook>> _hooks;
    std::vector<Ref<BossSkillArrowZone>> _zones;
    std::vector<Vec3> _targetPositions;
};

// A charge along the boss's facing behind a warning arrow, through the squad, and a stun where it ends.
class RushArenaBossState : public ArenaBossState {
public:
    RushArenaBossState(ArenaBoss& boss, FightStateProgression& progression, BossFightZoneTile& zone)
        : ArenaBossState(boss), _stateProgression(progression), _arena(zone) {}

    void Enter(std::optional<TypeId>) override;
    // Any way out stops the charge and takes the arrow and the dealer away.
    void Exit(TypeId) override;

    // The charge's seconds for that distance.
    float ChargeSeconds(float distance) const;

private:
    Task<> Sequence();
    void Stun();
    void ShowEffect(const Ref<Object>& effect, bool shown) const;

    FightStateProgression& _stateProgression;
    BossFightZoneTile& _arena;
    Ref<BossSkillArrowZone> _rushZone;
    Ref<RushDamageDealer> _rushDamageDealer;
};

// Salvoes of shells into the air that come down on filling circles round the squad.
class AoeAttackFightState : public ArenaBossState {
public:
    AoeAttackFightState(ArenaBoss& boss, FightStateProgression& progression, BossFightZoneTile& zone)
        : ArenaBossState(boss), _stateProgression(progression), _spawner(boss, boss.Settings->DamageZone, zone) {}

    void Enter(std::optional<TypeId>) override;
    void Exit(TypeId) override;
    void Tick() override;

    const DamageZonesSpawner& Spawner() const { return _spawner; }

private:
    Task<> Salvoes();

    FightStateProgression& _stateProgression;
    DamageZonesSpawner _spawner;
};

// A fan of shots at the squad, once the clip's "Shoot" event comes.
class ShootArenaBossState : public ArenaBossState {
public:
    ShootArenaBossState(ArenaBoss& boss, FightStateProgression& progression, ObjectPool& pool)
        : ArenaBossState(boss), _stateProgression(progression), _pool(pool) {}

    void Enter(std::optional<TypeId>) override;
    void Exit(TypeId) override {}

private:
    Task<> Volley();

    FightStateProgression& _stateProgression;
    ObjectPool& _pool;
};

// Turns the boss along the ground towards its target.
void FaceTarget(ArenaBoss& boss);
// The shot of the boss's shooting and of its shoot skill.
void LaunchBossShot(ArenaBoss& boss, ObjectPool& pool, const TemplateOf<Projectile>& shot, Vec3 velocity, float damage,
                    int penetration, float lifetime, float criticalChance, float criticalMultiplier);

} // namespace greenhold::battle
