#include "game/settlement/combat/Enemies.h"
#include "game/settlement/combat/Shooter.h"
#include "support/EngineTest.h"

namespace greenhold::settlement {
namespace {

class ShooterTest : public EngineTest {
protected:
    struct Target {
        std::unique_ptr<Destructible> Health;
        std::unique_ptr<EnemyData> Data;
    };

    Destructible& Add(const std::string& name, Vec3 at, TargetPriority priority) {
        Target& target = _targets.emplace_back();
        Object& body = Object::Create(name);
        body.SetPosition(at);
        target.Health = std::make_unique<Destructible>(body, nullptr, 100, 2);
        target.Data = std::make_unique<EnemyData>();
        target.Data->TakeDamagePriority = priority;
        _enemies.RegisterEnemy(*target.Health, *target.Data);
        return *target.Health;
    }
    Shooter& Make(ShooterStats stats) {
        _shooter.emplace(_enemies, _body, _damage, stats, _pool);
        return *_shooter;
    }
    std::string VictimName() const { return _shooter->Victim() ? _shooter->Victim()->Transform->Name() : "none"; }

    Enemies _enemies;
    ObjectPool _pool;
    ModValue _damage{10};
    Object& _body = Object::Create("Shooter");
    std::vector<Target> _targets;
    std::optional<Shooter> _shooter;
};

// The highest priority wins even when farther; among equals the nearer, then the first registered; the unhittable
// and those out of range are never chosen.
TEST_F(ShooterTest, TakesTheMostWantedThenTheNearestInRange) {
    struct Case {
        const char* Name;
        std::vector<std::tuple<const char*, float, TargetPriority, bool>> Targets;
        const char* Chosen;
    };
    using enum TargetPriority;
    const Case cases[] = {
        {"priority over distance", {{"Near", 3, Low, true}, {"Far", 9, High, true}}, "Far"},
        {"nearer among equals", {{"Far", 9, Medium, true}, {"Near", 3, Medium, true}}, "Near"},
        {"first at equal distance", {{"First", 5, Medium, true}, {"Second", 5, Medium, true}}, "First"},
        {"unhittable passed over", {{"Stunned", 2, High, false}, {"Raider", 6, Low, true}}, "Raider"},
        {"out of range", {{"Beyond", 11, High, true}}, "none"},
    };
    for (const Case& each : cases) {
        for (Target& target : _targets) target.Health->IsAlive = false;
        for (const auto& [name, distance, priority, hittable] : each.Targets)
            Add(name, Vec3(distance, 0, 0), priority).IsHittable = hittable;
        Make({.Range = 10}).Update();
        EXPECT_EQ(VictimName(), each.Chosen) << each.Name;
    }
}

// A shot waits for its countdown, lands 0.2 s after it leaves on the victim it left for, and a shooter that is gone
// by then deals nothing.
TEST_F(ShooterTest, AShotLandsOnItsVictimAfterItsFlightAndOnlyWhileTheShooterLasts) {
    Destructible& first = Add("First", Vec3(4, 0, 0), TargetPriority::Low);
    Shooter& shooter = Make({.Countdown = 2, .CritChance = 1, .CritDamageMultiplier = 2, .Range = 10});
    int newVictims = 0;
    shooter.NewVictimFound.Subscribe(&Own, [&] { ++newVictims; });
    Step();
    shooter.Update();
    EXPECT_EQ(newVictims, 1);
    ASSERT_TRUE(shooter.IsShootReady());
    shooter.ApproveShoot();
    shooter.ApproveShoot();
    EXPECT_FALSE(shooter.IsShootReady());

    // A more wanted target comes; the shot in flight still lands on the first, critically, once.
    Destructible& second = Add("Second", Vec3(5, 0, 0), TargetPriority::High);
    shooter.Update();
    EXPECT_EQ(VictimName(), "First");
    Play(0.15f);
    EXPECT_EQ(first.Health.Value(), 100);
    Play(0.1f);
    EXPECT_EQ(first.Health.Value(), 80);

    first.IsAlive = false;
    Play(2);
    shooter.Update();
    EXPECT_EQ(VictimName(), "Second");
    shooter.ApproveShoot();
    _shooter.reset();
    Play(0.5f);
    EXPECT_EQ(second.Health.Value(), 100);
}

} // namespace
} // namespace greenhold::settlement
