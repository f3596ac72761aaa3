#pragma once

#include <functional>
#include <memory>

#include "engine/base/Describe.h"
#include "game/battle/squad/HeroStatsUpgrade.h"

namespace greenhold::battle {

class Hero;
class HeroesFactory;
class HeroesSquad;
struct HeroUpgradeConfig;

// What an effect of an upgrade works with. Lives for one upgrade.
struct HeroSpecialContext {
    Hero& Upgraded;
    const HeroUpgradeConfig& Config;
    // Null for a hero who stands in no squad.
    HeroesSquad* Squad = nullptr;
    HeroesFactory* Factory = nullptr;
    bool IsBossFight = false;

    // The upgraded hero, or every living hero of the squad.
    void ForEach(bool wholeSquad, const std::function<void(Hero&)>& action) const;
};

// One thing that a hero's upgrade does beyond its numbers. The effects of a configuration run in the order written.
struct HeroSpecial {
    virtual ~HeroSpecial() = default;
    virtual void Apply(const HeroSpecialContext& context) const = 0;

    DESCRIBE(HeroSpecial, ());
};

// The hero changes into its upgraded figure, which holds its own gun.
struct WearUpgradedAppearance : HeroSpecial {
    void Apply(const HeroSpecialContext& context) const override;
    DESCRIBE(WearUpgradedAppearance, (HeroSpecial));
};

// The hero takes up the configuration's weapon; nothing without one.
struct TakeUpgradeWeapon : HeroSpecial {
    void Apply(const HeroSpecialContext& context) const override;

    // The projectiles keep how long they fly and how many they pierce from the gun in hand.
    bool KeepFlightAndPenetration = false;
    // 0 keeps the weapon's own.
    int ProjectilesPerShot = 0;

    DESCRIBE(TakeUpgradeWeapon, (HeroSpecial), KeepFlightAndPenetration, ProjectilesPerShot);
};

// The squad's current state takes the hero in again, for its changed figure or gun.
struct RejoinSquadState : HeroSpecial {
    void Apply(const HeroSpecialContext& context) const override;
    DESCRIBE(RejoinSquadState, (HeroSpecial));
};

struct AimByItselfInBossFight : HeroSpecial {
    void Apply(const HeroSpecialContext& context) const override;
    DESCRIBE(AimByItselfInBossFight, (HeroSpecial));
};

// One stat changed as the upgrade's numbers change it, but for the hero or for the whole squad.
struct ChangeStat : HeroSpecial {
    void Apply(const HeroSpecialContext& context) const override;

    bool WholeSquad = false;
    HeroStatsUpgradeType Stat = HeroStatsUpgradeType::Damage;
    OperationType Operation = OperationType::Multiply;
    float Value = 1;

    DESCRIBE(ChangeStat, (HeroSpecial), WholeSquad, Stat, Operation, Value);
};

// A shield worth a share of each one's own health.
struct AddShield : HeroSpecial {
    void Apply(const HeroSpecialContext& context) const override;

    bool WholeSquad = false;
    float HealthShare = 0.5f;
    // The part of a hit that the shield takes.
    float Armor = 0;

    DESCRIBE(AddShield, (HeroSpecial), WholeSquad, HealthShare, Armor);
};

// The squad's shields that stand now never break.
struct MakeShieldsImpenetrable : HeroSpecial {
    void Apply(const HeroSpecialContext& context) const override;
    DESCRIBE(MakeShieldsImpenetrable, (HeroSpecial));
};

struct SetPenetration : HeroSpecial {
    void Apply(const HeroSpecialContext& context) const override;

    int Count = 1;

    DESCRIBE(SetPenetration, (HeroSpecial), Count);
};

struct SetProjectiles : HeroSpecial {
    void Apply(const HeroSpecialContext& context) const override;

    int Count = 1;
    int SpreadAngle = 0;

    DESCRIBE(SetProjectiles, (HeroSpecial), Count, SpreadAngle);
};

// The hero's flame thrower reaches further, and its flames grow with it.
struct LengthenFlames : HeroSpecial {
    void Apply(const HeroSpecialContext& context) const override;

    float Factor = 1;
    float EffectScale = 1;

    DESCRIBE(LengthenFlames, (HeroSpecial), Factor, EffectScale);
};

// Every living hero is healed by a share of its own maximum; the upgraded hero counts what was missing.
struct HealSquad : HeroSpecial {
    void Apply(const HeroSpecialContext& context) const override;

    float Share = 0.5f;

    DESCRIBE(HealSquad, (HeroSpecial), Share);
};

// Green helpers with the hero's gun, shares of its first damage and of its health.
struct CallGreenUnits : HeroSpecial {
    void Apply(const HeroSpecialContext& context) const override;

    int Count = 1;
    float DamageShare = 1;
    float HealthShare = 1;

    DESCRIBE(CallGreenUnits, (HeroSpecial), Count, DamageShare, HealthShare);
};

// The ring round the hero wakes with the hero's stats and hurts what stands in it.
struct LightPoisonRing : HeroSpecial {
    void Apply(const HeroSpecialContext& context) const override;

    float Time = 1;
    float DamageMultiplier = 1;
    // Between two hits.
    float DamageDelay = 1;

    DESCRIBE(LightPoisonRing, (HeroSpecial), Time, DamageMultiplier, DamageDelay);
};

// Every living hero regains this share of its maximum health, the upgraded hero as its source.
struct RegenerateSquad : HeroSpecial {
    void Apply(const HeroSpecialContext& context) const override;

    float Percent = 0;

    DESCRIBE(RegenerateSquad, (HeroSpecial), Percent);
};

struct ActivateSquadHealing : HeroSpecial {
    void Apply(const HeroSpecialContext& context) const override;
    DESCRIBE(ActivateSquadHealing, (HeroSpecial));
};

} // namespace greenhold::battle
