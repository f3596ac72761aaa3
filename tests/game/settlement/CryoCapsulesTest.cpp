#include "engine/assets/Content.h"
#include "game/core/triggers/GameObserversUpdater.h"
#include "game/settlement/capsules/CryoCapsules.h"
#include "game/settlement/survivors/LocationSurvivors.h"
#include "game/settlement/survivors/WorkersSpawner.h"
#include "support/GameTest.h"

namespace greenhold::settlement {
namespace {

class CryoCapsules : public GameTest {
protected:
    const GameObserver& Trigger(const std::string& path) {
        return Content::Load<GameObserver>("balance/triggers/" + path);
    }
    CryoCapsuleSystem& System() { return Get<CryoCapsuleSystem>(); }
    std::vector<CryoCapsuleBehaviour*> Placed() {
        std::vector<CryoCapsuleBehaviour*> placed;
        for (const Ref<CryoCapsuleBehaviour>& capsule : System().CapsuleBehaviours())
            if (capsule) placed.push_back(&*capsule);
        return placed;
    }
};

TEST_F(CryoCapsules, OnlyTheHouseMakesThemHittableAndOneLaidAfterItIsHittableAtOnce) {
    Enter("Main");
    Play("cheat road-capsules\n wait 0.1");
    ASSERT_EQ(Placed().size(), 3u);
    for (CryoCapsuleBehaviour* capsule : Placed()) {
        EXPECT_FALSE(capsule->IsHitable());
        // A tap would be refused.
        EXPECT_FALSE(capsule->GetDestructible()->Hit(5, DamageType::PlayerTap, {}));
    }
    Get<GameObserversUpdater>().Shoot(Trigger("construction/FirstHouseBuilt"));
    Play("wait 0.1");
    for (CryoCapsuleBehaviour* capsule : Placed()) EXPECT_TRUE(capsule->IsHitable());

    // A capsule that the road lays later, as after a won battle, can be opened too.
    Object& step = Object::Create("LateStep");
    CryoCapsuleBehaviour* late = System().CreateCapsule(25, step);
    ASSERT_TRUE(late);
    Play("wait 0.1");
    EXPECT_TRUE(late->IsHitable());
    EXPECT_TRUE(late->GetDestructible()->IsAlive);
    EXPECT_FALSE(System().CreateCapsule(3, step));
}

TEST_F(CryoCapsules, AnOpenedCapsuleLetsAWorkerOutBesideItAndCountsInTheLimitForGood) {
    Enter("Main");
    Get<GameObserversUpdater>().Shoot(Trigger("construction/FirstHouseBuilt"));
    Play("cheat road-capsules\n wait 0.5");
    CryoCapsuleBehaviour& capsule = *Placed().at(1);
    const Ref<Object> body = &capsule.Owner();
    const Vec3 at = capsule.Owner().Position();
    const int limit = Get<WorkersSpawner>().GetWorkersLimit();
    const int souls = Get<LocationSurvivors>().All.Count();

    capsule.GetDestructible()->Hit(1000, DamageType::PlayerTap, {});
    Play("wait 1.2");
    EXPECT_FALSE(Get<GameObserversUpdater>().IsHappened(Trigger("capsules/Capsule2")));
    Play("wait 0.2");
    EXPECT_TRUE(Get<GameObserversUpdater>().IsHappened(Trigger("capsules/Capsule2")));
    EXPECT_EQ(Get<WorkersSpawner>().GetWorkersLimit(), limit + 1);
    Play("wait 0.6");
    ASSERT_EQ(Get<LocationSurvivors>().All.Count(), souls + 1);
    Survivor* soul = Get<LocationSurvivors>().All[souls];
    const Ref<InGameSurvivor>* worker = Get<LocationSurvivors>().SurvivorObjects.Find(soul);
    ASSERT_TRUE(worker && *worker);
    const Vec3 offset = (*worker)->Owner().Position() - at;
    EXPECT_NEAR(offset.x, 2.5f, 0.3f);
    EXPECT_NEAR(offset.z, 2.5f, 0.3f);
    EXPECT_TRUE(body);
    Play("wait 4.2");
    EXPECT_FALSE(body);

    // After a restart the opened capsule vanishes as it is laid again, and its worker keeps his place in the limit.
    Play("restart\n until scene Main within 60\n cheat road-capsules\n wait 0.2");
    EXPECT_EQ(Get<WorkersSpawner>().ReleasedCapsulesCount, 1);
    const Ref<Object> again = &Placed().at(1)->Owner();
    EXPECT_FALSE(Placed().at(1)->IsHitable());
    Play("wait 1");
    EXPECT_FALSE(again);
}

} // namespace
} // namespace greenhold::settlement
