#include "engine/assets/Content.h"
#include "game/core/saves/ISaveLoad.h"
#include "game/core/triggers/GameObserversUpdater.h"
#include "game/presentation/widgets/WorldCanvas.h"
#include "game/presentation/windows/WindowsManager.h"
#include "game/settlement/capsules/CryoCapsules.h"
#include "game/settlement/hud/TutorialUI.h"
#include "game/settlement/survivors/LocationSurvivors.h"
#include "game/settlement/survivors/WorkersSpawner.h"
#include "game/settlement/tutorials/TutorialsRunner.h"
#include "support/GameTest.h"

namespace greenhold::settlement {
namespace {

class CryoCapsules : public GameTest {
protected:
    const GameObserver& Trigger(const std::string& path) {
        return Content::Load<GameObserver>("balance/triggers/" + path);
    }
    CryoCapsuleSystem& System() { return Get<CryoCapsuleSystem>(); }
    // Its level on the road is next, with what a jump to it presents first gone by.
    void ReachTheFirstCapsule(bool enter = true) {
        if (enter) Enter("Main");
        SkipChestWalkthrough();
        SkipHeroesWalkthrough();
        // The first lessons are long over by then.
        BuildCampfireAndWoodStore();
        Play("cheat battle-set-level 15\n restart\n until scene Main within 60\n wait 1");
        DismissNewFeatures();
        Play("until visible mission-panel within 5\n wait 1\n tap mission-panel\n until hidden mission-panel within 3");
        // Riruded's offer, which six battles won bring.
        Play(
            "until visible RirudedOfferPopup/BuyButton within 10\n wait 0.5\n tap RirudedOfferPopup/Frame/CloseButton\n"
            " until hidden RirudedOfferPopup within 5\n wait 0.5");
        // Its trigger's firing waits for those before it.
        for (int wait = 0; wait < 20 && Lesson() != "OpenTheFirstCapsule"; ++wait) Play("wait 0.25");
    }
    std::string Lesson() {
        const auto& step = Get<TutorialsRunner>().CurrentStep();
        return step ? step->Data.Name() : "";
    }
    Object& Hand() { return Get<TutorialUI>().HandInstance().Owner(); }
    bool IsHandOn(const Object& target) {
        return Hand().IsActiveInHierarchy() && Hand().Require<ToWorldAttacher>().AttachedTransform.Get() == &target;
    }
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
    const int wanted = Get<WorkersSpawner>().WorkersCount;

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

    // Killed before the application saved, the opened capsule vanishes as it is laid again, and its worker keeps both
    // his place in the limit and in the crew.
    Play("kill\n until scene Main within 60\n cheat road-capsules\n wait 0.2");
    EXPECT_EQ(Get<WorkersSpawner>().ReleasedCapsulesCount, 1);
    EXPECT_EQ(Get<WorkersSpawner>().WorkersCount, wanted + 1);
    const Ref<Object> again = &Placed().at(1)->Owner();
    EXPECT_FALSE(Placed().at(1)->IsHitable());
    Play("wait 1");
    EXPECT_FALSE(again);
}

TEST_F(CryoCapsules, TheFirstCapsuleIsPointedAtFromTheTownAndOnTheRoadUntilItsWorkerIsOut) {
    ReachTheFirstCapsule();
    EXPECT_EQ(Lesson(), "OpenTheFirstCapsule");
    const auto note = "\"Someone sleeps in the ice on the road!\"";
    // The road comes up in view, with the hand on the capsule; from the town the road's button is pointed at.
    Object& capsule = Placed().at(0)->Owner();
    Play("wait 1.5");
    EXPECT_TRUE(IsHandOn(capsule));
    Play(fmt::format("expect hidden {}\n tap MainPanel/HomeButton\n wait 1.5\n expect visible {}", note, note));
    EXPECT_FALSE(IsHandOn(capsule));
    Play("tap MainPanel/BattleMapButton\n wait 1.5");
    Play(fmt::format("expect hidden {}", note));
    EXPECT_TRUE(IsHandOn(capsule));
    // A popup leaves the hand where it is.
    Get<WindowsManager>().Open(WindowKey::SettingsWindow);
    Play("wait 1");
    EXPECT_TRUE(IsHandOn(capsule));
    Get<WindowsManager>().GetWindow(WindowKey::SettingsWindow).TryClose();

    // A kill before the capsule is opened gives the lesson again.
    Play("wait 1\n kill\n until scene Main within 60\n wait 2");
    EXPECT_EQ(Lesson(), "OpenTheFirstCapsule");
    EXPECT_TRUE(IsHandOn(Placed().at(0)->Owner()));

    Get<GameObserversUpdater>().Shoot(Trigger("construction/FirstHouseBuilt"));
    Play("tap MainPanel/BattleMapButton\n wait 1.5");
    Placed().at(0)->GetDestructible()->Hit(1000, DamageType::PlayerTap, {});
    Play(R"(until log "Send: ftue; name=OpenTheFirstCapsule" within 5)");
    EXPECT_FALSE(Hand().IsActiveInHierarchy());
    Play("restart\n until scene Main within 60\n wait 2");
    // The wheel's lesson, which the jump passed by, comes now.
    EXPECT_EQ(Lesson(), "WheelOfFortune");
}

TEST_F(CryoCapsules, TheCapsuleLessonIsOverAtOnceWhenItsWorkerCameOutBeforeItCounted) {
    // As after a kill between the opening and the lesson's next look: its count begins with him.
    Enter("Main");
    Get<GameObserversUpdater>().Shoot(Trigger("capsules/Capsule1"));
    Play("wait 2");
    ReachTheFirstCapsule(false);
    Play("wait 1");
    EXPECT_EQ(Lesson(), "WheelOfFortune");
    EXPECT_THAT(Get<ISaveLoad>().Load("Tutorials", std::vector<int>(), SaveGroup::Observers), testing::Contains(10));
    Play("expect hidden \"Someone sleeps in the ice on the road!\"");
}

} // namespace
} // namespace greenhold::settlement
