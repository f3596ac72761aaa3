/*
 * Plays the town with its workers sped up, by a tap on one of them or by a drink for all, and
 * follows the doctor's visits. Speed is checked through the workers' resulting move speed and work
 * times, and durations by letting game time run. Reloading the scene and restarting the game are
 * kept apart: a drink outlasts the first but not the second.
 */
#include "game/core/startup/ScenesSwitcher.h"
#include "game/presentation/camera/TapTap.h"
#include "game/presentation/widgets/ChatBubbles.h"
#include "game/settlement/acceleration/AccelerationPopup.h"
#include "game/settlement/acceleration/DrAlbert.h"
#include "game/settlement/acceleration/DrAlbertBehaviour.h"
#include "game/settlement/acceleration/SurvivorsAccelerator.h"
#include "game/settlement/hud/InGameNotifications.h"
#include "game/settlement/survivors/LocationSurvivors.h"
#include "support/TownTest.h"

namespace greenhold::settlement {
namespace {

using testing::ElementsAre;

class AccelerationTest : public TownTest {
protected:
    SurvivorsAccelerator& Accelerator() { return Get<SurvivorsAccelerator>(); }
    InGameSurvivor& Worker(int index) { return *Get<LocationSurvivors>().InGame[index]; }
    InGameSurvivor& Spawn(const SurvivorData& kind) {
        auto& survivors = Get<LocationSurvivors>();
        // SpawnHero yields the survivor's data, and the figure that stands for it in the town is
        // looked up by the address of that data.
        return *survivors.SurvivorObjects.At(&survivors.SpawnHero(kind));
    }
    // Raises the tap event directly on the target, so it makes no difference whether the target is
    // on screen or covered.
    void Tap(Component& target) { Get<TapTap>().Tap.Raise(target.Owner(), target.Owner().Position()); }
    bool Speaks(Component& speaker) { return Get<ChatBubblesFactory>().HasActive(speaker.Owner()); }
    bool IsNotified(InGameNotificationType type) {
        return std::ranges::any_of(Get<InGameNotifications>().Notifications,
                                   [type](const auto& entry) { return entry->Type == type; });
    }
    void ReloadScene() {
        Get<ScenesSwitcher>().SwitchWithTransitionScreen({"Main", "Main"});
        Play("wait 0.5\n until scene Main");
    }

    SurvivorData Fighter;
};

TEST_F(AccelerationTest, ATapDoublesOneWorkersPaceForThreeToFourSeconds) {
    Play("wait 12");
    Worker(0).Owner().SetName("Tapped");
    Play("tap Tapped");
    // Doubled pace means speed 5 becomes 10 and a work time of 1 becomes 0.5. The sawmill's time
    // stays at 1, so not every kind of work is affected.
    EXPECT_EQ(Worker(0).MoveSpeed.ResultValue(), 10);
    EXPECT_EQ(Worker(0).Soul().WorkTime(WorkType::GatheringWood).ResultValue(), 0.5f);
    EXPECT_EQ(Worker(0).Soul().WorkTime(WorkType::Construction).ResultValue(), 0.5f);
    EXPECT_EQ(Worker(0).Soul().WorkTime(WorkType::Sawmill).ResultValue(), 1);
    EXPECT_FALSE(Worker(1).IsAccelerated());
    EXPECT_FALSE(Accelerator().IsMoreThan50PercentAccelerated());

    Play("wait 2.9");
    EXPECT_TRUE(Worker(0).IsAccelerated());
    // This one adds nothing.
    Tap(Worker(0));
    // Now 4.1 seconds have passed since the first tap. Had the second tap at 2.9 started a new
    // span of at least 3 seconds, the worker would be fast until 5.9.
    Play("wait 1.2");
    EXPECT_FALSE(Worker(0).IsAccelerated());
    EXPECT_EQ(Worker(0).MoveSpeed.ResultValue(), 5);
    EXPECT_EQ(Worker(0).Soul().WorkTime(WorkType::GatheringWood).ResultValue(), 1);
}

TEST_F(AccelerationTest, TappingANewcomerDoesNotCutTheDrinkShort) {
    Accelerator().AccelerateAll();
    // A tap lasts 3 to 4 seconds and the first drink 120. The tap must not replace the longer
    // span: the worker is still fast after 119 seconds and back to normal after 121.1.
    Tap(Spawn(Worker(0).Soul().Data));
    Play("wait 119");
    EXPECT_TRUE(Worker(0).IsAccelerated());
    Play("wait 2.1");
    EXPECT_FALSE(Worker(0).IsAccelerated());
}

TEST_F(AccelerationTest, DrinksGrowLongerAndOutlastTheSceneButNotTheRun) {
    std::vector<int> offers;
    // Each offer is read before its drink is taken. It starts at 120 seconds and grows by 60 a
    // drink up to 420, which the sixth offer reaches and the seventh repeats.
    for (int drink = 0; drink < 7; ++drink) {
        offers.push_back(Accelerator().SessionPopupDuration());
        Accelerator().AccelerateAll();
    }
    EXPECT_THAT(offers, ElementsAre(120, 180, 240, 300, 360, 420, 420));
    EXPECT_EQ(Worker(0).MoveSpeed.ResultValue(), 10);

    ReloadScene();
    EXPECT_EQ(Worker(1).MoveSpeed.ResultValue(), 10);
    EXPECT_TRUE(IsNotified(InGameNotificationType::ZiveRaziTimer));

    Play("restart\n until scene Main");
    EXPECT_FALSE(Worker(0).IsAccelerated());
    EXPECT_EQ(Accelerator().SessionPopupDuration(), 120);

    // The speed-up of a single worker, unlike a drink for all, must be lost when the scene is
    // loaded again.
    Accelerator().Accelerate(Worker(0), false, 9);
    ReloadScene();
    EXPECT_FALSE(Worker(0).IsAccelerated());
}

TEST_F(AccelerationTest, FightersAnswerInsteadAndTheTutorialEndsAfterThreeAnswers) {
    Fighter.Skin = Worker(0).Soul().Data.Skin;
    Fighter.IsFighter = true;
    Fighter.WorkTypes = WorkType::All;
    InGameSurvivor& fighter = Spawn(Fighter);
    Tap(fighter);
    EXPECT_FALSE(fighter.IsAccelerated());
    ASSERT_TRUE(Speaks(fighter));
    EXPECT_THAT(Get<ChatBubblesFactory>().Owner().GetInChildren<Text>()->GetText(),
                testing::Not(testing::HasSubstr("haracter_")));

    Accelerator().IndicatorTutorialMode = true;
    // Before each of the three taps the tutorial must still be open. The wait of 4.2 seconds
    // outlasts a tap's effect, so the next tap finds the worker at normal pace.
    for (int tap = 0; tap < 3; ++tap) {
        EXPECT_FALSE(Accelerator().TutorialBubbleCompleted);
        Tap(Worker(0));
        EXPECT_TRUE(Speaks(Worker(0)));
        Play("wait 4.2");
    }
    EXPECT_TRUE(Accelerator().TutorialBubbleCompleted);
}

TEST_F(AccelerationTest, TheDoctorStaysAMinuteAndReturnsAMinuteAfterHeHasGone) {
    DrAlbert& doctor = Get<DrAlbert>();
    Scope listening;
    std::map<std::string, float> when;
    doctor.Arrived.Subscribe(&listening, [&] { when["arrived"] = Time::Now(); });
    doctor.StartsWalkAway.Subscribe(&listening, [&] { when["leaving"] = Time::Now(); });
    doctor.WentAway.Subscribe(&listening, [&] { when["gone"] = Time::Now(); });
    doctor.StartArrive.Subscribe(&listening, [&] { when["coming"] = Time::Now(); });
    // Forgets an earlier time first, so only a new event counts, and returns the moment it was
    // raised. It gives up after 1000 waits of 0.1 seconds, and then at() throws and fails the
    // test.
    const auto waitUntil = [&](const char* event) {
        when.erase(event);
        for (int tries = 0; tries < 1000 && !when.contains(event); ++tries) Play("wait 0.1");
        return when.at(event);
    };

    Play("wait 5");
    EXPECT_FALSE(doctor.Current());
    // No doctor comes until this house is bought, although 5 seconds have gone by.
    Buy(EstateGroup::HOUSE_1);
    EXPECT_LT(waitUntil("coming"), 10);
    Play("expect hidden DrAlbert");
    EXPECT_TRUE(IsNotified(InGameNotificationType::DrAlbert));

    const float arrived = waitUntil("arrived");
    EXPECT_LT(glm::length(doctor.Current()->Owner().Position()), 12);
    EXPECT_NEAR(waitUntil("leaving") - arrived, 60, 0.1);
    EXPECT_FALSE(IsNotified(InGameNotificationType::DrAlbert));
    // While he is walking away he still answers a tap, but he no longer opens the popup.
    Tap(*doctor.Current());
    EXPECT_TRUE(Speaks(*doctor.Current()));
    Play("wait 0.5\n expect hidden AccelerationPopup");

    const float gone = waitUntil("gone");
    EXPECT_NEAR(waitUntil("coming") - gone, 60, 0.1);
    // He is on his way again at this point. A drink taken now must send him off, or he is already
    // gone by the next check.
    Accelerator().AccelerateAll();
    Play("wait 0.1");
    EXPECT_TRUE(!doctor.Current() || doctor.Current()->IsMoveAway());
}

TEST(PickFarthest, TakesTheWidestPairAndThenWhoIsFarthestFromBoth) {
    const std::vector<Vec3> places{{1, 0, 0}, {-9, 0, 0}, {0, 0, 5}, {9, 0, 0}, {0, 0, -5}};
    // The answer is made of indices. Places 1 and 3 are 18 apart, the widest pair. Places 2 and 4
    // are both about 10.3 from each of them, and the earlier wins; place 0 is only 8 from place 3.
    // With two places there is no third to add.
    EXPECT_THAT(PickFarthest(places), ElementsAre(1, 3, 2));
    EXPECT_THAT(PickFarthest(std::span(places).first(2)), ElementsAre(0, 1));
    EXPECT_THAT(PickFarthest({}), ElementsAre());
}

} // namespace
} // namespace greenhold::settlement
