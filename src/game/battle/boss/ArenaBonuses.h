#pragma once

#include <functional>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Template.h"
#include "game/battle/combat/Damage.h"
#include "game/core/localization/LocalizedLabel.h"

namespace greenhold::battle {

class BossFightZoneTile;
class BossZoneEnemies;
class BridgeRoadGenerator;
class HeroesFactory;
class HeroesSquad;
class ISquadMember;
class UIFactory;

enum class ArenaBonusType {
    DamageBoost = 0,
    CriticalChance = 1,
    FireRate = 2,
    MoveSpeed = 3,
    Shield = 4,
    Heal = 5,
    HeroUpgrade = 6
};
DESCRIBE_ENUM(ArenaBonusType, DamageBoost, CriticalChance, FireRate, MoveSpeed, Shield, Heal, HeroUpgrade)

// One bonus of the arena's barrels: what it does, how much, and the text shown over the squad when it is picked.
struct ArenaBonusData : Asset {
    ArenaBonusType Type = ArenaBonusType::DamageBoost;
    // A factor for damage, critical chance and speed; a share of the maximum health for a heal. Above 1, only what
    // is above 1 is added.
    float Value = 1;
    // None shows nothing.
    TextKey TextValue;
    // False: only a shield, on the member that picks it, and a hero's upgrade work.
    bool ApplyToSquad = true;
    // Seconds of a burst of speed.
    float BonusDuration = 5;

    DESCRIBE(ArenaBonusData, (Asset), Type, Value, TextValue, ApplyToSquad, BonusDuration);
};

// What a bonus does to the squad, or to the member that picked it.
class ArenaBonusApplier {
public:
    explicit ArenaBonusApplier(HeroesFactory* heroes) : _heroesFactory(heroes) {}

    void Apply(ISquadMember& member, const ArenaBonusData& data);
    // What is added: what is above 1 of a factor above 1, else the whole value.
    static float Added(float value) { return value > 1 ? value - 1 : value; }
    static constexpr float ShieldArmor = 0.2f;
    static constexpr float ShieldShare = 0.5f;

private:
    HeroesFactory* _heroesFactory;
    Scope _speed;
};

// The pick-up over a bonus barrel: the first member of the squad to touch it gets it, once.
class ArenaBonus : public Component, public ContactListener {
public:
    using UseCallback = std::function<void(ISquadMember&, const ArenaBonusData&)>;

    void SetUseCallback(UseCallback callback) { _useCallback = std::move(callback); }
    const ArenaBonusData* Data() const { return _data; }
    bool IsActive = false;

private:
    void OnEnable() override { IsActive = true; }
    void OnTriggerEnter(Collider& other) override;

    const ArenaBonusData* _data = nullptr;
    float _destroyDelay = 1;
    Ref<Object> _activeObject;
    Ref<Object> _pickEffect;
    UseCallback _useCallback;

    DESCRIBE(ArenaBonus, (Component), _data, _destroyDelay, _activeObject, _pickEffect);
};

// A barrel that rolls round the arena on a circle until a shot or a hero breaks it, and shows its pick-up.
class ArenaBonusContainer : public Component, public IDamageable, public ContactListener {
public:
    void Init(Vec3 centre, float radius, float angle, Object& bonus);

    ShootingPriority GetShootingPriority() const override { return _shootingPriority; }
    Object& Transform() const override { return Owner(); }
    bool IsAlive() const override { return _isAlive; }
    bool IgnoreBackward() const override { return false; }
    float HealthValue() const override { return _healthValue; }
    void TakeDamage(const DamagedInfo&) override { Break(); }

    // Radians a second.
    float MoveSpeed = 0.1f;
    float Radius = 1.56f;
    static constexpr float BonusHeight = 1.85f;

private:
    void OnUpdate() override;
    void OnTriggerEnter(Collider& other) override;
    void OnCollisionEnter(Collider& other) override { OnTriggerEnter(other); }
    void Break();

    Ref<Object> _inner;
    Ref<Object> _whole;
    Ref<Object> _broken;
    Ref<Object> _bonus;
    Vec3 _centre{0};
    float _radius = 0;
    float _angle = 0;
    int _direction = 1;
    Vec3 _lastPosition{0};
    ShootingPriority _shootingPriority = ShootingPriority::Medium;
    float _healthValue = 1;
    bool _isAlive = false;

    DESCRIBE(ArenaBonusContainer, (Component), MoveSpeed, Radius, _inner, _whole, _broken, _shootingPriority,
             _healthValue);
};

// The text of a picked bonus, which rises over the squad and fades.
class ArenaBonusView : public Component {
public:
    void SetValue(const TextKey& key);

private:
    void OnEnable() override;
    Task<> Show();

    Ref<LocalizedLabel> _text;
    float _time = 1.2f;

    DESCRIBE(ArenaBonusView, (Component), _text, _time);
};

// Rolls bonus barrels into the arena now and then while the fight lasts.
class ArenaBonusManager : public Component {
public:
    void Inject(UIFactory& ui, HeroesFactory& heroes) {
        _uiFactory = &ui;
        _heroesFactory = &heroes;
    }

    void Load(BossFightZoneTile& arena, BossZoneEnemies& targets);
    void Activate();
    void Deactivate() { _spawning.CancelWork(); }
    void UseBonus(ISquadMember& member, const ArenaBonusData& data);
    bool HasHeroToUpgrade() const;
    // The barrel rolled in, or null when there is no bonus left to roll.
    Object* SpawnBarrel();
    const std::vector<TemplateOf<ArenaBonus>>& AvailableBonuses() const { return _availableBonuses; }

    static constexpr float RingInset = 6.5f;

private:
    Task<> Spawning();
    HeroesSquad* Squad() const;
    void CheckContent() const override;

    TemplateOf<ArenaBonusView> _bonusViewPrefab;
    TemplateOf<ArenaBonusContainer> _bonusBarrelPrefab;
    std::vector<TemplateOf<ArenaBonus>> _availableBonuses;
    float _minDelay = 10;
    float _maxDelay = 15;
    float _bonusRadius = 8;
    Ref<BossFightZoneTile> _zone;
    BossZoneEnemies* _bossZoneEnemies = nullptr;
    UIFactory* _uiFactory = nullptr;
    HeroesFactory* _heroesFactory = nullptr;
    std::unique_ptr<ArenaBonusApplier> _applier;
    Scope _spawning{this};

    DESCRIBE(ArenaBonusManager, (Component), _bonusViewPrefab, _bonusBarrelPrefab, _availableBonuses, _minDelay,
             _maxDelay);
};

} // namespace greenhold::battle
