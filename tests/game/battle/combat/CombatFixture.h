/*
 * Provides the shared ground for the combat tests: dummies that record the damage they take, and a
 * fixture that builds a battle around them. The fixture first serves and runs a project context,
 * then spawns the combat installer and readies the pool. Its helpers spawn dummies with a collider
 * and a set health, which tests then shoot at and inspect.
 */
#pragma once

#include "engine/assets/Content.h"
#include "engine/di/Context.h"
#include "game/battle/combat/Damage.h"
#include "game/battle/combat/Health.h"
#include "game/battle/combat/UnitStats.h"
#include "game/core/utility/ObjectPool.h"
#include "support/EngineTest.h"

namespace greenhold::battle {

// Something to shoot at, which remembers every hit.
class CombatDummy : public Component, public IDamageable {
public:
    ShootingPriority GetShootingPriority() const override { return Priority; }
    Object& Transform() const override { return Owner(); }
    bool IsAlive() const override { return Owner().Require<Health>().Value() > 0; }
    bool IgnoreBackward() const override { return Backward; }
    float HealthValue() const override { return Owner().Require<Health>().Value(); }
    // The hit is recorded before health changes and whether or not the dummy is still alive, so
    // blows on the dead show up in the list too.
    void TakeDamage(const DamagedInfo& info) override {
        Hits.push_back(info);
        Owner().Require<Health>().TakeDamage(info.Damage);
    }

    float BodyRadius() const override { return Radius; }

    // Sums the damage as dealt, not the health lost: a hit of 6 on a dummy with 5 health adds 6.
    float TotalDamage() const {
        float total = 0;
        for (const DamagedInfo& hit : Hits) total += hit.Damage;
        return total;
    }

    ShootingPriority Priority = ShootingPriority::Low;
    bool Backward = false;
    float Radius = 0;
    std::vector<DamagedInfo> Hits;

    DESCRIBE(CombatDummy, (Component), Priority, Backward, Radius);
};

// A hero as the squad sees it.
class SquadDummy : public CombatDummy, public ISquadMember {
public:
    battle::Health& GetHealth() const override { return Owner().Require<battle::Health>(); }
    Object& Transform() const override { return Owner(); }
    Vec3 Position() const override { return Owner().Position(); }
    // Throwing makes a test fail loudly if the code under test reaches for hooks.
    HookedHandler& GetHookedHandler() override { throw Error("no hooks here"); }
    // Wraps the bare number in a hit record so that it lands in the same list. The using
    // declaration below keeps the base's overload visible, which this one would otherwise hide.
    void TakeDamage(float damage) override { CombatDummy::TakeDamage({.Damage = damage}); }
    using CombatDummy::TakeDamage;

    DESCRIBE(SquadDummy, (CombatDummy));
};

// A small battle: damageables on the enemies' and the heroes' layers, a pool and the combat's collision matrix.
struct CombatTest : EngineTest {
    CombatTest() {
        // The battle's state of the whole run, which the shots ask of the project context.
        Context& project = Spawn("{Context: {autoRun: false}, BattleRunStateInstaller: {}}").Require<Context>();
        // The project context has autoRun off, so it is served and run by hand here, before the
        // combat installer is spawned.
        project.ServeProject();
        project.Run();
        Spawn("like: templates/battle/combat/installer\nCombatInstaller: ~");
        Pool.Initialize();
    }

    CombatDummy& Enemy(Vec3 at, float health = 100, const std::string& extra = "") {
        // Doubled braces are literal ones for fmt. The extra text goes in just before the closing
        // brace, so it must start with a comma, as in ", children: {...}".
        auto& dummy = Spawn(fmt::format("{{layer: Enemy, at: [{}, {}, {}], Health: {{}}, CombatDummy: {{}}, "
                                        "CapsuleCollider: {{radius: 0.4, height: 1.7, centre: [0, 0.85, 0]}}{}}}",
                                        at.x, at.y, at.z, extra))
                          .Require<CombatDummy>();
        // Sets the current health and its top together, so the dummy starts at full health.
        dummy.Owner().Require<Health>().SetValue(health);
        return dummy;
    }

    SquadDummy& Hero(Vec3 at, float health = 100) {
        auto& dummy = Spawn(fmt::format("{{layer: Player, at: [{}, {}, {}], Health: {{}}, SquadDummy: {{}}, "
                                        "CapsuleCollider: {{radius: 0.4, height: 1.7, centre: [0, 0.85, 0]}}}}",
                                        at.x, at.y, at.z))
                          .Require<SquadDummy>();
        dummy.Owner().Require<Health>().SetValue(health);
        return dummy;
    }

    template <class T>
    static TemplateOf<T> Template(const std::string& path) {
        return TemplateOf<T>(Content::Load<greenhold::Template>(path));
    }

    ObjectPool Pool;
};

} // namespace greenhold::battle
