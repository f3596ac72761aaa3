#include <algorithm>

#include "engine/scene/World.h"
#include "game/core/ads/AdsCounter.h"
#include "game/core/saves/ISaveLoad.h"
#include "game/core/time/GameTimeService.h"
#include "game/core/utility/ModValue.h"
#include "game/presentation/camera/TapInteractions.h"
#include "game/presentation/widgets/InWorldIndicator.h"
#include "game/settlement/hud/InGameNotifications.h"
#include "game/settlement/pets/PetBehaviour.h"
#include "game/settlement/pets/PetUnlockPopup.h"
#include "game/settlement/pets/Pets.h"
#include "support/TownTest.h"

namespace greenhold::settlement {
namespace {

// The first settlement's dog waits in a box for two ads; its hen comes with the first house.
class PetsTest : public TownTest {
protected:
    Pets& Service() { return Get<Pets>(); }
    const Pet& Dog() { return *Get<Pets>().Settings().Pets.at(0); }
    const Pet& Hen() { return *Get<Pets>().Settings().Pets.at(1); }
    int Elapsed() { return Get<GameTimeService>().ElapsedSeconds; }
    // Five more, one by one as the ads would come.
    void WatchAds() { Get<AdsCounter>().CheatAddCounter(); }
    int Reminders() {
        return static_cast<int>(std::ranges::count_if(Get<InGameNotifications>().Notifications, [](const auto& entry) {
            return entry->Type == InGameNotificationType::PetUnlock;
        }));
    }
    std::map<int, int> Saved(std::string_view key) {
        return Get<ISaveLoad>().Load(key, std::map<int, int>{}, SaveGroup::Pets);
    }
    void ReleaseDog() {
        WatchAds();
        Play("wait 0.5");
        ASSERT_TRUE(Service().CanUnlock(Dog()));
        Service().Unlock(Dog());
        Play("wait 1");
    }
};

TEST_F(PetsTest, TheDogWaitsInItsBoxUntilTheAdsAreWatched) {
    ASSERT_TRUE(Service().Initialized);
    EXPECT_EQ(Service().GetPetLevel(Dog()), -1);
    ASSERT_TRUE(Service().LockedPets().Contains(&Dog()));
    const Ref<Object> box = Service().LockedPets().At(&Dog()).Box;
    EXPECT_FALSE(Service().CanUnlock(Dog()));
    // A tap on the box opens nothing yet.
    auto& tap = box->Find("Tap")->Require<ClickToOpenWindow>();
    EXPECT_FALSE(tap.CanOpen());
    EXPECT_EQ(Reminders(), 0);

    WatchAds();
    Play("wait 0.5");
    EXPECT_TRUE(Service().CanUnlock(Dog()));
    EXPECT_TRUE(tap.CanOpen());
    EXPECT_EQ(Reminders(), 1);
    // A second push adds no second reminder for the same pet.
    WatchAds();
    Play("wait 0.5");
    EXPECT_EQ(Reminders(), 1);

    Service().Unlock(Dog());
    // The released pet's reminder goes with its box.
    EXPECT_EQ(Reminders(), 0);
    Play("wait 0.4");
    ASSERT_TRUE(box);
    EXPECT_GT(box->LocalScale().x, 0.01f);
    EXPECT_LT(box->LocalScale().x, 0.9f);
    Play("wait 0.6");
    EXPECT_FALSE(box);
    EXPECT_TRUE(Service().IsPlaced(Dog()));
    EXPECT_EQ(Saved("pet_levels")[1], 0);
    Restart();
    EXPECT_TRUE(Get<Pets>().IsPlaced(*Get<Pets>().Settings().Pets.at(0)));
    EXPECT_FALSE(Get<Pets>().LockedPets().Contains(Get<Pets>().Settings().Pets.at(0)));
}

// A reminder taken off the list by the HUD is forgotten for its own pet, so the next push puts it back.
TEST_F(PetsTest, ARemovedReminderComesBackWithTheNextAd) {
    WatchAds();
    Play("wait 0.5");
    auto& list = Get<InGameNotifications>();
    list.RemoveAllWithType(InGameNotificationType::PetUnlock);
    EXPECT_EQ(Reminders(), 0);
    WatchAds();
    Play("wait 0.5");
    EXPECT_EQ(Reminders(), 1);
}

TEST_F(PetsTest, TheHenComesWithTheFirstHouseAtLevelZero) {
    EXPECT_FALSE(Service().IsPlaced(Hen()));
    BuildNow("HOUSE_1_2");
    Play("wait 1.5");
    EXPECT_TRUE(Service().IsPlaced(Hen()));
    EXPECT_EQ(Service().GetPetLevel(Hen()), 0);
}

// With a countdown of 60, a pet placed at second t offers at t + 61, not before; the reward is the level's amount
// times the multiplier, rounded up, and its time is written as it is collected.
TEST_F(PetsTest, ARewardComesOnceTheCountdownIsPassedAndPaysOnce) {
    ReleaseDog();
    const int placed = Service().LastRewardsToSave().at(1);
    while (Elapsed() < placed + 60) Play("wait 0.25");
    Play("wait 0.5");
    EXPECT_FALSE(Service().HasReward(Dog()));
    while (Elapsed() < placed + 61) Play("wait 0.25");
    Play("wait 0.1");
    ASSERT_TRUE(Service().HasReward(Dog()));

    // It walks to the campfire with it; a kill now leaves the reward on offer after the restart.
    Play("wait 3");
    EXPECT_EQ(Get<Pets>().Settings().Pets.size(), 2u);
    Play("kill\n until scene Main\n wait 1.5");
    ASSERT_TRUE(Get<Pets>().HasReward(Dog()));

    ValueModificator boost(&Get<Pets>(), 100, [](float) { return 1.5f; });
    Get<Pets>().RewardPercentModValue.AddModificator(boost);
    InWorldIndicator* indicator = Get<Pets>().RewardIndicatorOf(Dog());
    ASSERT_NE(indicator, nullptr);
    indicator->OnClicked();
    indicator->OnClicked();
    Play("wait 0.1\n expect log \"[Pets] pet 1 brought 8 Iron\"");
    EXPECT_FALSE(Get<Pets>().HasReward(Dog()));
    const int collected = Elapsed();
    EXPECT_EQ(Saved("pets_lastreward")[1], collected);
    // Collected, it is not offered again after a kill: the next countdown starts at the collection.
    Play("kill\n until scene Main\n wait 3");
    EXPECT_FALSE(Get<Pets>().HasReward(Dog()));
    EXPECT_EQ(Get<Pets>().LastRewardsToSave().at(1), collected);
}

TEST_F(PetsTest, UpgradingPastTheLastLevelChangesNothing) {
    BuildNow("HOUSE_1_2");
    Play("wait 1.5");
    for (int i = 0; i < 3; ++i) Service().Upgrade(Hen());
    ASSERT_EQ(Service().GetPetLevel(Hen()), 3);
    Game().Allow("already at max level");
    Service().Upgrade(Hen());
    EXPECT_EQ(Service().GetPetLevel(Hen()), 3);
    EXPECT_EQ(Service().GetPetLevelData(Hen(), 4), nullptr);
    EXPECT_EQ(Service().GetPetLevelData(Hen(), -1), nullptr);
}

TEST(PetAreaTest, WalksStayInTheAreaAndANoughtDistanceStaysPut) {
    PetAreaData area;
    area.Center = {0, 0, 0};
    area.Radius = 4;
    std::array<Vec3, PlayAnimationLoop::Candidates> buffer{};
    // Nought: the first candidate qualifies, the pet's own place at height 0.
    const auto still = PlayAnimationLoop::PickDestination({1, 0.5f, 1}, 0, area, 3, buffer);
    ASSERT_TRUE(still);
    EXPECT_NEAR(glm::length(*still - Vec3(1, 0, 1)), 0, 1e-5f);
    // From the edge, every walk goes along it or inwards.
    for (int first = 0; first < PlayAnimationLoop::Candidates; ++first) {
        const auto to = PlayAnimationLoop::PickDestination({4, 0, 0}, 3, area, first, buffer);
        ASSERT_TRUE(to) << first;
        EXPECT_LE(glm::length(*to - area.Center), area.Radius + 1e-4f) << first;
        EXPECT_GE(glm::length(*to - Vec3(4, 0, 0)), 3 - 1e-4f) << first;
    }
    // Too far for the area: no candidate lies far enough.
    EXPECT_FALSE(PlayAnimationLoop::PickDestination({0, 0, 0}, 9, area, 0, buffer));
}

} // namespace
} // namespace greenhold::settlement
