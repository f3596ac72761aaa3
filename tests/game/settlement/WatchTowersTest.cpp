#include "engine/assets/Content.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "game/economy/estates/LevelEstates.h"
#include "game/presentation/combat/Guns.h"
#include "game/settlement/combat/Enemies.h"
#include "game/settlement/construction/ConstructionSite.h"
#include "game/settlement/defence/towers/BlackWidowShooting.h"
#include "game/settlement/defence/towers/Defences.h"
#include "game/settlement/defence/towers/RadiusDisplayer.h"
#include "game/settlement/defence/towers/ShootingConstruction.h"
#include "game/settlement/defence/towers/TowerShooters.h"
#include "game/settlement/defence/towers/WatchTower.h"
#include "game/settlement/survivors/InGameSurvivor.h"
#include "game/settlement/survivors/LocationSurvivors.h"
#include "game/settlement/survivors/WorkerToBuildingAssignator.h"
#include "support/TownTest.h"

namespace greenhold::settlement {
namespace {

class WatchTowersTest : public TownTest {
protected:
    void SetUp() override {
        TownTest::SetUp();
        Buy(EstateGroup::WATCH_TOWER_2);
        DismissNewFeatures();
    }
    WatchTower& Tower() {
        return *Get<Buildings>().GetBuildingPlace(EstateGroup::WATCH_TOWER_2)->Owner().GetInChildren<WatchTower>();
    }
};

// At a scene start the group's level decides and adds a tenth a level past the table; a purchase during play keeps
// to the table.
TEST_F(WatchTowersTest, ALevelPastTheTableAddsATenthOfTheLastDamageOnlyAtAStart) {
    WatchTower& tower = Tower();
    const auto& stats = tower.Stats;
    ASSERT_EQ(stats.size(), 4u);
    struct Case {
        int Level;
        bool AtStart;
        float Damage;
    };
    const Case cases[] = {
        {1, true, stats[0].Damage},  {3, false, stats[2].Damage},       {4, true, stats[3].Damage * 1.1f},
        {4, false, stats[3].Damage}, {6, true, stats[3].Damage * 1.3f}, {6, false, stats[3].Damage},
    };
    Object& view = tower.Owner();
    for (const Case& each : cases) {
        if (each.AtStart)
            tower.OnGroupLevelChanged(each.Level);
        else
            tower.OnViewUpdated(each.Level, view);
        EXPECT_FLOAT_EQ(tower.Damage().BaseValue(), each.Damage) << each.Level << (each.AtStart ? " start" : " play");
    }
}

TEST_F(WatchTowersTest, AWorkerClimbsUpAndComesDownWhenHeIsTakenOff) {
    Play("wait 1");
    Get<WorkerToBuildingAssignator>().AddWorker(Tower(), false);
    ASSERT_EQ(Tower().Workers.Count(), 1);
    const Object& worker = Get<LocationSurvivors>().SurvivorObjects.At(Tower().Workers[0])->Owner();
    Play("wait 25");
    EXPECT_TRUE(Tower().IsManned());
    EXPECT_GT(worker.Position().y, 2);
    EXPECT_LT(Distance(worker.Position() * Vec3(1, 0, 1), Tower().Owner().Position() * Vec3(1, 0, 1)), 0.5f);

    Tower().Workers.Remove(Tower().Workers[0]);
    Play("wait 1");
    EXPECT_FALSE(Tower().IsManned());
    EXPECT_LT(worker.Position().y, 0.1f);
}

// An upgrade gives the tower a new view: its worker is seated on it once the frame is done, with a shooter on the
// new level's stats; one taken off before then stays down.
TEST_F(WatchTowersTest, AnUpgradeSeatsTheWorkerOnTheNewViewUnlessHeWasTakenOffMeanwhile) {
    Play("wait 1");
    Get<WorkerToBuildingAssignator>().AddWorker(Tower(), false);
    Play("wait 25");
    const IWatchTowerShooter* before = Tower().MannedSeat();
    ASSERT_NE(before, nullptr);

    Buy(EstateGroup::WATCH_TOWER_2);
    Play("wait 0.05");
    const IWatchTowerShooter* after = Tower().MannedSeat();
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before);
    EXPECT_FLOAT_EQ(after->GetShooter()->Stats.Damage, Tower().Stats[1].Damage);
    const Object& worker = after->Seated()->Owner();
    EXPECT_LT(Distance(worker.Position(), after->Transform().Position()), 0.01f);

    Buy(EstateGroup::WATCH_TOWER_2);
    Tower().Workers.Remove(Tower().Workers[0]);
    Play("wait 1");
    EXPECT_FALSE(Tower().IsManned());
    EXPECT_LT(worker.Position().y, 0.1f);
}

// A catapult's operator winds it and loads a stone before his first shot, and its stones hurt the raiders once they
// stand at the gate: a stone lands where its victim was when it left.
TEST_F(WatchTowersTest, ACatapultReloadsFirstThenFlingsStonesAtTheRaiders) {
    LevelEstates& estates = Get<LevelEstates>();
    auto& gate = dynamic_cast<ConstructableEstateRecord&>(*estates.GetRecord("GATE_1"));
    for (Estate* condition : estates.UnmetRequirements(gate))
        if (!estates.IsObtained(*condition)) estates.Buy(*condition);
    Get<ConstructionSite>().BuildImmediately_CHEATSONLY(gate);
    Buy(EstateGroup::CATAPULT_1);
    Play("wait 1");
    WatchTower& catapult =
        *Get<Buildings>().GetBuildingPlace(EstateGroup::CATAPULT_1)->Owner().GetInChildren<WatchTower>();
    EXPECT_EQ(catapult.GetWorkType(), WorkType::Catapult);
    Get<WorkerToBuildingAssignator>().AddWorker(catapult, false);
    Play("wait 25");
    ASSERT_TRUE(catapult.IsManned());

    std::vector<Ref<Destructible>> raiders;
    Get<Enemies>().Added.Subscribe(&catapult, [&](Destructible& raider) { raiders.emplace_back(raider); });
    Play(R"(cheat raid-0
until log "raiders" within 30
until log "[CATAPULT] Catapult1 reloads" within 90
until log "[CATAPULT] Catapult1 fires" within 10
wait 30)");
    ASSERT_FALSE(raiders.empty());
    const auto hurt = std::ranges::count_if(raiders, [](const Ref<Destructible>& raider) {
        return !raider || !raider->IsAlive || raider->Health.Value() < raider->MaxHealth;
    });
    EXPECT_GT(hurt, 0);
}

// Two colliders of one enemy inside the blast: it is hit once; one outside is not hit.
TEST_F(WatchTowersTest, ABlastHurtsEachEnemyInItOnce) {
    const auto spawn = [&](Vec3 at) -> Destructible& {
        Object& body = Object::Create("Target");
        body.SetLayer(Layer::Named("Enemy"));
        body.SetPosition(at);
        auto& health = body.Add<CommonDestructibleGameObject>();
        for (const float x : {-0.3f, 0.3f}) {
            Object& part = Object::Create("Part", &body);
            part.SetLayer(Layer::Named("Enemy"));
            part.SetLocalPosition(Vec3(x, 1, 0));
            part.Add<SphereCollider>().SetRadius(0.5f);
        }
        return *health.GetDestructible();
    };
    Destructible& near = spawn(Vec3(40, 0, 40));
    Destructible& far = spawn(Vec3(40, 0, 48));
    Play("wait 0.1");
    EXPECT_EQ(HitEnemiesAround(Vec3(40, 0, 41), 3, 10, Vec3(0)), 1);
    EXPECT_FLOAT_EQ(near.MaxHealth - near.Health.Value(), 10);
    EXPECT_FLOAT_EQ(far.Health.Value(), far.MaxHealth);
}

// The top level's grenadier lobs a grenade at a raider standing at the gate; taken off during a throw, he keeps no
// grenade in his hand and the tower stays quiet.
TEST_F(WatchTowersTest, TheTopLevelsGrenadierHurtsRaidersAndDropsHisThrowWhenTakenOff) {
    LevelEstates& estates = Get<LevelEstates>();
    auto& gate = dynamic_cast<ConstructableEstateRecord&>(*estates.GetRecord("GATE_1"));
    for (Estate* condition : estates.UnmetRequirements(gate))
        if (!estates.IsObtained(*condition)) estates.Buy(*condition);
    Get<ConstructionSite>().BuildImmediately_CHEATSONLY(gate);
    Buy(EstateGroup::WATCH_TOWER_2);
    Buy(EstateGroup::WATCH_TOWER_2);
    Play("wait 1");
    Get<WorkerToBuildingAssignator>().AddWorker(Tower(), false);
    Play("wait 25");
    ASSERT_NE(dynamic_cast<const ThrowerOnWatchTower*>(Tower().MannedSeat()), nullptr);

    std::vector<Ref<Destructible>> raiders;
    Get<Enemies>().Added.Subscribe(&Tower(), [&](Destructible& raider) { raiders.emplace_back(raider); });
    Play(
        "cheat raid-0\n until log \"raiders\" within 30\n until log \"[WATCH TOWER] WatchTower2 spots\" within "
        "90");
    Play("wait 20");
    EXPECT_GT(std::ranges::count_if(raiders,
                                    [](const Ref<Destructible>& raider) {
                                        return !raider || !raider->IsAlive ||
                                               raider->Health.Value() < raider->MaxHealth;
                                    }),
              0);

    const auto grenadesInHand = [&] {
        int held = 0;
        for (const SimpleProjectile* grenade : Tower().Owner().GetScene().Root().GetAllInChildren<SimpleProjectile>())
            if (grenade->Key() == "templates/defence/towers/grenade" && grenade->Owner().Parent() &&
                grenade->Owner().Parent()->GetInParents<InGameSurvivor>())
                ++held;
        return held;
    };
    Play("cheat raid-0\n until log \"raiders\" within 30\n wait 30");
    for (int frame = 0; frame < 120 && grenadesInHand() == 0; ++frame) Play("wait 0.016");
    ASSERT_EQ(grenadesInHand(), 1);
    Tower().Workers.Remove(Tower().Workers[0]);
    Play("wait 1");
    EXPECT_FALSE(Tower().IsManned());
    EXPECT_EQ(grenadesInHand(), 0);
}

// The marksman takes her own long rifle up the tower. While she has a living raider in her sights a ring lies under
// it and a line runs from her muzzle to it; once it is dead they follow her next victim or go; taken off, she hides
// them and puts the rifle down.
TEST_F(WatchTowersTest, TheMarksmanRingsHerTargetAndDrawsHerAimWhileItLives) {
    Play("wait 1");
    LocationSurvivors& survivors = Get<LocationSurvivors>();
    Survivor& marksman = survivors.AddNewWorker(Content::Load<SurvivorData>("balance/survivors/heroes/black-widow"));
    Play("wait 1");
    Tower().Workers.Add(&marksman);
    Play("wait 25");
    ASSERT_TRUE(Tower().IsManned());
    const IWatchTowerShooter& seat = *Tower().MannedSeat();
    Object& figure = seat.Seated()->Owner();
    auto* aim = figure.GetInChildren<BlackWidowShooting>();
    ASSERT_NE(aim, nullptr);
    const Weapon* rifle = figure.GetInChildren<Weapon>();
    ASSERT_NE(rifle, nullptr);
    EXPECT_EQ(rifle->Owner().Require<Renderer>().Model, &Content::Load<Model>("models/weapons/long-rifle"));
    Object& marker = *figure.Find("TargetMarker");
    auto& line = figure.Find("AimingLine")->Require<LineShape>();
    EXPECT_FALSE(marker.IsActive());

    Play(R"(cheat raid-0
until log "[WATCH TOWER] WatchTower2 spots" within 90
wait 0.1)");
    Destructible* victim = seat.GetShooter()->Victim();
    ASSERT_NE(victim, nullptr);
    EXPECT_TRUE(marker.IsActive());
    // Both were placed before this frame's steps and turns.
    EXPECT_LT(Distance(marker.Position(), victim->Transform->Position()), 0.3f);
    ASSERT_TRUE(line.Owner().IsActive());
    ASSERT_EQ(line.Points.size(), 2u);
    EXPECT_LT(Distance(line.Points[0], rifle->ShootingPoint->Position()), 0.5f);
    EXPECT_FLOAT_EQ(line.Points[1].y, BlackWidowShooting::LineEndHeight);

    // Dead, it leaves her sights: the ring moves to the next raider she picks, or goes.
    const Ref<Destructible> dead = *victim;
    victim->Hit(victim->Health.Value() + 1000, DamageType::Bullet, victim->Transform->Position());
    Play("wait 0.05");
    const Destructible* next = seat.GetShooter()->Victim();
    ASSERT_NE(next, dead.Get());
    EXPECT_EQ(marker.IsActive(), next != nullptr);
    EXPECT_EQ(line.Owner().IsActive(), next != nullptr);
    if (next) EXPECT_LT(Distance(marker.Position(), next->Transform->Position()), 0.3f);

    Tower().Workers.Remove(&marksman);
    Play("wait 0.1");
    EXPECT_FALSE(marker.IsActive());
    EXPECT_FALSE(line.Owner().IsActive());
    EXPECT_EQ(figure.GetInChildren<Weapon>(), nullptr);
}

TEST_F(WatchTowersTest, DefencesListEveryTowerOnce) {
    const auto& towers = Get<Defences>().WatchTowers();
    // Five watch towers and two catapults.
    EXPECT_EQ(towers.size(), 7u);
    EXPECT_EQ(std::ranges::count(towers, Ref<WatchTower>(Tower())), 1);
}

// A circle hangs centred on its target and follows it; hiding what shows none does nothing, and after hiding all a
// new circle is a pooled one.
TEST_F(WatchTowersTest, RangeCirclesHangOnTheirTargetsAndGoBackToTheirPool) {
    RadiusDisplayer& radius = Get<RadiusDisplayer>();
    Object& tower = Tower().Owner();
    Object& other = Get<Buildings>().GetBuildingPlace(EstateGroup::WATCH_TOWER_1)->Owner();
    radius.HideRadius(tower);
    radius.ShowRadius(tower, 15);
    radius.ShowRadius(other, 16);
    const auto circle = [](const Object& target) -> const RadiusShape* {
        for (int i = 0; i < target.ChildCount(); ++i)
            if (const auto* shape = target.Child(i).Get<RadiusShape>(); shape && target.Child(i).IsActive())
                return shape;
        return nullptr;
    };
    const RadiusShape* shown = circle(tower);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Owner().LocalPosition(), Vec3(0));
    EXPECT_TRUE(radius.IsShown(tower));

    const RadiusShape* otherShown = circle(other);
    ASSERT_NE(otherShown, nullptr);

    radius.HideRadius(tower);
    EXPECT_EQ(circle(tower), nullptr);
    EXPECT_EQ(circle(other), otherShown);
    radius.HideAll();
    EXPECT_EQ(circle(other), nullptr);
    radius.ShowRadius(tower, 18);
    const RadiusShape* again = circle(tower);
    EXPECT_TRUE(again == shown || again == otherShown);
}

} // namespace
} // namespace greenhold::settlement
