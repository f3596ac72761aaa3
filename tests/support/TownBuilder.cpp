#include "support/TownBuilder.h"

#include "app/playtest/Sight.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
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
    for (int tries = 0; !TapBuild(record); ++tries)
        if (tries == 10) throw Error("the build menu does not take the order for {}", record.Estate->Name());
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

bool TownBuilderTest::TapBuild(const ConstructableEstateRecord& record) {
    OpenTheMenu();
    const CraftWindow& menu = Get<CraftWindow>();
    const CraftWindow::Records& shown = menu.ShownRecords();
    const auto wanted = std::ranges::find(shown, &record);
    if (wanted == shown.end()) throw Error("{} is not offered", record.Estate->Name());
    const std::string cell = CellOf(record);
    for (int look = 0; look < 40; ++look) {
        // A lesson or a raid may take the screen from the menu.
        if (!IsShown("CraftWindow")) return false;
        if (DismissNews()) continue;
        // A card with a lock shows no build button.
        if (const CraftWindowItem* item = menu.GetCraftWindowItemByEstate(*record.Estate);
            item && !item->CraftButtonRect().Owner().IsActive())
            throw Error("{} is not offered", record.Estate->Name());
        try {
            Play(fmt::format("tap {}/BuildButton", cell));
            // The menu closes once the site has taken the order, or the building waits for its place.
            for (float waited = 0; waited < 3; waited += 0.25f) {
                if (!IsShown("CraftWindow")) return true;
                Play("wait 0.25");
            }
            Play("tap CraftWindow/CloseButton\n until hidden CraftWindow within 5");
            return false;
        } catch (const Error&) {
        }
        // In sight but covered, by a panel of news or a lesson, it is tapped again once that has gone.
        if (script::Locate({cell + "/BuildButton"})) {
            WhileBuilding();
            Play("wait 0.5");
            continue;
        }
        // Out of sight: the list is dragged towards it. The cards in sight, from the top:
        std::vector<std::pair<int, Vec2>> seen;
        for (int index = 0; index < std::ssize(shown); ++index)
            if (const std::optional<Vec2> at = script::Locate({CellOf(*shown[index])})) seen.emplace_back(index, *at);
        if (seen.empty()) {
            Play("shot town-menu-empty.png");
            throw Error("the build menu shows no card");
        }
        const Vec2 top = seen.front().second;
        const Vec2 bottom = seen.back().second;
        // A card cut by the list's edge is dragged to the middle; one out of sight comes by dragging the last card in
        // sight to where the first one is, or the other way.
        const std::optional<Vec2> partly = script::Locate({cell});
        const bool below = wanted - shown.begin() > seen.back().first;
        const Vec2 from = partly ? *partly : below ? bottom : top;
        const Vec2 to = partly ? (top + bottom) / 2.f : below ? top : bottom;
        Game().Drag(from, to, 0.5f);
        const ScrollView& list = menu.Owner().Find("Frame/Body/Shelf/List")->Require<ScrollView>();
        for (float waited = 0; waited < 3 && list.IsMoving(); waited += 0.25f) Play("wait 0.25");
        Play("wait 0.25");
    }
    throw Error("{} cannot be brought into sight in the build menu", record.Estate->Name());
}

void TownBuilderTest::OpenTheMenu() {
    for (int tries = 0; tries < 40; ++tries) {
        // A chat about the last building, or a popup, may hold the screen first.
        try {
            Play("tap MainPanel/CraftButton");
        } catch (const Error&) {
        }
        for (float waited = 0; waited < 2 && !IsShown("CraftWindow"); waited += 0.25f) Play("wait 0.25");
        if (IsShown("CraftWindow")) {
            // Its opening, and its glide to the first card that can be built.
            Play("wait 1");
            return;
        }
        DismissNews();
        WhileBuilding();
        Play("wait 0.5");
    }
    Play("shot town-menu-shut.png");
    throw Error("the build menu does not open");
}

bool TownBuilderTest::DismissNews() {
    if (!IsShown("NewFeatureUnlockedPopup/Backdrop")) return false;
    // While it still rises it takes no tap, and is tapped again; the next news may follow it.
    try {
        Play("tap NewFeatureUnlockedPopup/Backdrop");
    } catch (const Error&) {
    }
    for (float waited = 0; waited < 1 && IsShown("NewFeatureUnlockedPopup/Backdrop"); waited += 0.25f)
        Play("wait 0.25");
    return true;
}

std::string TownBuilderTest::CellOf(const ConstructableEstateRecord& record) {
    return fmt::format("CraftWindow/{}_{}", EnumName(record.Estate->Group()), record.Estate->GetLevel());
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
