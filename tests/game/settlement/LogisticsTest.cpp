#include "engine/assets/Content.h"
#include "engine/assets/Document.h"
#include "engine/render/Model.h"
#include "engine/render/Renderer.h"
#include "game/economy/estates/LevelEstates.h"
#include "game/economy/supplies/Storages.h"
#include "game/settlement/actors/Interactables.h"
#include "game/settlement/construction/Buildings.h"
#include "game/settlement/construction/ConstructionSite.h"
#include "game/settlement/defence/towers/WatchTower.h"
#include "game/settlement/logistics/ExtraSupplies.h"
#include "game/settlement/logistics/LogisticsDispatcher.h"
#include "game/settlement/logistics/StorageBuilding.h"
#include "game/settlement/logistics/SuppliesSources.h"
#include "game/settlement/logistics/SuppliesStatistic.h"
#include "game/settlement/logistics/SupplySpot.h"
#include "game/settlement/logistics/SupplySpotViews.h"
#include "game/settlement/survivors/InGameSurvivor.h"
#include "game/settlement/survivors/LocationSurvivors.h"
#include "support/TownTest.h"

namespace greenhold::settlement {
namespace {

using enum EstateGroup;
using enum SupplyType;
using testing::ElementsAre;

struct Carrier : Scope, IHarvester {
    const std::shared_ptr<DeliveryOrder>& Order() const override { return Job; }
    void SetDeliveryOrder(std::shared_ptr<DeliveryOrder> order) override { Job = std::move(order); }
    int BackpackCapacity() const override { return 2; }
    int LoadedCount() const override { return Loaded; }
    SupplyType LoadedType() const override { return Load; }
    Vec3 Position() const override { return Vec3(0); }
    bool CanGathering(SupplyType) const override { return Gathers; }
    float GetGatheringTime(const ISuppliesSource&, float&) const override { return 1; }
    bool CanDelivering() const override { return true; }
    bool CanWorkingOnConstructionSite() const override { return Builds; }
    bool IsCommonWorker() const override { return true; }
    IBuildingWithWorker* BuildingWork() const override { return Work; }

    std::shared_ptr<DeliveryOrder> Job;
    int Loaded = 0;
    SupplyType Load = Wood;
    bool Gathers = true;
    bool Builds = true;
    IBuildingWithWorker* Work = nullptr;
};

// A building whose workers stay inside.
struct Workshop : IBuildingWithWorker {
    bool WorkInside() const override { return true; }
    WorkType GetWorkType() const override { return WorkType::None; }
    Object& Transform() const override { throw Error("A workshop stands nowhere"); }
    int BuildingId() const override { return 0; }
    int MaxWorkers() const override { return 1; }
    int NextLevelToAddWorker() const override { return 0; }
    void StartWorking(InGameSurvivor&) override {}
    void StopWorking(InGameSurvivor&) override {}
};

class Logistics : public TownTest {
protected:
    // Each round empties the storages and lasts five minutes.
    void WorkAndCheck(int rounds);
    void WorkAMinute();
    void AddExtra(SuppliesAmountSDictionary supplies) {
        Get<ExtraSupplies>().Add(ExtraSuppliesType::MiniGamesReward, supplies);
    }
    std::vector<int> Requested(SupplyType type) {
        std::vector<int> counts;
        for (const auto& request : Get<LogisticsDispatcher>().Requests())
            if (request->Type() == type) counts.push_back(request->Count);
        return counts;
    }
};

// A dispatcher of its own, which the town's workers and storages leave alone.
class Dispatching : public Logistics {
protected:
    void SetUp() override {
        Logistics::SetUp();
        Dispatcher.emplace(Get<SuppliesSources>(), nullptr);
        for (Carrier& carrier : Carriers) Dispatcher->AddHarvester(carrier);
    }
    void TearDown() override {
        Dispatcher.reset();
        Logistics::TearDown();
    }
    std::shared_ptr<DeliveryRequest> Ask(SupplyType type, int count, DeliveryRequestOrder order = {}) {
        auto request = std::make_shared<DeliveryRequest>(Stored(type), count, order);
        Dispatcher->AddDeliveryRequest(request);
        return request;
    }
    // After a tick: each carrier's source and count.
    std::vector<std::string> Jobs() {
        Dispatcher->Tick();
        std::vector<std::string> jobs;
        for (const Carrier& carrier : Carriers) {
            const auto& job = carrier.Job;
            const std::string source = job && job->Source ? job->Source->Transform()->Name() : "nowhere";
            jobs.push_back(job ? fmt::format("{} {}", source, job->Count) : "");
        }
        return jobs;
    }

    std::optional<LogisticsDispatcher> Dispatcher;
    std::array<Carrier, 4> Carriers;
};

TEST_F(Dispatching, OrdersCoverARequestExactlyWithTwoCarriersToASpot) {
    const auto request = Ask(Rocks, 5);
    EXPECT_THAT(Jobs(), ElementsAre("RockPile1 2", "RockPile1 2", "Rock2 1", ""));

    Dispatcher->RemoveHarvester(Carriers[0]);
    EXPECT_EQ(Jobs()[3], "RockPile1 2");
    Dispatcher->RemoveDeliveryRequest(request);
    EXPECT_THAT(Jobs(), ElementsAre("RockPile1 2", "", "", ""));
}

TEST_F(Dispatching, WhileTheSiteWantsAnythingOnlyStorageWorkersAndNonBuildersFillTheStorages) {
    Carriers[1].Work = &Named<StorageBuilding>("StoneYard");
    Carriers[3].Builds = false;
    Ask(Rocks, 20);
    Ask(Iron, 1, DeliveryRequestOrder::ConstructionSite);
    EXPECT_THAT(Jobs(), ElementsAre("IronPile1 1", "RockPile1 2", "", "RockPile1 2"));
}

TEST_F(Dispatching, OneWhoCannotGatherFetchesOnlyFromStock) {
    for (Carrier& carrier : Carriers) carrier.Gathers = false;
    Ask(Iron, 8, DeliveryRequestOrder::ConstructionSite);
    EXPECT_THAT(Jobs(), testing::Each(""));
    AddExtra({{Iron, 9}});
    EXPECT_THAT(Jobs(), testing::Each("ExtraSupplies 2"));
}

// An order to nowhere would call a resting worker away, frame after frame, for nothing.
TEST_F(Dispatching, NobodyIsSentWhileNoSpotHasAnythingToGive) {
    Get<SuppliesSources>().SetCapacityFor(Wood, 0);
    for (const char* pile : {"WoodPile1", "WoodPile2"}) Named<PileSupplySpot>(pile).Owner().SetActive(false);
    Ask(Wood, 8);
    EXPECT_THAT(Jobs(), testing::Each(""));
}

TEST_F(Dispatching, AnOrderEndsWhenItIsDoneOrEmptyOrBeyondItsCarrier) {
    const auto request = Ask(Wood, 8);
    Dispatcher->Tick();
    request->Count = 0;
    Carriers[0].Job->IsUnloadFinished = true;
    Carriers[1].Job->IsLoadingFinished = true;
    Carriers[2].Gathers = false;
    EXPECT_THAT(Jobs(), ElementsAre("", "", "", testing::Ne("")));
}

// One called in to work fetches nothing more, so what he was to fetch goes to another; a load that he carries already
// he brings first.
TEST_F(Dispatching, OneCalledInToWorkGivesUpAnOrderThatHeHasNotBegunToLoad) {
    Ask(Iron, 4, DeliveryRequestOrder::ConstructionSite);
    EXPECT_THAT(Jobs(), ElementsAre("IronPile1 2", "IronPile1 2", "", ""));
    Workshop tower, mill;
    Carriers[0].Work = &tower;
    Carriers[0].Loaded = 2;
    Carriers[1].Work = &mill;
    Jobs();
    EXPECT_THAT(Jobs(), ElementsAre("IronPile1 2", "", "IronPile1 2", ""));
}

// A trip called off with its load on the way (the site finished, the storage filled) leaves the load on the carrier's
// back: it goes into a storage of its own kind, never counted as another.
TEST_F(Dispatching, ALoadLeftFromACalledOffTripGoesOnlyWhereItsKindIsWantedAndWhole) {
    for (Carrier& carrier : Carriers) carrier.Loaded = 2, carrier.Load = Iron;
    Carriers[3].Loaded = 0;
    Ask(Wood, 8);
    Ask(Iron, 1);
    EXPECT_THAT(Jobs(), ElementsAre("", "", "", "WoodPile1 2"));
    Ask(Iron, 3);
    EXPECT_THAT(Jobs(), ElementsAre("IronPile1 2", "", "", "WoodPile1 2"));
}

TEST_F(Logistics, SourcesRankBoxPileStorageAndThenSpotsByDistance) {
    AddExtra({{Iron, 1}});
    Stored(Iron).PutImmediately(Iron, 1);
    Named<SupplySpot>("Scrap3").Take(5);
    std::vector<std::string> names;
    for (auto* source : Get<SuppliesSources>().FindClosestSource({28, 0, -21}, Iron))
        names.push_back(source->Transform()->Name());
    EXPECT_THAT(names, ElementsAre("ExtraSupplies", "IronPile1", "ScrapYard", "Scrap4", "Scrap2", "Scrap1", "Scrap5"));
    EXPECT_THROW(Get<SuppliesSources>().FindClosestSource({}, Caps), Error);
}

TEST_F(Logistics, TheContentCheckWantsACapacityForEveryLevelThatATableGivesTheTool) {
    EXPECT_NO_THROW(Content::Load<SuppliesSpotsUpgradesTable>("balance/spot-upgrades").CheckContent());
    const auto* table = FromValue<SuppliesSpotsUpgradesTable*>(
        ParseYaml("upgrades: [{reason: AXE, type: Wood, values: [7, 9]}]", "short-upgrades"));
    EXPECT_THROW(table->CheckContent(), Error);
}

TEST_F(Logistics, SpotsAndPilesAreFoundAsTheyWereLeftAndOnlySpotsGrowBack) {
    Named<PileSupplySpot>("RockPile1").Take(3);
    Named<PileSupplySpot>("IronPile1").Take(5);
    Named<SupplySpot>("Rock1").Take(2);
    Named<SupplySpot>("Rock2").Take(5);
    Buy(PICKAXE);
    Play("restart\n until scene Main\n wait 55");
    EXPECT_EQ(Named<PileSupplySpot>("RockPile1").Count(), 2);
    EXPECT_EQ(Named<SupplySpot>("Rock1").Count(), 4);
    EXPECT_EQ(Named<SupplySpot>("Rock2").Count(), 0);
    Play("wait 8");
    EXPECT_EQ(Named<SupplySpot>("Rock2").Count(), 7);
    EXPECT_FALSE(Get<ISaveLoad>().HasKey("Rock2", SaveGroup::Spots));
    EXPECT_EQ(Named<PileSupplySpot>("IronPile1").Count(), 0);
}

TEST_F(Logistics, ATreeFallsOnceLiesAfterARestartAndStandsUpWhenRefilled) {
    const auto tree = [this]() -> auto& { return Named<TreeSupplySpotView>("Tree1"); };
    const auto uprightness = [&] { return tree().Owner().Find("View")->Up().y; };
    for (int hit = 0; hit < 5; ++hit) {
        tree().Hit({0, 0, 0}, {});
        Play("wait 0.25");
    }
    Play("wait 0.5");
    EXPECT_NEAR(uprightness(), 1, 1e-4);

    Named<SupplySpot>("Tree1").Take(3);
    EXPECT_FALSE(tree().IsFallen());
    tree().Hit({0, 0, 0}, {});
    Named<SupplySpot>("Tree1").Take(1);
    Play("wait 1.6");
    EXPECT_TRUE(tree().IsFallingProcess());
    Play("wait 0.3");
    EXPECT_NEAR(uprightness(), 0, 1e-4);

    Play("restart\n until scene Main");
    EXPECT_FALSE(tree().IsFallingProcess());
    EXPECT_NEAR(uprightness(), 0, 1e-4);
    EXPECT_TRUE(tree().Owner().Find("Laying")->IsActive());
    Named<SupplySpot>("Tree1").Reset();
    EXPECT_NEAR(uprightness(), 1, 1e-4);
    EXPECT_TRUE(tree().HasLeaves());
}

TEST_F(Logistics, AStorageAsksForItsRoomAtEachLevel) {
    EXPECT_THAT(Requested(Iron), ElementsAre());
    for (const int capacity : {20, 30, 50, 80, 100, 110, 120}) {
        Buy(IRON_STORAGE);
        EXPECT_THAT(Requested(Iron), ElementsAre(capacity));
    }
    Stored(Iron).PutImmediately(Iron, 118);
    EXPECT_THAT(Requested(Iron), ElementsAre(2));
    Stored(Iron).PutImmediately(Iron, 2);
    EXPECT_THAT(Requested(Iron), ElementsAre());

    Stored(Bricks).Remove(5);
    Buy(BRICKMILL);
    EXPECT_THAT(Requested(Bricks), ElementsAre(IntMax));
    Buy(WATER_PURIFICATION);
    EXPECT_EQ(Get<Calculator>().GetValue("storage_capacity('Water') + storage_level('Water') + storage_level('Iron')"),
              28);
}

TEST_F(Logistics, TheSiteAsksUntilItHasItsPriceAndWhatReachesItIsCounted) {
    auto& site = Get<ConstructionSite>();
    site.StartConstruction(dynamic_cast<ConstructableEstateRecord&>(Get<LevelEstates>().GetLeadRecord(STONE_STORAGE)));
    Storage& wood = *site.Storages().At(Wood);
    const int price = wood.Capacity();
    wood.PutImmediately(Wood, 1);
    EXPECT_THAT(Requested(Wood), ElementsAre(price - 1));
    wood.PutImmediately(Wood, price - 1);
    EXPECT_THAT(Requested(Wood), ElementsAre());

    Stored(Wood).PutImmediately(Wood, 3);
    Stored(Wood).Remove(1);
    Play("restart\n until scene Main");
    EXPECT_EQ(Get<SuppliesStatistic>().GatheredOf(Wood), price + 3);
    // The gathering tasks count from it, so a kill takes nothing back.
    Stored(Wood).PutImmediately(Wood, 2);
    Play("wait 0.1\n kill\n until scene Main");
    EXPECT_EQ(Get<SuppliesStatistic>().GatheredOf(Wood), price + 5);
}

// Sent up a tower with the site's load on his back, a worker brings it to the site before he climbs: nobody else would,
// and the site would wait for him for as long as he kept watch.
TEST_F(Logistics, AWorkerSentUpATowerWithTheSitesLoadBringsItFirst) {
    Buy(WATCH_TOWER_2);
    DismissNewFeatures();
    auto& site = Get<ConstructionSite>();
    site.StartConstruction(dynamic_cast<ConstructableEstateRecord&>(Get<LevelEstates>().GetLeadRecord(STONE_STORAGE)));
    InGameSurvivor* carrier = nullptr;
    IHarvester* harvester = nullptr;
    for (int frame = 0; !carrier && frame < 600; ++frame) {
        Play("wait 0.05");
        for (const Ref<InGameSurvivor>& body : Get<LocationSurvivors>().InGame) {
            auto* each = Context::Of(body->Owner())->GetContainer().TryResolve<IHarvester>();
            const DeliveryOrder* order = each ? each->Order().get() : nullptr;
            if (order && order->Request->IsForConstruction() && order->IsLoadingFinished && each->LoadedCount() > 0)
                carrier = body.Get(), harvester = each;
        }
    }
    ASSERT_NE(carrier, nullptr) << "nobody carries for the site";
    auto& tower = *Get<Buildings>().GetBuildingPlace(WATCH_TOWER_2)->Owner().GetInChildren<WatchTower>();
    tower.Workers.Add(&carrier->Soul());

    Play("wait 20");
    EXPECT_EQ(harvester->LoadedCount(), 0);
    EXPECT_EQ(harvester->Order(), nullptr);
    EXPECT_TRUE(tower.IsManned());
}

TEST_F(Logistics, ExtraSuppliesShowUntilTheLastIsTaken) {
    Play("expect hidden ExtraSuppliesTable");
    AddExtra({{Rocks, 1500}});
    Play("restart\n until scene Main\n until text ExtraSuppliesTable \"1.5K\"");
    Get<SuppliesSources>().FindClosestSource({}, Rocks).front()->Take(1500);
    Play("expect hidden ExtraSuppliesTable");
    EXPECT_FALSE(Named<ExtraSuppliesSpotView>("Logistics/ExtraSupplies").Owner().IsActive());
}

TEST_F(Logistics, ARewardIsCountedAsItArrivesAndNeverPastTheCapacity) {
    struct Giver : ISuppliesAddSource {
        bool IsSuppliesSourceUI() const override { return false; }
        Vec3 StartPosition() const override { return Vec3(0); }
    };
    Buy(IRON_STORAGE);
    Play("wait 1\n tap StoragesPanel/Materials/Counter\n wait 1\n tap Materials/Foldout/Content/Row");
    Stored(Iron).PutFromSource(Giver(), 25);
    Play("expect text Materials/Counter \"0/20\"\n until text Materials/Counter \"20/20\" within 5");
}

void Logistics::WorkAndCheck(int rounds) {
    for (const EstateGroup group : {CAMPFIRE, HOUSE_1, WOOD_STORAGE, STONE_STORAGE, IRON_STORAGE, WATER_PURIFICATION})
        Buy(group);
    const std::array supplies{Wood, Rocks, Iron, DirtyWater};
    int taken = 0;
    Scope watching;
    for (ISuppliesSource* source : FindComponents<ISuppliesSource>()) {
        source->Changed.Subscribe(&watching, [&taken, last = source->Count()](ISuppliesSource& spot) mutable {
            taken += std::max(0, std::exchange(last, spot.Count()) - spot.Count());
        });
    }

    for (int round = 0; round < rounds; ++round) {
        const SuppliesStatistic& statistic = Get<SuppliesStatistic>();
        const int waterBefore = statistic.GatheredOf(DirtyWater);
        for (const SupplyType type : supplies) Stored(type).Remove(Stored(type).Count());
        Stored(PurificatedWater).Remove(Stored(PurificatedWater).Count());
        for (int minute = 0; minute < 5; ++minute) ASSERT_NO_FATAL_FAILURE(WorkAMinute());

        int found = 0;
        for (const SupplyType type : supplies) found += statistic.GatheredOf(type) + Stored(type).CountIncoming();
        for (const auto& survivor : Get<LocationSurvivors>().InGame)
            found += Context::Of(survivor->Owner())->GetContainer().Resolve<IHarvester>().LoadedCount();
        ASSERT_EQ(found, taken) << "in round " << round;
        for (const SupplyType type : {Wood, Rocks, Iron}) ASSERT_GE(Stored(type).Count(), 20) << "in round " << round;
        ASSERT_GE(statistic.GatheredOf(DirtyWater) - waterBefore, 20) << "in round " << round;
    }
}

void Logistics::WorkAMinute() {
    const auto& workers = Get<LocationSurvivors>().InGame;
    const auto orderOf = [](const auto& worker) {
        return Context::Of(worker->Owner())->GetContainer().template Resolve<IHarvester>().Order();
    };
    std::vector<std::shared_ptr<DeliveryOrder>> before;
    std::ranges::transform(workers, std::back_inserter(before), orderOf);
    Play("wait 60");

    const auto& requests = Get<LogisticsDispatcher>().Requests();
    for (int index = 0; index < std::ssize(before); ++index) {
        const auto order = orderOf(workers[index]);
        if (!order) continue;
        ASSERT_NE(order, before[index]) << workers[index]->Owner().Name() << " is stuck";
        ASSERT_THAT(requests, testing::Contains(order->Request));
    }
    for (const auto& request : requests) ASSERT_TRUE(request->Destination);
    int placesHeld = 0;
    for (CommonInteractable* place : FindComponents<CommonInteractable>(Inactive::Include))
        placesHeld += place->Interactors();
    ASSERT_EQ(placesHeld, Get<InteractPointsDispatcher>().BookingsCount());
}

TEST_F(Logistics, InLongWorkNothingIsLostAndEveryStorageFillsAgainAndAgain) {
    WorkAndCheck(2);
}

TEST_F(Logistics, SlowAnHourOfWorkLosesNothingAndLeavesNobodyStuck) {
    WorkAndCheck(12);
}

// The woodcutters' trees stand clear of every building of a full town and of the road's shelter, in both locations:
// none grows through a wall or a roof.
class TreesAmongBuildings : public GameTest, public testing::WithParamInterface<const char*> {};

TEST_P(TreesAmongBuildings, NoTreeStandsInsideABuilding) {
    Enter(GetParam());
    std::vector<Renderer*> buildings;
    const auto take = [&](const Object* view) {
        if (!view) return;
        for (Renderer* part : view->GetAllInChildren<Renderer>())
            if (part->Model && part->Model->Box().Size().y > 1.2f) buildings.push_back(part);
    };
    for (const Ref<BuildingPlace>& place : Get<Buildings>().BuildingPlaces()) take(Get<Buildings>().GetView(*place));
    take(Global<World>().FindObject("Road/Shelter"));
    ASSERT_FALSE(buildings.empty());
    const std::vector<TreeSupplySpotView*> trees = FindComponents<TreeSupplySpotView>();
    ASSERT_FALSE(trees.empty());
    // How far a trunk keeps from a wall, so that its crown does not sink into the roof.
    constexpr float Room = 0.6f;
    for (const TreeSupplySpotView* tree : trees) {
        for (const Renderer* part : buildings) {
            const Bounds box = part->Model->Box();
            const Vec3 trunk = glm::inverse(part->Owner().WorldMatrix()) * Vec4(tree->Owner().Position(), 1);
            const bool inside = trunk.x > box.Min.x - Room && trunk.x < box.Max.x + Room &&
                                trunk.z > box.Min.z - Room && trunk.z < box.Max.z + Room;
            EXPECT_FALSE(inside) << tree->Owner().Path() << " stands in " << part->Owner().Path();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Towns, TreesAmongBuildings, testing::Values("FullTown", "Level_2"));

} // namespace
} // namespace greenhold::settlement
