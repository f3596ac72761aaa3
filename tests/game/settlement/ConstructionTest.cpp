/*
 * Runs the settlement's building work in a loaded town: the site that collects supplies and counts
 * work, the craft menu that starts it, the mover that chooses a place, and the buildings that
 * stand or fall afterwards. A typical path takes a record from the catalogue, starts it on the
 * site, fills the site's storages, feeds it seconds of work, and then looks at the state, the
 * views and the estates obtained. Work counts only once the supplies are in, so deliveries come
 * before crafting. Several tests restart or kill the game midway and read the systems again, to
 * see what the saves bring back.
 */
#include "engine/navigation/Pathfinder.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/campaign/progression/BattleLevelsProgression.h"
#include "game/core/player/Player.h"
#include "game/core/saves/ISaveLoad.h"
#include "game/economy/estates/LevelEstates.h"
#include "game/presentation/camera/CameraController.h"
#include "game/presentation/windows/WindowsManager.h"
#include "game/settlement/construction/BuildingMover.h"
#include "game/settlement/construction/ConstructionSettings.h"
#include "game/settlement/construction/ConstructionSite.h"
#include "game/settlement/construction/CraftWindow.h"
#include "game/settlement/construction/CraftWindowItem.h"
#include "game/settlement/construction/DestructibleBuildings.h"
#include "game/settlement/cutscenes/CutscenesLauncher.h"
#include "support/TownTest.h"

namespace greenhold::settlement {
namespace {

using enum EstateGroup;
using testing::ElementsAre;

// The helpers look their system up at each call, so they can be used again after a restart. A
// reference that a test took from them earlier belongs to the game before the restart.
class ConstructionTest : public TownTest {
protected:
    ConstructionSite& Site() { return Get<ConstructionSite>(); }
    BuildingMover& Mover() { return Get<BuildingMover>(); }
    BuildingPlace& Place(EstateGroup group) { return *Get<Buildings>().GetBuildingPlace(group); }
    Object* View(EstateGroup group) { return Get<Buildings>().GetView(Place(group)); }
    // Gives the catalogue's own record, not a copy, so a test that writes to its conditions
    // changes what the menu and the site see. The name must exist, and a record of another type
    // makes the cast throw.
    ConstructableEstateRecord& Record(std::string_view name) {
        return dynamic_cast<ConstructableEstateRecord&>(*Get<LevelEstates>().GetRecord(name));
    }

    // Buys straight from the estates without the site, in the order of the list, so lower levels
    // have to be named before higher ones.
    void Buy(std::initializer_list<std::string_view> names) {
        for (const std::string_view name : names) Get<LevelEstates>().Buy(*Get<LevelEstates>().GetRecord(name)->Estate);
    }
    // Tops each storage up by what it still lacks: one that holds 3 of 10 gets 7. A second call
    // adds nothing to a full storage, which lets a test deliver by hand before Complete does it
    // again.
    void Deliver() {
        for (const auto& [type, storage] : Site().Storages())
            storage->PutImmediately(type, storage->Capacity() - storage->Count());
    }
    // The order matters, because the site ignores work while supplies are missing. The whole
    // estimated time is then given in one step.
    void Complete() {
        Deliver();
        Site().Craft(Site().EstimatedBuildingTime(), {});
    }
    static float BarOf(std::string_view table, int row) {
        return Global<World>().FindObject(table)->Find("Rows")->Child(row).Find("Fill")->Require<Graphic>().Fill();
    }
    // Opens the menu with the named estate as its content, which decides where the list starts.
    // The window is fetched after the wait, when it has had time to appear.
    CraftWindow& OpenMenuAt(std::string_view name) {
        Get<WindowsManager>().Open(WindowKey::CraftWindow, std::make_shared<CraftWindowContent>(Record(name).Estate));
        Play("wait 1");
        return Get<CraftWindow>();
    }
    // The assertion leaves this helper alone, not the test that called it, so a missing cell shows
    // up as a failure here and again in the steps that follow.
    void PressBuild(std::string_view name) {
        CraftWindowItem* cell = OpenMenuAt(name).GetCraftWindowItemByEstate(*Record(name).Estate);
        ASSERT_TRUE(cell);
        cell->CraftButtonRect().Owner().Require<Button>().Click();
        Play("wait 1");
    }
};

TEST_F(ConstructionTest, ABuildingRisesWithTheWorkAndALateItemDoesNotUndoIt) {
    ConstructableEstateRecord& record = Record("HOUSE_1_2");
    const Ref<Object> old = View(HOUSE_1);
    std::vector<ConstructionState> states;
    // Subscribed before the start, or the first change, to Delivering, would be missed.
    Site().StateChanged.Subscribe(&Site(), [&](ConstructionState state) { states.push_back(state); });

    Site().StartConstruction(record);
    // The new view is added as the last child of the place and starts below the ground, so its
    // depth is negative. The old view is merely hidden for now.
    const Object& rising = *Place(HOUSE_1).Owner().Children().back();
    const float depth = rising.Position().y;
    EXPECT_FALSE(old->IsActive());
    EXPECT_LT(depth, -2);
    // A second of work before the supplies are in must leave the counter at zero.
    Site().Craft(1, {});
    EXPECT_EQ(Site().CraftingTime(), 0);

    Deliver();
    Site().Craft(record.Time / 2, {});
    // The storage is full already, so this is an item that arrives late. Half the work has lifted
    // the view half the way, say from -4 to -2, and the item must not send it back to the start.
    Site().Storages().At(SupplyType::Wood)->PutImmediately(SupplyType::Wood, 1);
    EXPECT_FLOAT_EQ(rising.Position().y, depth / 2);
    Site().Craft(record.Time / 2, {});

    using enum ConstructionState;
    EXPECT_THAT(states, ElementsAre(Delivering, Construction, Confirmation, Idle));
    EXPECT_TRUE(Get<LevelEstates>().IsObtained(*record.Estate));
    EXPECT_TRUE(Site().Storages().empty());
    Play("wait 0.1\n expect log \"craft_finish\"\n expect hidden BuildingTable");
    // The reference empties itself when its object is destroyed, which shows that the hidden old
    // view was removed and not just left inactive.
    EXPECT_FALSE(old);
    EXPECT_EQ(View(HOUSE_1)->Position().y, 0);
}

// The settlement buys what a location begins with at each entry; that earns no experience, however far the group has
// grown since.
TEST_F(ConstructionTest, EnteringTheSettlementAgainEarnsNoExperience) {
    UnlockAll(Record("HOUSE_1_2"));
    Buy({"HOUSE_1_2"});
    Play("wait 1");
    // Reads the player anew at each call, since a restart comes between the two readings. Level
    // and experience are compared together, because a gained level could hide a change in
    // experience.
    const auto progress = [&] { return std::pair(Get<Player>().Level(), Get<Player>().Experience()); };
    const auto before = progress();
    for (int trip = 0; trip < 3; ++trip) Restart();
    EXPECT_EQ(progress(), before);
}

// The ending of a piece's name chooses how it appears. The one with -ignore stays on the ground,
// the one with -yscale starts squashed in height alone, and a plain one starts at 0.7 on all axes.
// After 0.65 seconds the scaffold has landed while the barrier still hangs above 1, so they fall
// one after the other.
TEST_F(ConstructionTest, TheSitesPiecesDropInTurnAndTheIgnoredOnesStay) {
    Site().StartConstruction(Record("CAMPFIRE_1"));
    const Object& site = Site().CurrentSiteView()->Owner();
    const Object& scaffold = *site.Find("Scaffold-yscale");
    const Object& barrier = *site.Find("Barrier");
    EXPECT_EQ(site.Find("Earth-ignore")->Position().y, 0);
    EXPECT_EQ(scaffold.LocalScale(), Vec3(1, 0.7f, 1));
    EXPECT_EQ(barrier.LocalScale(), Vec3(0.7f));

    Play("wait 0.65");
    EXPECT_EQ(scaffold.Position().y, 0);
    EXPECT_GT(barrier.Position().y, 1);
    Play("wait 1");
    EXPECT_EQ(barrier.LocalScale(), Vec3(1));
}

TEST_F(ConstructionTest, AViewIsReplacedOnlyWhenTheLookChangesAlsoPastTheCatalogue) {
    Buy({"WOOD_STORAGE_1", "WOOD_STORAGE_2"});
    // Kept as an address to compare with, and not followed once the view may have been replaced.
    // Levels 2 and 3 share a look and so the same object, while level 5 has another.
    const Object* second = View(WOOD_STORAGE);
    Buy({"WOOD_STORAGE_3"});
    EXPECT_EQ(View(WOOD_STORAGE), second);
    Buy({"WOOD_STORAGE_4", "WOOD_STORAGE_5"});
    EXPECT_NE(View(WOOD_STORAGE), second);

    int updates = 0;
    // Subscribed after the purchases, so the count covers the sixth level's construction alone,
    // which must announce its new view once and not at each stage.
    Get<Buildings>().BuildingViewChanged.Subscribe(&Site(), [&] { ++updates; });
    Site().StartConstruction(Record("WOOD_STORAGE_6"));
    EXPECT_FALSE(Site().IsWorkbench());
    Complete();
    EXPECT_EQ(updates, 1);
}

TEST_F(ConstructionTest, ToolsAreMadeAtTheWorkbenchAtItsDiscountWithHalvesRoundedToEven) {
    // A copy, so the catalogue's axe keeps its own price. The site holds on to the address of the
    // record it is given, so the copy has to live as long as the work does.
    ConstructableEstateRecord axe = Record("AXE_1");
    axe.Supplies = {{SupplyType::Wood, 25}, {SupplyType::Rocks, 5}, {SupplyType::Iron, 0}};
    axe.Time = 0;
    Buy({"WORK_BENCH_1"});
    // Doubles the price of buildings, which must not touch a tool: the 25 wood would otherwise
    // come to about 50, not the 24 expected below. Rounding to even sends a half such as 24.5 down
    // to 24.
    Get<ConstructionPricesManager>().BuildingsPrice.SetBaseValue(2);

    Site().StartConstruction(axe);
    EXPECT_TRUE(Site().IsWorkbench());
    Play("expect visible \"0/24\"\n expect visible \"0/5\"\n expect visible \"0/0\"");
    // Row 2 is the iron, of which none is needed. Zero out of zero has to show as a full bar, and
    // so does the work's bar below, whose time is zero.
    EXPECT_EQ(BarOf("GatheringTable", 2), 1);
    Deliver();
    EXPECT_EQ(BarOf("BuildingTable", 0), 1);
    Complete();
    Play("wait 0.1");
    EXPECT_TRUE(Site().CurrentSiteView());
}

TEST_F(ConstructionTest, ARestartResumesTheDeliveriesAndTheWorkButNeverThePreviousWork) {
    Play("wait 2");
    Site().StartConstruction(Record("CAMPFIRE_1"));
    const int startTime = Site().StartTimeInSeconds();
    Site().Storages().At(SupplyType::Wood)->PutImmediately(SupplyType::Wood, 3);
    Restart();
    // At least 3, not exactly 3, which leaves room for more wood to arrive while the town runs
    // again.
    EXPECT_GE(Site().Storages().At(SupplyType::Wood)->Count(), 3);

    Deliver();
    Site().Craft(2.5f, {});
    Restart();
    EXPECT_EQ(Site().State(), ConstructionState::Construction);
    // An exact comparison works because 2.5 has an exact binary form, so saving and loading need
    // not round it.
    EXPECT_EQ(Site().CraftingTime(), 2.5f);
    EXPECT_EQ(Site().StartTimeInSeconds(), startTime);

    Complete();
    Site().StartConstruction(Record("WOOD_STORAGE_1"));
    Deliver();
    // Killed as soon as the second work is ready to begin. If the campfire's progress were still
    // in the save, the storage would resume with seconds it never earned instead of zero.
    Play("wait 0.1\n kill\n until scene Main");
    EXPECT_EQ(Site().Target(), &Record("WOOD_STORAGE_1"));
    EXPECT_EQ(Site().CraftingTime(), 0);
}

TEST_F(ConstructionTest, ASavedTargetThatTheCatalogueLacksLeavesTheSiteIdle) {
    Site().StartConstruction(Record("CAMPFIRE_1"));
    // Written after the start, so that it replaces the target of a construction already under way.
    // On loading, the unknown name is logged and the supplies saved for it are dropped too.
    Get<ISaveLoad>().Save("target", std::string("CASTLE_1"), SaveGroup::Construction);
    Restart();
    Play("expect log \"CASTLE_1\"");
    EXPECT_TRUE(Site().IsIdle());
    EXPECT_FALSE(Get<ISaveLoad>().HasKey("supplies", SaveGroup::Construction));
}

TEST_F(ConstructionTest, TheMenuJumpsToALockedEntryAndShowsTwoOfItsRequirementsWithTheirLevels) {
    // A campfire stands, but the sawmill needs a bigger one.
    Buy({"CAMPFIRE_1"});
    ConstructableEstateRecord& record = Record("SAWMILL_1");
    // Three conditions are unmet but the cell has room for two, so the gate goes unmentioned. The
    // campfire's second level is spelled out, while the first level of HOUSE_2 gives just the name
    // "House 2".
    record.Conditions = {Record("CAMPFIRE_2").Estate, Record("HOUSE_2_1").Estate, Record("GATE_1").Estate};
    const CraftWindowItem* cell = OpenMenuAt("SAWMILL_1").GetCraftWindowItemByEstate(*record.Estate);

    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->CraftButtonRect().Owner().IsActive());
    EXPECT_EQ(cell->Owner().Find("First/Label")->Require<Text>().GetText(), "Campfire Lvl 2");
    EXPECT_EQ(cell->Owner().Find("Second/Label")->Require<Text>().GetText(), "House 2");
}

TEST_F(ConstructionTest, ABuildingThatOpensNoWindowAnswersATapWithItsNameAndLevel) {
    Buy({"CAMPFIRE_1", "CAMPFIRE_2", "WOOD_STORAGE_1"});
    DismissNewFeatures();
    Play("wait 1\n tap Campfire\n wait 0.2\n expect text over-head/Body/Label \"Campfire, Lvl 2\"");
    Object& view = *View(EstateGroup::CAMPFIRE);
    EXPECT_NE(view.LocalScale(), Vec3(1)) << "it does not bounce";
    Play("wait 2.5\n expect hidden over-head");
    EXPECT_EQ(view.LocalScale(), Vec3(1));

    // Brings the storage into view so that the tap can reach it. It opens its own window, and
    // therefore no label may appear over it.
    Get<CameraController>().LookAt(Place(EstateGroup::WOOD_STORAGE).Owner().Position(), 0.1f);
    Play("wait 0.5\n tap WoodStore\n until visible StorageWindow\n expect hidden over-head");
}

TEST_F(ConstructionTest, TheVehicleLeadsTheMenuWhileItCanBeBuiltAndOpensTheRoadWhenItIsDone) {
    // The tower bought on the way would tell its story over the menu.
    for (const Ref<Cutscene>& cutscene : Get<CutscenesLauncher>().Instances()) Destroy(cutscene->Owner());
    // The first lesson would cover the goal.
    Buy({"CAMPFIRE_1"});
    Play("wait 0.2");
    // Out of reach, it waits just below the first screenful.
    const CraftWindow& menu = OpenMenuAt("GATE_1");
    // Indices start at zero, so the number of whole cells is also the index of the first cell
    // below them: with 4 in view, index 4 is the fifth.
    const int screenful = menu.Owner().GetInChildren<RecyclingList>()->WholeCellsInView();
    EXPECT_EQ(menu.ShownRecords().at(screenful), &Record("TRANSPORT_PART_1"));
    Play("expect visible \"Battle 4\"\n tap CraftWindow/Frame/CloseButton\n wait 1");

    UnlockAll(Record("TRANSPORT_PART_1"));
    DismissNewFeatures();
    Play("until visible CarPartBadge");
    EXPECT_EQ(OpenMenuAt("TRANSPORT_PART_1").ShownRecords().front(), &Record("TRANSPORT_PART_1"));
    Play("expect hidden TravelButton\n tap CraftWindow/Frame/CloseButton\n wait 1\n expect hidden CarPartBadge");

    for (int level = 1; level <= 6; ++level)
        Site().BuildImmediately_CHEATSONLY(Record(fmt::format("TRANSPORT_PART_{}", level)));
    Play("tap CraftButton\n until visible TravelButton\n wait 1\n tap TravelButton\n until scene Level_2");
}

TEST_F(ConstructionTest, TheButtonTellsWhichBattleHelpsWhenAllThatIsLeftIsLocked) {
    // Makes the expedition the campfire's sole condition. While it is unmet, the button answers
    // with a hint instead of the menu, and buying it further down brings the menu back.
    Record("CAMPFIRE_1").Conditions = {Get<LevelEstates>().GetRecord("CLEAR_EXPEDITION_2")->Estate};
    SkipChestWalkthrough();
    SkipHeroesWalkthrough();
    Get<BattleLevelsProgression>().SetLevel(5);
    Buy({"CLEAR_EXPEDITION_1"});
    Play("wait 1.2"); // the campaign's triggers look once a second
    DismissNewFeatures();
    Play(R"(wait 1
            tap CraftButton
            until visible "Win battle 8 to get the next part!"
            expect hidden CraftWindow)");
    Buy({"CLEAR_EXPEDITION_2"});
    DismissNewFeatures();
    Play("wait 1\n tap CraftButton\n until visible CraftWindow");
}

TEST_F(ConstructionTest, AFirstTowerIsPlacedBeforeItIsBuiltAndItsSiteResumesThere) {
    UnlockAll(Record("WATCH_TOWER_1_1"));
    DismissNewFeatures();
    PressBuild("WATCH_TOWER_1_1");
    ASSERT_TRUE(Mover().View());
    // The copy is carried at height 1, and the approved place is put down at height 0 with the
    // same x and z.
    const Vec3 free{18.5f, 1, -0.5f};
    // One spot far off and two on top of other buildings' places. The copy moves there all the
    // same, but the position counts as invalid.
    for (const Vec3& wrong : {Vec3(0, 1, 36), Place(CAMPFIRE).Owner().Position() + Axis::Up,
                              Place(SAWMILL).Owner().Position() + Axis::Up}) {
        Mover().UpdatePosition(wrong);
        EXPECT_FALSE(Mover().IsPositionValid());
    }
    Play("wait 0.1\n expect hidden CraftButton");
    EXPECT_TRUE(Site().IsIdle());

    Mover().UpdatePosition(free);
    Mover().TryApprove();
    Restart();
    EXPECT_EQ(Place(WATCH_TOWER_1).Owner().Position(), Vec3(free.x, 0, free.z));
    EXPECT_EQ(Site().CurrentSiteView()->Owner().Position(), Vec3(free.x, 0, free.z));
}

TEST_F(ConstructionTest, AFingerDragsTheCopyAndWalkersThenAvoidTheNewPlace) {
    Mover().StartMoving(Place(HOUSE_1));
    const Vec3 before = Place(HOUSE_1).Owner().Position();
    Play("wait 1\n drag 0.5 0.5 0.45 0.44 0.5\n wait 0.5");
    // Taken by value before the approval, which ends the move. The path revision is read here too,
    // so that its later growth can come from the approval and not from the drag.
    const Vec3 copy = Mover().View()->Position();
    const int revision = Pathfinder::Active()->Revision();
    EXPECT_GT(Distance(copy, before), 2);

    Play("tap ApproveButton\n until hidden MoverWindow");
    EXPECT_EQ(Place(HOUSE_1).Owner().Position(), Vec3(copy.x, 0, copy.z));
    EXPECT_GT(Pathfinder::Active()->Revision(), revision);
}

TEST_F(ConstructionTest, AnInvalidStartCannotBeApprovedAndAnotherPopupEndsTheMove) {
    UnlockAll(Record("WATCH_TOWER_1_1"));
    DismissNewFeatures();
    // Moves the place to a spot that the mover refuses, so the copy starts out invalid and the
    // approve button must leave the move open.
    Place(WATCH_TOWER_1).Owner().SetPosition({0, 0, 36});
    PressBuild("WATCH_TOWER_1_1");
    Play("tap ApproveButton\n wait 1");
    EXPECT_TRUE(Mover().View());

    Get<WindowsManager>().Close(Get<WindowsManager>().GetWindow(WindowKey::MoverWindow));
    Play("until visible CraftButton");
    EXPECT_FALSE(Mover().View());
    EXPECT_TRUE(Site().IsIdle());
}

TEST_F(ConstructionTest, EveryPlaceInTheTownIsOneThatItsBuildingMayBeMovedTo) {
    for (const Ref<BuildingPlace>& place : Get<Buildings>().BuildingPlaces()) {
        if (place->Group() == GATE || place->Group() == BRIGE) continue;
        Mover().StartMovingUnconstructed(*place->Target, nullptr);
        // An expectation does not stop the loop, so one run names each place that is wrong.
        EXPECT_TRUE(Mover().IsPositionValid()) << place->Owner().Name();
        Play("wait 0.5");
    }
}

TEST_F(ConstructionTest, ThePlayerStartsOnlyAGroupsNextLevelWithItsConditionsMetAndOneAtATime) {
    ConstructableEstateRecord& gate = Record("GATE_1");
    ASSERT_FALSE(Get<LevelEstates>().UnmetRequirements(gate).empty());
    EXPECT_FALSE(Site().TryStartConstruction(gate));
    EXPECT_TRUE(Site().IsIdle());
    UnlockAll(gate);
    // Tried while the site is idle and the first level is unlocked, so the skipped level is what
    // refuses it and not a busy site.
    EXPECT_FALSE(Site().TryStartConstruction(Record("GATE_2"))) << "it skips a level";
    EXPECT_TRUE(Site().CanStartConstruction(gate));
    EXPECT_TRUE(Site().TryStartConstruction(gate));
    EXPECT_EQ(Site().Target(), &gate);
    EXPECT_FALSE(Site().CanStartConstruction(gate)) << "the site is busy";
}

TEST_F(ConstructionTest, TheGateFallsStaysARuinAndIsBuiltAgainAtItsLevel) {
    const auto gate = [this] { return Get<DestructibleBuildings>().TryGetBuilding(GATE); };
    UnlockAll(Record("GATE_1"));
    Site().BuildImmediately_CHEATSONLY(Record("GATE_1"));
    Destructible& health = *gate()->GetDestructible();
    EXPECT_EQ(health.Health.Value(), 200);
    EXPECT_FLOAT_EQ(gate()->GetBaseMaxHealth(6), 1320);
    health.Hit(50, DamageType::Jaws, {});
    gate()->HealthPercentModValue.SetBaseValue(1.5f);
    // A changed maximum keeps the share of health: 150 of 200 is three quarters, and three
    // quarters of the new 300 is 225.
    EXPECT_EQ(health.Health.Value(), 225);

    health.Hit(225, DamageType::Jaws, {});
    Restart();
    EXPECT_TRUE(View(GATE)->Find("Ruin")->IsActive());
    PressBuild("GATE_1");
    Complete();
    EXPECT_TRUE(View(GATE)->Find("Standing")->IsActiveInHierarchy());
    // Rebuilding repairs the ruin at the level it had and does not add one. The last restart
    // checks that the repair was saved as well.
    EXPECT_EQ(Get<LevelEstates>().GetGroupLevel(GATE), 1);
    Restart();
    EXPECT_FALSE(gate()->IsDead());
}

} // namespace
} // namespace greenhold::settlement
