#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Widget.h"
#include "game/core/ads/AdsCounter.h"
#include "game/core/saves/ISaveLoad.h"
#include "game/presentation/windows/WindowsManager.h"
#include "game/settlement/golem/GolemConstructor.h"
#include "game/settlement/golem/GolemPlatform.h"
#include "game/settlement/golem/GolemWindow.h"
#include "game/settlement/survivors/LocationSurvivors.h"
#include "support/TownTest.h"

namespace greenhold::settlement {
namespace {

// The content's goals are 1, 3, 5, 8 and 12 ads for the five parts of a location.
class GolemTest : public TownTest {
protected:
    GolemConstructor& Constructor() { return Get<GolemConstructor>(); }
    void WatchAds(int count, int zeroOffset = 0) { Get<AdsCounter>().Restore(count, zeroOffset); }
    int Saved(std::string_view key) { return Get<ISaveLoad>().Load(key, -7, SaveGroup::Pets); }
    bool SavedActive() { return Get<ISaveLoad>().Load("golem_active", false, SaveGroup::Pets); }
    Object& Find(std::string_view path) { return *Ref(Global<World>().FindObject(path, Inactive::Include)); }
    Object& Part(int index) { return Find("Golem/Platform/Parts").Child(index); }
    Object& Place(int index) { return Find("Golem/Platform/Places").Child(index); }
    int Golems() {
        return static_cast<int>(std::ranges::count_if(Get<LocationSurvivors>().All, [this](const Survivor* soul) {
            return &soul->Data == Constructor().Settings().RobotData;
        }));
    }
    std::string Model(std::string_view part) {
        return Constructor().Instance()->Owner().Find(part)->Require<Renderer>().Model->Path();
    }
    GolemWindow& OpenWindow() {
        Get<WindowsManager>().Open(WindowKey::GolemWindow);
        Play("until visible GolemWindow within 5\n wait 0.5");
        return Named<GolemWindow>("GolemWindow");
    }
    void CloseWindow() { Play("tap GolemWindow/Frame/CloseButton\n until hidden GolemWindow within 5"); }
};

TEST_F(GolemTest, EachPartWaitsForItsAdsAndGoesOnInOrder) {
    GolemConstructor& golem = Constructor();
    ASSERT_EQ(golem.AssembledIndex(), -1);
    EXPECT_FALSE(golem.CanAssembleNext());
    golem.AssembleNext();
    EXPECT_EQ(golem.AssembledIndex(), -1);

    WatchAds(3);
    golem.AssembleNext();
    golem.AssembleNext();
    EXPECT_EQ(golem.AssembledIndex(), 1);
    EXPECT_FALSE(golem.CanAssembleNext());
    golem.AssembleNext();
    EXPECT_EQ(golem.AssembledIndex(), 1);
    EXPECT_EQ(Saved("golem_idx"), 1);

    // Ads before the location began count for nothing here.
    WatchAds(15, 10);
    EXPECT_TRUE(golem.CanAssembleNext());
    golem.AssembleNext();
    EXPECT_FALSE(golem.CanAssembleNext());

    Play("wait 3");
    for (int i = 0; i <= 2; ++i) EXPECT_NEAR(glm::length(Part(i).Position() - Place(i).Position()), 0, 1e-3f) << i;
    EXPECT_GT(glm::length(Part(3).Position() - Place(3).Position()), 1);
}

// A kill while a part is in the air: the part is on after the restart, in its place.
TEST_F(GolemTest, AKillMidFlightLosesNoPart) {
    WatchAds(3);
    Constructor().AssembleNext();
    Constructor().AssembleNext();
    Play("wait 0.3\n kill\n until scene Main within 60\n wait 1");
    EXPECT_EQ(Constructor().AssembledIndex(), 1);
    EXPECT_FALSE(Constructor().IsActive());
    EXPECT_NEAR(glm::length(Part(1).Position() - Place(1).Position()), 0, 1e-3f);
    EXPECT_GT(glm::length(Part(2).Position() - Place(2).Position()), 1);
}

TEST_F(GolemTest, DamagedSavesStayWithinTheParts) {
    Game().Allow("[Saves]");
    for (const auto& [saved, restored] : {std::pair{99, 9}, {-40, -1}, {3, 3}}) {
        Get<ISaveLoad>().Save("golem_idx", saved, SaveGroup::Pets);
        Play("restart\n until scene Main within 60\n wait 0.5");
        EXPECT_EQ(Constructor().AssembledIndex(), restored) << saved;
    }
}

TEST_F(GolemTest, TheWindowFollowsTheAssemblyAndItsBarStopsAtTheEnd) {
    WatchAds(5);
    for (int i = 0; i < 3; ++i) Constructor().AssembleNext();
    GolemWindow& window = OpenWindow();
    const auto& parts = window.Blueprint()->Parts();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(parts[i]->Owner().IsActive(), i <= 2) << i;
    Play("expect visible GolemWindow/AssembleButton\n expect hidden GolemWindow/Switch");
    const Colour inactive = Named<Graphic>("Assembly/AssembleButton/Face").GetColour();
    // Greyed, it is no button: nothing to tap that would do nothing.
    EXPECT_FALSE(Named<Button>("Assembly/AssembleButton").Responds());
    CloseWindow();

    WatchAds(40);
    OpenWindow();
    EXPECT_NE(Named<Graphic>("Assembly/AssembleButton/Face").GetColour(), inactive);
    EXPECT_TRUE(Named<Button>("Assembly/AssembleButton").Responds());
    EXPECT_FLOAT_EQ(Named<Graphic>("Body/Ads/Bar/Fill").Fill(), 1);
    EXPECT_FLOAT_EQ(Named<Rect>("Body/Ads/Bar/Marker").AnchoredPosition().x, 558);
    // Installed by the button, the part flashes at the next opening.
    Play("tap GolemWindow/AssembleButton\n until hidden GolemWindow within 5\n wait 2");
    EXPECT_EQ(Constructor().AssembledIndex(), 3);
    OpenWindow();
    EXPECT_LT(parts[3]->GetColour().A, 1);
}

// The golem stays out of sight until the window has gone, and a second press starts no second golem.
TEST_F(GolemTest, SwitchingOnSpawnsOneGolemOnceTheWindowCloses) {
    WatchAds(12);
    for (int i = 0; i < 5; ++i) Constructor().AssembleNext();
    ASSERT_TRUE(Constructor().IsAllPartsInstalled());
    GolemWindow& window = OpenWindow();
    Play(
        "expect hidden GolemWindow/AssembleButton\n tap GolemWindow/Switch\n wait 0.2\n tap GolemWindow/Switch\n wait "
        "1");
    window.TurnOn();
    EXPECT_TRUE(Constructor().IsActive());
    EXPECT_TRUE(SavedActive());
    EXPECT_EQ(Golems(), 1);
    Play("wait 1");
    const Ref<InGameSurvivor> body = std::prev(Get<LocationSurvivors>().SurvivorObjects.end())->second;
    EXPECT_FALSE(body->Owner().IsActiveInHierarchy());
    EXPECT_TRUE(window.Blueprint()->HappyHead().Owner().IsActive());
    CloseWindow();
    Play("wait 0.5");
    EXPECT_TRUE(body->Owner().IsActiveInHierarchy());
    EXPECT_FALSE(Find("Golem/Platform").IsActive());

    Play("restart\n until scene Main within 60\n wait 2");
    EXPECT_TRUE(Constructor().IsActive());
    EXPECT_EQ(Golems(), 1);
    ASSERT_NE(Constructor().Instance(), nullptr);
}

// A complete golem that was never switched on comes to the next location on, and takes that location's parts.
TEST_F(GolemTest, ACompletedLocationSwitchesACompleteGolemOn) {
    Constructor().SetAssembledIndexFinal();
    ASSERT_FALSE(Constructor().IsActive());
    WatchAds(12);
    Play("cheat complete-level\n until scene Level_2 within 60\n wait 2");
    GolemConstructor& golem = Constructor();
    EXPECT_TRUE(golem.IsActive());
    EXPECT_EQ(golem.AssembledIndex(), 4);
    EXPECT_EQ(golem.CurrentLocationAssembledIndex(), -1);
    EXPECT_FALSE(golem.IsAllPartsInstalled());
    EXPECT_EQ(Golems(), 1);
    // The ads of the first location are behind the offset now.
    EXPECT_FALSE(golem.CanAssembleNext());

    WatchAds(13, 12);
    ASSERT_NE(golem.Instance(), nullptr);
    golem.AssembleNext();
    EXPECT_EQ(golem.AssembledIndex(), 5);
    EXPECT_EQ(Model("PartLegs"), "models/golem/legs-2");
    EXPECT_EQ(Model("PartBody"), "models/golem/body");
}

// A player who comes with no golem built finds the next location's platform bare but for its own loose parts, as its
// window says: nothing of the first golem stands in their places.
TEST_F(GolemTest, ALaterLocationsPlatformHoldsOnlyItsOwnParts) {
    Play("cheat complete-level\n until scene Level_2 within 60\n wait 2");
    GolemConstructor& golem = Constructor();
    ASSERT_EQ(golem.AssembledIndex(), 4);
    ASSERT_FALSE(golem.IsActive());
    for (int part = 0; part < 5; ++part) EXPECT_FALSE(Part(part).IsActive()) << part;
    for (int part = 5; part < 10; ++part) {
        EXPECT_TRUE(Part(part).IsActiveInHierarchy()) << part;
        EXPECT_GT(glm::distance(Part(part).Position(), Place(part).Position()), 1) << part;
    }
    const GolemWindow& window = OpenWindow();
    EXPECT_TRUE(Find("GolemWindow/Frame/Body/Assembly").IsActiveInHierarchy());
    for (const Ref<Image>& part : window.Blueprint()->Parts()) EXPECT_FALSE(part->Owner().IsActive());
}

// The golem comes back at every start with the parts of this location that are on, as saved.
TEST_F(GolemTest, ALaterLocationsGolemWearsItsSavedParts) {
    Get<ISaveLoad>().Save("golem_idx", 6, SaveGroup::Pets);
    Get<ISaveLoad>().Save("golem_active", true, SaveGroup::Pets);
    Play("cheat complete-level\n until scene Level_2 within 60\n wait 2");
    ASSERT_NE(Constructor().Instance(), nullptr);
    EXPECT_EQ(Constructor().CurrentLocationAssembledIndex(), 1);
    EXPECT_EQ(Model("PartLegs"), "models/golem/legs-2");
    EXPECT_EQ(Model("PartBody"), "models/golem/body-2");
    EXPECT_EQ(Model("PartRightArm"), "models/golem/right-arm");
    EXPECT_EQ(Golems(), 1);
}

} // namespace
} // namespace greenhold::settlement
