#include "engine/assets/Content.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Renderer.h"
#include "game/core/triggers/GameObserversUpdater.h"
#include "game/settlement/green/EnvToggler.h"
#include "game/settlement/green/GreenAreas.h"
#include "game/settlement/green/RadArea.h"
#include "game/settlement/survivors/DirtyZoneHitterAndRestorer.h"
#include "game/settlement/survivors/LocationSurvivors.h"
#include "game/settlement/survivors/WorkerBehaviour.h"
#include "support/TownTest.h"

namespace greenhold::settlement {
namespace {

using testing::EndsWith;

class RadiationTest : public TownTest {
protected:
    LocationSurvivors& Survivors() { return Get<LocationSurvivors>(); }
    DirtyZoneHitterAndRestorer& Radiation() { return Get<DirtyZoneHitterAndRestorer>(); }
    InGameSurvivor& Worker(int index) { return *Survivors().InGame[index]; }
    InGameSurvivor& Spawn(const std::string& kind) {
        const auto& data = Content::Load<SurvivorData>("balance/survivors/heroes/" + kind);
        return *Survivors().SurvivorObjects.At(&Survivors().SpawnHero(data));
    }
    static float Health(InGameSurvivor& survivor) { return survivor.GetDestructible()->Health.Value(); }
    static std::string StateOf(InGameSurvivor& worker) {
        return worker.Owner().Require<WorkerBehaviour>().CurrentState();
    }
    // Off the green, where the ground reads as dry within a third of a second.
    static void SendOut(InGameSurvivor& survivor) { survivor.Owner().SetPosition({30, 0, 8}); }

    void PlayUntil(const std::function<bool()>& holds) {
        for (int step = 0; !holds(); ++step) {
            if (step > 600) throw Error("It did not happen within 30 s");
            Play("wait 0.05");
        }
    }

    SurvivorData Immune;
};

TEST_F(RadiationTest, TheDryGroundHurtsByTheRespiratorsLevelAndTheBestMaskedLeast) {
    Play("wait 12");
    InGameSurvivor& worker = Worker(0);
    InGameSurvivor& bestMasked = Spawn("zezeziv");
    const std::vector<float>& byLevel = Content::Load<VODESettings>("balance/green").DirtyAreaDamagePerSecond;
    ASSERT_EQ(byLevel.size(), 4u);
    ASSERT_TRUE(std::ranges::is_sorted(byLevel, std::greater{}));
    std::vector<float> damages;
    for (int level = 0; level <= 3; ++level) {
        damages.push_back(Radiation().GetDamage(worker));
        EXPECT_EQ(Radiation().GetDamage(bestMasked), byLevel.back());
        if (level < 3) Buy(EstateGroup::RESPIRATOR);
    }
    EXPECT_EQ(damages, byLevel);

    // With the green built, the campfire heals nobody, so resting off the green hurts.
    Buy(EstateGroup::GEC);
    SendOut(worker);
    Play("wait 0.5");
    ASSERT_FALSE(worker.BiomeReactor().IsGreen());
    const float before = Health(worker);
    Play("wait 2");
    EXPECT_NEAR(before - Health(worker), 2 * byLevel.back(), 0.02f);
}

TEST_F(RadiationTest, AWornDownWorkerRestsByTheCampfireAndHealsThereUntilTheGreenIsBuilt) {
    Play("wait 12");
    InGameSurvivor& worker = Worker(0);
    Buy(EstateGroup::WOOD_STORAGE);
    PlayUntil([&] { return StateOf(worker).ends_with("SuppliesGathering"); });
    SendOut(worker);
    Play("wait 0.5");
    worker.Hit(Health(worker) - 10, DamageType::Radiation);
    const auto rests = [&] { return StateOf(worker).ends_with("RestingNearCentralBuilding"); };
    for (int step = 0; step < 600 && !rests(); ++step) Play("wait 0.05");
    ASSERT_TRUE(rests());
    // Not on the way, only by the fire.
    for (int step = 0; step < 600 && !Radiation().CanRestoreNearCampfire(worker); ++step) Play("wait 0.05");
    const float resting = Health(worker);
    Play("wait 1");
    EXPECT_NEAR(Health(worker) - resting, 3, 0.1f);
    // It stays until it is whole, though it was well enough to work long before.
    Play("wait 4");
    EXPECT_TRUE(rests());
    PlayUntil([&] { return !rests(); });
    EXPECT_EQ(Health(worker), 35);

    Buy(EstateGroup::GEC);
    EXPECT_FALSE(Radiation().CanRestoreNearCampfire(worker));
}

TEST_F(RadiationTest, AnEnemysHitDelaysHealingOnTheGreenAndSomeNeverFeelTheDryGround) {
    Play("wait 12");
    InGameSurvivor& worker = Worker(0);
    ASSERT_TRUE(worker.BiomeReactor().IsGreen());
    worker.Hit(10, DamageType::Bullet);
    Play("wait 2.5");
    EXPECT_EQ(Health(worker), 25);
    // Radiation never holds healing back.
    worker.Hit(1, DamageType::Radiation);
    Play("wait 1");
    EXPECT_GT(Health(worker), 24);

    Immune.Skin = worker.Soul().Data.Skin;
    Immune.IgnoreRadiation = true;
    InGameSurvivor& other = *Survivors().SurvivorObjects.At(&Survivors().SpawnHero(Immune));
    Play("wait 0.5");
    SendOut(other);
    Play("wait 2");
    EXPECT_EQ(Health(other), 35);
}

// The leavings of the wasteland by the river give way to flowers, and its haze to the green, when the pier is built;
// they stay so after a restart.
TEST_F(RadiationTest, TheLandIsDressedAsItsTriggersFire) {
    const auto active = [this](std::string_view name) { return Named<Renderer>(name).Owner().IsActive(); };
    const auto dressing = [&] {
        return std::vector{active("Dressing/Wreck"), active("Dressing/RiverFlowers1"), active("Dressing/DeadTree"),
                           active("Dressing/GroveFlowers")};
    };
    EXPECT_THAT(dressing(), testing::ElementsAre(true, false, true, false));
    Get<GameObserversUpdater>().Shoot(Content::Load<GameObserver>("balance/triggers/green/PierBuilt"));
    Play("wait 0.2");
    EXPECT_THAT(dressing(), testing::ElementsAre(false, true, true, false));
    // The haze over the river shrinks as the green comes in, and is gone when it is grown; the grove's stays.
    EXPECT_GT(Named<RadArea>("RiversideHaze").Radius(), 0);
    EXPECT_LT(Named<RadArea>("RiversideHaze").Radius(), 11);
    Play("wait 3.5");
    EXPECT_EQ(Named<RadArea>("RiversideHaze").Radius(), 0);
    EXPECT_FALSE(Named<Renderer>("RiversideHaze/View").Owner().IsActive());
    EXPECT_EQ(Named<RadArea>("GroveHaze").Radius(), 10);
    Play("restart\n until scene Main\n wait 0.5");
    EXPECT_THAT(dressing(), testing::ElementsAre(false, true, true, false));
    EXPECT_EQ(Named<RadArea>("RiversideHaze").Radius(), 0);

    // A group is only processed once its trigger has fired.
    auto& toggler = Named<EnvToggler>("Dressing");
    EXPECT_THROW(toggler.ProcessGroup(toggler.Groups.back()), Error);
}

// The haze crackles while someone stands in it.
TEST_F(RadiationTest, TheHazeCracklesWhileSomeoneIsInIt) {
    Play("wait 3");
    const AudioSource& crackle = Named<AudioSource>("GroveHaze");
    ASSERT_EQ(crackle.Volume, 0);
    InGameSurvivor& worker = Worker(0);
    worker.Owner().SetPosition({-20, 0, -15});
    Play("wait 0.3");
    EXPECT_GT(crackle.Volume, 0);
    Play("wait 0.5");
    EXPECT_FLOAT_EQ(crackle.Volume, 0.75f);
    worker.Owner().SetPosition({30, 0, 8});
    Play("wait 0.6");
    EXPECT_FLOAT_EQ(crackle.Volume, 0);
}

} // namespace
} // namespace greenhold::settlement
