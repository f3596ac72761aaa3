/*
 * Upgrades named heroes one at a time and checks what their specials change, on themselves and on
 * the squad around them. A hero is created from its content template by the fixture's factory,
 * given common starting numbers, and passed to HeroesUpgrade, which finds the configuration for
 * its name. Values that an upgrade replaces are copied beforehand, since the units are changed in
 * place. Whether gunners aim by themselves depends on the boss fight check, so that has to be set
 * before the upgrade.
 */
#include "game/battle/combat/AreaWeapons.h"
#include "game/battle/combat/Shields.h"
#include "game/battle/combat/Shooting.h"
#include "game/battle/combat/Weapons.h"
#include "game/battle/road/RoadFixture.h"
#include "game/battle/squad/HeroesUpgrade.h"

namespace greenhold::battle {
namespace {

// Each named hero of content, made from its own battle unit beside a plain soldier, and upgraded with its own
// configuration: what its special does is read off the units afterwards.
class HeroSpecialsTest : public RoadFixture {
protected:
    HeroSpecialsTest() {
        // Eli's healing asks the factory for the squad.
        Loaded->GetContext()->GetContainer().BindInstance(*Factory);
        Upgrades.Initialize();
        Upgrades.SetHeroesFactory(*Factory);
    }

    // Every hero gets the same health and critical chance whatever its template says, so the tests
    // can expect plain numbers such as 0.1 rising to 0.5. The path is built from the enum's name,
    // which must therefore match the template's.
    Hero& Named(HeroName name) {
        auto& source = Content::Load<Template>(fmt::format("templates/battle/squad/heroes/{}", EnumName(name)));
        Hero& hero = *Factory->Create(TemplateOf<Hero>(source));
        hero.Name = name;
        hero.Stats.Base.Health = 200;
        hero.Stats.Attack.CriticalChance = 0.1f;
        hero.GetHealth().SetValue(200);
        return hero;
    }
    const HeroUpgradeConfig& ConfigOf(HeroName name) {
        return Content::Load<HeroUpgradeConfig>(fmt::format("balance/battle/heroes/upgrades/{}", EnumName(name)));
    }

    // Built after the fixture's constructor has finished and before this class's own body runs, so
    // the configurations load into a scene that is ready, and the body can initialize the object.
    HeroesUpgrade Upgrades{Content::Load<HeroUpgradeConfigsCollection>("balance/battle/heroes/upgrade-configs")};
};

TEST_F(HeroSpecialsTest, GunnersTakeTheirUpgradeWeaponAsTheirKindWantsIt) {
    for (const HeroName name : {HeroName::Zezeziv, HeroName::Eli, HeroName::Cowghoul, HeroName::Aizek}) {
        Hero& hero = Named(name);
        // A copy, because the upgrade overwrites the current stats, and Cowghoul's kept values are
        // compared with the old ones.
        const WeaponStats before = hero.Shooting->CurrentStats();
        Upgrades.SetBossFightCheck([] { return true; });
        Upgrades.Upgrade(hero);
        const WeaponConfig& weapon = *ConfigOf(name).Weapon;
        const WeaponStats& now = hero.Shooting->CurrentStats();
        // The address is compared, so the hero must hold the very weapon object of its
        // configuration and not one with equal numbers.
        EXPECT_EQ(hero.Shooting->WeaponConfig, &weapon) << EnumName(name);
        EXPECT_EQ(hero.Shooting->Aiming(), ShootingAiming::AutoAim) << EnumName(name);
        EXPECT_EQ(now.Damage, weapon.Stats.Damage) << EnumName(name);
        // Cowghoul's shots fly and pierce as before; Aizek fires two at once.
        const bool keeps = name == HeroName::Cowghoul;
        EXPECT_FLOAT_EQ(now.ProjectileLifetime, keeps ? before.ProjectileLifetime : weapon.Stats.ProjectileLifetime);
        EXPECT_EQ(now.ProjectilePenetration, keeps ? before.ProjectilePenetration : weapon.Stats.ProjectilePenetration);
        EXPECT_EQ(now.ProjectilesPerShot, name == HeroName::Aizek ? 2 : weapon.Stats.ProjectilesPerShot);
        // Zezeziv alone changes into his upgraded figure.
        if (hero.UpgradedAppearance) EXPECT_EQ(hero.UpgradedAppearance->IsActive(), name == HeroName::Zezeziv);
    }
    // Out of the boss fight nobody aims by himself.
    Upgrades.SetBossFightCheck([] { return false; });
    // A fresh hero, since the one from the loop is already upgraded and aims by himself.
    Hero& zezeziv = Named(HeroName::Zezeziv);
    const ShootingAiming aiming = zezeziv.Shooting->Aiming();
    Upgrades.Upgrade(zezeziv);
    EXPECT_EQ(zezeziv.Shooting->Aiming(), aiming);
}

TEST_F(HeroSpecialsTest, AKeptFlightAndPenetrationComeFromTheGunInHand) {
    // A weapon with a lifetime and penetration of its own, 3 and 4, so that kept values can be
    // told from taken ones. The assertion on the lifetime below guards that difference.
    Global<Content>().AddText("balance/test/long-shot", R"(type: HeroUpgradeConfig
heroName: Cowghoul
weapon: {like: balance/battle/heroes/weapons/CowghoulUpgrade, stats: {projectileLifetime: 3, projectilePenetration: 4}}
)");
    const auto& config = Content::Load<HeroUpgradeConfig>("balance/test/long-shot");
    Hero& hero = Named(HeroName::Cowghoul);
    const WeaponStats before = hero.GetWeaponConfig().Stats;
    ASSERT_NE(before.ProjectileLifetime, 3);
    TakeUpgradeWeapon keep;
    keep.KeepFlightAndPenetration = true;
    keep.Apply({.Upgraded = hero, .Config = config});
    EXPECT_FLOAT_EQ(hero.Shooting->CurrentStats().ProjectileLifetime, before.ProjectileLifetime);
    EXPECT_EQ(hero.Shooting->CurrentStats().ProjectilePenetration, before.ProjectilePenetration);
    // The rest of the weapon does change hands: keeping covers the flight and the penetration, and
    // the critical multiplier is the new one.
    EXPECT_FLOAT_EQ(hero.Shooting->CurrentStats().CriticalMultiplier, config.Weapon->Stats.CriticalMultiplier);

    Hero& other = Named(HeroName::Cowghoul);
    // Without the flag the same configuration brings its own lifetime, which shows that the flag
    // made the difference above.
    TakeUpgradeWeapon().Apply({.Upgraded = other, .Config = config});
    EXPECT_FLOAT_EQ(other.Shooting->CurrentStats().ProjectileLifetime, 3);
}

TEST_F(HeroSpecialsTest, MicoelaAndFridaySharpenTheirOwnShotsOnly) {
    Hero& soldier = AddUnit(HeroName::Default, 100);
    soldier.Stats.Attack.CriticalChance = 0.1f;
    Hero& micoela = Named(HeroName::Micoela);
    Upgrades.Upgrade(micoela);
    EXPECT_EQ(micoela.Shooting->CurrentStats().ProjectilePenetration, 6);
    // Both heroes start from 0.1: Micoela rises to 0.5 and Friday to 0.2, while the soldier in the
    // same squad stays at 0.1.
    EXPECT_FLOAT_EQ(micoela.Stats.Attack.CriticalChance, 0.5f);

    Hero& friday = Named(HeroName::Friday);
    Upgrades.Upgrade(friday);
    EXPECT_FLOAT_EQ(friday.Stats.Attack.CriticalChance, 0.2f);
    EXPECT_EQ(friday.Shooting->CurrentStats().ProjectilesPerShot, 2);
    EXPECT_EQ(friday.Shooting->CurrentStats().ShootingSpreadAngle, 4);
    EXPECT_FLOAT_EQ(soldier.Stats.Attack.CriticalChance, 0.1f);
}

TEST_F(HeroSpecialsTest, LasloMakesTheStandingShieldsUnbreakableAndHisFlamesReachFurther) {
    Hero& shielded = AddUnit(HeroName::Default, 100);
    Hero& bare = AddUnit(HeroName::Default, 100);
    // The shield has to be up before Laslo is upgraded, since the special works on shields that
    // are standing. The other soldier has none and must not be given one.
    shielded.Shield->AddShield({.Health = 10, .Armor = 1});
    Hero& laslo = Named(HeroName::Laslo);
    auto* flames = laslo.Owner().GetInChildren<FlameThrower>();
    ASSERT_NE(flames, nullptr);
    ASSERT_NE(flames->Zone(), nullptr);
    const Object& zone = flames->Zone()->Owner();
    // Taken before the upgrade, because zone refers to the live object. With a scale of 4 at
    // position 1, say, this is 3, and the upgraded scale is 4.5.
    const float reach = zone.LocalScale().z - zone.LocalPosition().z;
    Upgrades.Upgrade(laslo);
    EXPECT_FLOAT_EQ(zone.LocalScale().z, reach * 1.5f);
    // A hundred times the shield's health: the shield stays up and nothing passes through to the
    // soldier.
    shielded.TakeDamage(1000);
    EXPECT_TRUE(shielded.Shield->IsActive());
    EXPECT_FLOAT_EQ(shielded.GetHealth().Value(), 100);
    EXPECT_FALSE(bare.Shield->IsActive());
}

TEST_F(HeroSpecialsTest, RobertLightsHisRingAndTheWholeSquadRegenerates) {
    Hero& soldier = AddUnit(HeroName::Default, 100);
    Hero& robert = Named(HeroName::Robert);
    // The ring is switched off until the upgrade, so the search has to include inactive objects.
    auto* ring = robert.Owner().GetInChildren<PoisonRing>(Inactive::Include);
    ASSERT_NE(ring, nullptr);
    EXPECT_FALSE(ring->Owner().IsActive());
    Upgrades.Upgrade(robert);
    EXPECT_TRUE(ring->Owner().IsActive());
    // Robert is the source of regeneration for the whole squad, himself included.
    for (Hero* each : {&soldier, &robert}) EXPECT_EQ(each->GetHealth().RegenerationSource(), &robert);
    // Half the health goes first, to leave room for healing. Two seconds at 5 % then return 10 %
    // of the maximum, 10 out of 100 for example.
    soldier.GetHealth().TakeDamage(soldier.GetHealth().MaxValue() / 2);
    // 5 % of the maximum each second.
    EXPECT_FLOAT_EQ(soldier.GetHealth().TryRegenerate(2), soldier.GetHealth().MaxValue() * 0.1f);
}

TEST_F(HeroSpecialsTest, EliStartsHealingTheSquadAtOnce) {
    Hero& hurt = AddUnit(HeroName::Default, 100);
    hurt.GetHealth().TakeDamage(60);
    Upgrades.Upgrade(Named(HeroName::Eli));
    // No step is taken after the upgrade, so the first healing must come with the upgrade itself.
    // The soldier was left with 40.
    EXPECT_GT(hurt.GetHealth().Value(), 40);
}

TEST_F(HeroSpecialsTest, HeroesWithoutASpecialChangeOnlyTheirNumbers) {
    for (const HeroName name : {HeroName::BlackWidow, HeroName::Rain, HeroName::Stranger, HeroName::Chitman})
        EXPECT_TRUE(ConfigOf(name).Specials.empty()) << EnumName(name);
}

} // namespace
} // namespace greenhold::battle
