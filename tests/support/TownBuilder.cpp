#include "support/TownBuilder.h"

#include "app/playtest/Sight.h"
#include "engine/ui/Button.h"
#include "game/core/time/GameTimeService.h"
#include "game/presentation/windows/WindowsManager.h"
#include "game/settlement/combat/Enemies.h"
#include "game/settlement/construction/BuildingMover.h"
#include "game/settlement/construction/Buildings.h"
#include "game/settlement/construction/ConstructionSite.h"
#include "game/settlement/construction/CraftWindow.h"
#include "game/settlement/construction/CraftWindowItem.h"
#include "game/settlement/construction/DestructibleBuildings.h"
#include "game/settlement/defence/boss/BossRaidRunner.h"
#include "game/settlement/survivors/WorkerToBuildingAssignator.h"

namespace greenhold::settlement {

bool TownBuilderTest::IsShown(std::string_view path) {
    const Object* object = Global<World>().ActiveScene().Root().Find(path);
    return object && object->IsActiveInHierarchy();
}

int TownBuilderTest::GameSeconds() {
    return Get<GameTimeService>().ElapsedSeconds;
}

int TownBuilderTest::BuildThroughTheMenu(const ConstructableEstateRecord& record) {
    const int start = GameSeconds();
    LevelEstates& estates = Get<LevelEstates>();
    // A gate that a raid has felled is offered again at its level, in place of the next: it is built again first.
    const EstateGroup group = record.Estate->Group();
    const auto& ruins = Get<DestructibleBuildings>();
    if (ruins.IsRuin(group))
        if (const auto* fallen = dynamic_cast<const ConstructableEstateRecord*>(estates.GetCurrentBuiltRecord(group));
            fallen && fallen != &record)
            BuildThroughTheMenu(*fallen);
    Get<WindowsManager>().Open(WindowKey::CraftWindow, std::make_shared<CraftWindowContent>(record.Estate));
    Play("wait 1");
    const CraftWindowItem* cell = Get<CraftWindow>().GetCraftWindowItemByEstate(*record.Estate);
    if (!cell || !cell->CraftButtonRect().Owner().IsActive()) throw Error("{} is not offered", record.Estate->Name());
    cell->CraftButtonRect().Owner().Require<Button>().Click();
    if (Get<BuildingMover>().View()) {
        // A chat about the last building, or a popup, may hold the screen first.
        for (int i = 0; i < 40 && (IsShown("Skip") || !IsShown("ApproveButton")); ++i) {
            WhileBuilding();
            Play("wait 0.5");
        }
        Play("wait 1\n tap ApproveButton");
    }

    int delivering = 0;
    while (!estates.IsObtained(*record.Estate) || ruins.IsRuin(group)) {
        if (GameSeconds() - start > 10 * Minute) {
            Play("shot town-stuck.png");
            throw Error("{} is stuck: {}", record.Estate->Name(), Delivered());
        }
        StaffMills();
        StaffTower();
        FightOff();
        WhileBuilding();
        Play("wait 1");
        delivering += Get<ConstructionSite>().State() == ConstructionState::Delivering;
    }
    fmt::print("{:3}:{:02} {:22} {:4} s, {} s of them delivering\n", GameSeconds() / Minute, GameSeconds() % Minute,
               record.Estate->Name(), GameSeconds() - start, delivering);
    return GameSeconds() - start;
}

void TownBuilderTest::FightOff() {
    const auto alive = Get<Enemies>().GetEnemies();
    if (alive.begin() == alive.end()) return;
    for (const Vec2& point : script::ReachableEnemies()) Game().Tap(point);
}

void TownBuilderTest::StaffMills() {
    using enum EstateGroup;
    for (const auto& [mill, storage] : {std::pair(SAWMILL, WOOD_STORAGE), std::pair(BRICKMILL, STONE_STORAGE)}) {
        if (Get<LevelEstates>().GetGroupLevel(mill) == 0) continue;
        if (!WantsMill(mill)) {
            TakeWorkersFrom(mill);
            continue;
        }
        GiveOneWorker(mill);
        GiveOneWorker(storage);
    }
}

void TownBuilderTest::StaffTower() {
    if (Get<BossRaidRunner>().IsActive && Get<LevelEstates>().GetGroupLevel(EstateGroup::WATCH_TOWER_1) > 0)
        GiveOneWorker(EstateGroup::WATCH_TOWER_1);
}

void TownBuilderTest::TakeWorkersFrom(EstateGroup group) {
    auto& building = *Get<Buildings>().GetBuildingPlace(group)->Owner().GetInChildren<IBuildingWithWorker>();
    const std::vector<Survivor*> workers(building.Workers.begin(), building.Workers.end());
    for (Survivor* worker : workers) Get<WorkerToBuildingAssignator>().RemoveWorkerFromAllBuildings(*worker);
}

void TownBuilderTest::GiveOneWorker(EstateGroup group) {
    auto& building = *Get<Buildings>().GetBuildingPlace(group)->Owner().GetInChildren<IBuildingWithWorker>();
    if (building.Workers.Count() == 0) Get<WorkerToBuildingAssignator>().AddWorker(building, false);
}

std::string TownBuilderTest::Delivered() {
    std::string text;
    for (const auto& [type, storage] : Get<ConstructionSite>().Storages())
        text += fmt::format("{} {}/{} ", type, storage->Count(), storage->Capacity());
    return text;
}

} // namespace greenhold::settlement
