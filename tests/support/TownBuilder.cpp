#include "support/TownBuilder.h"

#include "app/playtest/Sight.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "game/core/time/GameTimeService.h"
#include "game/presentation/camera/TapInteractions.h"
#include "game/presentation/windows/WindowsManager.h"
#include "game/settlement/combat/Enemies.h"
#include "game/settlement/construction/BuildingMover.h"
#include "game/settlement/construction/Buildings.h"
#include "game/settlement/construction/ConstructionSite.h"
#include "game/settlement/construction/CraftWindow.h"
#include "game/settlement/construction/CraftWindowItem.h"
#include "game/settlement/construction/DestructibleBuildings.h"
#include "game/settlement/construction/IBuildingWithWorker.h"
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
        const bool wanted = WantsMill(mill);
        StaffByTaps(mill, "SawmillWindow", wanted);
        if (wanted) StaffByTaps(storage, "StorageWindow", true);
    }
}

void TownBuilderTest::StaffTower() {
    if (Get<BossRaidRunner>().IsActive && Get<LevelEstates>().GetGroupLevel(EstateGroup::WATCH_TOWER_1) > 0)
        StaffByTaps(EstateGroup::WATCH_TOWER_1, "WatchTowerWindow", true);
}

void TownBuilderTest::StaffByTaps(EstateGroup group, std::string_view window, bool staffed) {
    IBuildingWithWorker& building = *BuildingOf(group).GetInChildren<IBuildingWithWorker>();
    const int workers = building.Workers.Count();
    // The top bar tells when nobody is free to send.
    if ((workers > 0) == staffed || (staffed && !Get<WorkerToBuildingAssignator>().FindAvailableWorker(building)))
        return;
    if (!TryOpenByTap(group, window)) return;
    if (staffed)
        Play(fmt::format("tap {}/Workers/PlusButton\n wait 0.3", window));
    else
        for (int i = 0; i < workers; ++i) Play(fmt::format("tap {}/Workers/MinusButton\n wait 0.3", window));
    Play(fmt::format("tap {}/CloseButton\n until hidden {} within 5", window, window));
}

bool TownBuilderTest::TryOpenByTap(EstateGroup group, std::string_view window) {
    const Object& place = BuildingOf(group);
    BringIntoView(place);
    // A worker or a raider in the way takes the tap; a cutscene keeps the window shut. Either is tried again later.
    try {
        Play(fmt::format("tap {}/{}", place.Name(), place.GetInChildren<ClickToOpenWindow>()->Owner().Name()));
    } catch (const Error&) {
        return false;
    }
    for (float waited = 0; !IsShown(window); waited += 0.25f) {
        if (waited >= 3) return false;
        Play("wait 0.25");
    }
    Play("wait 0.5");
    return true;
}

void TownBuilderTest::BringIntoView(const Object& thing) {
    const Vec2 size = Game().ScreenSize();
    for (int drag = 0; drag < 12; ++drag) {
        const Vec2 off = Vec2(Camera::Main()->WorldToScreenPoint(thing.Position())) - size / 2.f;
        if (std::abs(off.x) < size.x * 0.1f && std::abs(off.y) < size.y * 0.1f) return;
        // The ground follows the finger; a drag starts in the middle, clear of the bars at the screen's edges.
        Game().Drag(size / 2.f + glm::clamp(off, -size * 0.2f, size * 0.2f), size / 2.f, 0.5f);
        Play("wait 0.3");
    }
}

Object& TownBuilderTest::BuildingOf(EstateGroup group) {
    return Get<Buildings>().GetBuildingPlace(group)->Owner();
}

std::string TownBuilderTest::Delivered() {
    std::string text;
    for (const auto& [type, storage] : Get<ConstructionSite>().Storages())
        text += fmt::format("{} {}/{} ", type, storage->Count(), storage->Capacity());
    return text;
}

} // namespace greenhold::settlement
