#include "game/settlement/tasks/TaskKinds.h"

#include <charconv>
#include <limits>

#include "engine/async/Waits.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/scene/World.h"
#include "engine/storage/Json.h"
#include "engine/ui/Rect.h"
#include "game/campaign/chests/TreasureShop.h"
#include "game/campaign/heroes/HeroesShop.h"
#include "game/campaign/progression/BattleLevelsProgression.h"
#include "game/core/startup/ScenesSwitcher.h"
#include "game/economy/estates/LevelEstates.h"
#include "game/presentation/camera/CameraController.h"
#include "game/presentation/widgets/Switches.h"
#include "game/presentation/windows/WindowsManager.h"
#include "game/settlement/construction/Buildings.h"
#include "game/settlement/construction/ConstructionSite.h"
#include "game/settlement/construction/CraftWindow.h"
#include "game/settlement/construction/CraftWindowItem.h"
#include "game/settlement/defence/CombatStatistic.h"
#include "game/settlement/defence/Destructible.h"
#include "game/settlement/defence/raids/TowerDefenceRunner.h"
#include "game/settlement/hud/MainPanel.h"
#include "game/settlement/logistics/SuppliesSources.h"
#include "game/settlement/logistics/SuppliesStatistic.h"
#include "game/settlement/road/LevelsRoad.h"
#include "game/settlement/survivors/LocationSurvivors.h"
#include "game/settlement/survivors/Survivor.h"
#include "game/settlement/tutorials/TutorialUI.h"
#include "game/settlement/upgrades/SurvivorsUpgrades.h"
#include "game/settlement/upgrades/UpgradesWindow.h"

namespace greenhold::settlement {
namespace {

constexpr float LookSeconds = 1;
constexpr float HandDelay = 0.5f;
constexpr Vec2 ButtonHandOffset{65, -20};

// {"v": 12}: a start value as the saves keep it.
std::string StartValueText(int value) {
    Value map = Value::Map();
    map.Set("v", value);
    return ToJson(map);
}

std::optional<int> ReadStartValue(std::string_view text) {
    try {
        const Value value = ParseJson(text, 8);
        if (const Value* found = value.Find("v")) return static_cast<int>(found->AsInteger());
        if (value.IsNumber()) return static_cast<int>(value.AsInteger());
    } catch (const DataError& error) {
        Log::Warning("A task's saved progress '{}' is unreadable: {}", text, error.what());
    }
    return std::nullopt;
}

void TakeStartValue(TaskProgress& progress, CountingBehaviour counting, int value) {
    if (counting == CountingBehaviour::WhenActivated) progress.StartValue = value;
}

std::optional<std::string> KeptStartValue(const TaskProgress& progress, CountingBehaviour counting) {
    if (counting != CountingBehaviour::WhenActivated) return std::nullopt;
    return StartValueText(progress.StartValue);
}

void RestoreStartValue(TaskProgress& progress, CountingBehaviour counting, std::string_view text) {
    if (counting != CountingBehaviour::WhenActivated) return;
    if (const auto value = ReadStartValue(text)) {
        progress.StartValue = *value;
        progress.HasStartValue = true;
    }
}

} // namespace

REGISTER(GatheringSuppliesTask);
REGISTER(GetWorkersTask);
REGISTER(KillEnemyTask);
REGISTER(SurvivorUpgradeTask);
REGISTER(UpgradeAnyEstate);
REGISTER(UpgradeEstateTask);
REGISTER(DefendRaidTask);
REGISTER(ClearStageTask);

TaskGuide::TaskGuide(WindowsManager& windows, ConstructionSite& site, TutorialUI& hand, CameraController& camera,
                     LevelEstates& estates, Buildings& buildings, HeroesShop* heroesShop, TreasureShop* treasureShop)
    : _windows(windows), _site(site), _hand(hand), _camera(camera), _estates(estates), _buildings(buildings) {
    // The hand never stays over another screen.
    windows.OpeningWindow.Subscribe(this, [this](Window& window, WindowContent*) {
        if (window.Key() != WindowKey::CraftWindow && window.Key() != WindowKey::Upgrades) HideHand();
    });
    if (heroesShop) heroesShop->Opened.Subscribe(this, &TaskGuide::HideHand);
    if (treasureShop) treasureShop->Opened.Subscribe(this, &TaskGuide::HideHand);
}

bool TaskGuide::IsSiteIdle() const {
    return _site.IsIdle();
}

void TaskGuide::LookAt(Vec3 position) const {
    _camera.LookAt(position, LookSeconds);
}

void TaskGuide::HideHand() {
    _guidance.CancelWork();
    // The hand may be a lesson's now.
    if (std::exchange(_isPointing, false)) _hand.HideHand();
}

void TaskGuide::ShowInBuildMenu(const Estate& estate, bool withHand) {
    if (!_site.IsIdle()) return;
    HideHand();
    RunBuildMenu(&estate, withHand, &_guidance);
}

Task<> TaskGuide::RunBuildMenu(const Estate* estate, bool withHand, Scope* scope) {
    const WindowOperation opening =
        _windows.Open(WindowKey::CraftWindow, std::make_shared<CraftWindowContent>(const_cast<Estate*>(estate)));
    if (!withHand) co_return;
    co_await opening.WaitForFullOpened();
    co_await Delay(HandDelay);
    auto& window = dynamic_cast<CraftWindow&>(_windows.GetWindow(WindowKey::CraftWindow));
    const CraftWindowItem* item = window.GetCraftWindowItemByEstate(*estate);
    if (!item) co_return;
    _hand.ShowHandOnUI(item->CraftButtonRect(), ButtonHandOffset);
    _isPointing = true;
    co_await HideAtNextTouch(scope);
}

void TaskGuide::ShowSurvivorUpgrade() {
    HideHand();
    RunSurvivorUpgrade(&_guidance);
}

Task<> TaskGuide::RunSurvivorUpgrade(Scope* scope) {
    const WindowOperation opening = _windows.Open(WindowKey::Upgrades);
    co_await opening.WaitForFullOpened();
    co_await Delay(HandDelay);
    auto& window = dynamic_cast<UpgradesWindow&>(_windows.GetWindow(WindowKey::Upgrades));
    HeroesUpgradeItem* item = window.SurvivorsTab().GetFirstUpgradeableItem();
    if (!item) co_return;
    _hand.ShowHandOnUI(item->BuyButton().Owner().Require<Rect>(), ButtonHandOffset);
    _isPointing = true;
    co_await HideAtNextTouch(scope);
}

void TaskGuide::PointAt(Object& target) {
    HideHand();
    _hand.ShowHand(target, {});
    _isPointing = true;
    HideAtNextTouch(&_guidance);
}

void TaskGuide::PointAtButton(const Rect& button) {
    HideHand();
    _hand.ShowHandOnUI(button, ButtonHandOffset);
    _isPointing = true;
    HideAtNextTouch(&_guidance);
}

void TaskGuide::TrackInWorld(Object& target) {
    HideHand();
    _hand.TrackObjectVisibilityAndShowHand(Ref(&target), {}).Within(&_guidance);
    _isPointing = true;
}

Task<> TaskGuide::HideAtNextTouch(Scope*) {
    // The touch that started the guidance is this frame's; the next one ends it.
    co_await NextFrame();
    co_await Until([] { return Global<Input>().FirstTouchBegan(); });
    if (std::exchange(_isPointing, false)) _hand.HideHand();
}

void GatheringSuppliesTask::Inject(SuppliesStatistic& statistic, SuppliesSources& sources, TaskGuide& guide) {
    _statistic = &statistic;
    _sources = &sources;
    _guide = &guide;
}

void GatheringSuppliesTask::FirstTimeActivate(TaskProgress& progress) const {
    TakeStartValue(progress, Counting, _statistic->GatheredOf(Supply));
}

std::optional<TaskCounter> GatheringSuppliesTask::Counter(const TaskProgress& progress) const {
    return TaskCounter{_statistic->GatheredOf(Supply) - progress.StartValue, Goal};
}

void GatheringSuppliesTask::Ping(const TaskProgress&) const {
    const auto sources = _sources->FindClosestSource(_guide->Camera().GetWorldPointUnderCenter(), Supply);
    if (sources.empty() || !sources.front()->Transform()) return;
    _guide->LookAt(sources.front()->Transform()->Position());
}

std::optional<std::string> GatheringSuppliesTask::Serialize(const TaskProgress& progress) const {
    return KeptStartValue(progress, Counting);
}

void GatheringSuppliesTask::Deserialize(TaskProgress& progress, std::string_view text) const {
    RestoreStartValue(progress, Counting, text);
}

void GetWorkersTask::Inject(LocationSurvivors& survivors, TaskGuide& guide) {
    _survivors = &survivors;
    _guide = &guide;
}

std::optional<TaskCounter> GetWorkersTask::Counter(const TaskProgress&) const {
    int workers = 0;
    for (const Survivor* survivor : _survivors->All)
        if (survivor->Data.IsCommonWorker) ++workers;
    return TaskCounter{workers, TargetCount};
}

void GetWorkersTask::Ping(const TaskProgress&) const {
    LevelEstates& estates = _guide->Estates();
    if (Global<World>().ActiveScene().Name() == SceneNames::Main) {
        using enum EstateGroup;
        EstateGroup chosen = HOUSE_4;
        for (const EstateGroup group : {HOUSE_1, HOUSE_2, HOUSE_3, HOUSE_4}) {
            if (!estates.IsGroupExist(group)) continue;
            if (estates.GetLeadRecord(group).Estate->GetLevel() < estates.GetGroupSize(group)) {
                chosen = group;
                break;
            }
        }
        if (estates.IsGroupExist(chosen)) _guide->ShowInBuildMenu(*estates.GetLeadRecord(chosen).Estate, true);
        return;
    }
    if (!estates.IsGroupExist(EstateGroup::RADIO_TOWER)) return;
    if (const EstateRecord* built = estates.GetCurrentBuiltRecord(EstateGroup::RADIO_TOWER)) {
        if (BuildingPlace* place = _guide->Places().GetBuildingPlace(*built->Estate)) {
            _guide->LookAt(place->Owner().Position());
            _guide->PointAt(place->Owner());
        }
        return;
    }
    _guide->ShowInBuildMenu(*estates.GetLeadRecord(EstateGroup::RADIO_TOWER).Estate, true);
}

void KillEnemyTask::Inject(CombatStatistic& statistic, Enemies& enemies, TaskGuide& guide) {
    _statistic = &statistic;
    _enemies = &enemies;
    _guide = &guide;
}

int KillEnemyTask::Kills() const {
    return ByTap ? _statistic->KilledByTapOf(Enemy) : _statistic->KilledBySurvivorsOf(Enemy);
}

void KillEnemyTask::FirstTimeActivate(TaskProgress& progress) const {
    TakeStartValue(progress, Counting, Kills());
}

std::optional<TaskCounter> KillEnemyTask::Counter(const TaskProgress& progress) const {
    return TaskCounter{Kills() - progress.StartValue, Goal};
}

void KillEnemyTask::Ping(const TaskProgress&) const {
    const Vec2 screen = Global<Screen>().Size;
    const Vec3 centre = _guide->Camera().ConvertScreenToWorldPosition(
        {static_cast<float>(static_cast<int>(screen.x) / 2), static_cast<float>(static_cast<int>(screen.y) / 2)});
    Destructible* nearest = nullptr;
    float nearestDistance = std::numeric_limits<float>::max();
    for (Destructible* enemy : _enemies->GetEnemies()) {
        if (_enemies->GetTempData(*enemy).EnemyType != Enemy || !enemy->Transform) continue;
        const float distance = Distance(enemy->Transform->Position(), centre);
        if (distance < nearestDistance) {
            nearest = enemy;
            nearestDistance = distance;
        }
    }
    if (!nearest) {
        // None about: the camera goes to where they come from.
        const char* den = Enemy == EnemyType::Insect  ? "env_SpiderRoach_Nest_SPAWN_Point"
                          : Enemy == EnemyType::Ghoul ? "env_Ghoul_Cave_SPAWN_Point"
                                                      : nullptr;
        if (const Object* found = den ? Global<World>().FindObject(den) : nullptr) _guide->LookAt(found->Position());
        return;
    }
    _guide->LookAt(nearest->Transform->Position());
    _guide->TrackInWorld(*nearest->Transform);
    // The first hit is what the hand asked for.
    nearest->Hitted.Subscribe(_guide, [guide = _guide, once = std::make_shared<bool>(false)] {
        if (std::exchange(*once, true)) return;
        guide->HideHand();
    });
}

std::optional<std::string> KillEnemyTask::Serialize(const TaskProgress& progress) const {
    return KeptStartValue(progress, Counting);
}

void KillEnemyTask::Deserialize(TaskProgress& progress, std::string_view text) const {
    RestoreStartValue(progress, Counting, text);
}

void SurvivorUpgradeTask::Inject(SurvivorsUpgrades& upgrades, TaskGuide& guide) {
    _upgrades = &upgrades;
    _guide = &guide;
}

void SurvivorUpgradeTask::FirstTimeActivate(TaskProgress& progress) const {
    TakeStartValue(progress, Counting, _upgrades->GetSumOfAllUpgradeLevels());
}

std::optional<TaskCounter> SurvivorUpgradeTask::Counter(const TaskProgress& progress) const {
    return TaskCounter{_upgrades->GetSumOfAllUpgradeLevels() - progress.StartValue, Goal};
}

void SurvivorUpgradeTask::Ping(const TaskProgress&) const {
    _guide->ShowSurvivorUpgrade();
}

std::optional<std::string> SurvivorUpgradeTask::Serialize(const TaskProgress& progress) const {
    if (Counting != CountingBehaviour::WhenActivated) return std::nullopt;
    return std::to_string(progress.StartValue);
}

void SurvivorUpgradeTask::Deserialize(TaskProgress& progress, std::string_view text) const {
    RestoreStartValue(progress, Counting, text);
}

void UpgradeAnyEstate::Init(TaskProgress& progress) const {
    if (progress.IsDone) return;
    _guide->Estates().GroupUpgraded.Subscribe(&progress, [this, &progress](EstateGroup group, int) {
        if (progress.IsDone || std::ranges::find(Groups, group) == Groups.end()) return;
        progress.IsDone = true;
        progress.Changed.Raise();
    });
}

void UpgradeAnyEstate::Ping(const TaskProgress&) const {
    if (Groups.empty() || !_guide->IsSiteIdle() || !_guide->Estates().IsGroupExist(Groups.front())) return;
    _guide->ShowInBuildMenu(*_guide->Estates().GetLeadRecord(Groups.front()).Estate, false);
}

std::optional<std::string> UpgradeAnyEstate::Serialize(const TaskProgress& progress) const {
    if (!progress.IsDone) return std::nullopt;
    Value map = Value::Map();
    map.Set("done", true);
    return ToJson(map);
}

void UpgradeAnyEstate::Deserialize(TaskProgress& progress, std::string_view text) const {
    try {
        const Value value = ParseJson(text, 8);
        const Value* done = value.Find("done");
        progress.IsDone = done && done->AsBool();
    } catch (const DataError& error) {
        Log::Warning("A task's saved progress '{}' is unreadable: {}", text, error.what());
    }
}

void UpgradeEstateTask::Init(TaskProgress& progress) const {
    if (progress.Watched) return;
    LevelEstates& estates = _guide->Estates();
    progress.Watched = IsUpgradeNextLevel && estates.IsGroupExist(Target->Group())
                           ? estates.GetLeadRecord(Target->Group()).Estate
                           : Target;
    if (IsUpgradeNextLevel) progress.Changed.Raise();
}

bool UpgradeEstateTask::IsCompleted(const TaskProgress& progress) const {
    return progress.Watched && _guide->Estates().IsObtained(*progress.Watched);
}

void UpgradeEstateTask::Ping(const TaskProgress& progress) const {
    if (progress.Watched) _guide->ShowInBuildMenu(*progress.Watched, true);
}

std::optional<std::string> UpgradeEstateTask::Serialize(const TaskProgress& progress) const {
    if (!IsUpgradeNextLevel || !progress.Watched) return std::nullopt;
    Value map = Value::Map();
    map.Set("estate", progress.Watched->Name());
    return ToJson(map);
}

void UpgradeEstateTask::Deserialize(TaskProgress& progress, std::string_view text) const {
    if (!IsUpgradeNextLevel) return;
    try {
        const Value value = ParseJson(text, 8);
        const Value* name = value.Find("estate");
        const EstateRecord* record = name ? _guide->Estates().GetRecord(name->AsText()) : nullptr;
        if (record) progress.Watched = record->Estate;
    } catch (const DataError& error) {
        Log::Warning("A task's saved progress '{}' is unreadable: {}", text, error.what());
    }
}

void DefendRaidTask::Inject(CombatStatistic& statistic, TowerDefenceRunner& raids, TaskGuide& guide) {
    _statistic = &statistic;
    _raids = &raids;
    _guide = &guide;
}

std::optional<TaskCounter> DefendRaidTask::Counter(const TaskProgress&) const {
    return TaskCounter{_statistic->SuccessDefendRaidCount, Goal};
}

void DefendRaidTask::Ping(const TaskProgress&) const {
    for (const Ref<TDWay>& way : _raids->Ways())
        if (way && way->Index == 0) return _guide->LookAt(way->CameraPosition());
}

void ClearStageTask::Inject(BattleLevelsProgression& progression, WindowsManager& windows, TaskGuide& guide,
                            MapLevelsRoad* road) {
    _progression = &progression;
    _windows = &windows;
    _guide = &guide;
    _road = road;
}

std::optional<TaskCounter> ClearStageTask::Counter(const TaskProgress&) const {
    return TaskCounter{_progression->CurrentLevelIndex(), Goal};
}

void ClearStageTask::Ping(const TaskProgress&) const {
    // The next battle starts on the road: at the shelter the first time, else at the level to play.
    if (_road && _road->StepsCount() > 0) {
        if (GameObjectClickHandler* shelter = _road->Shelter()) {
            _road->MoveToShelter();
            _guide->PointAt(shelter->Owner());
        } else {
            _road->MoveCameraToCurrentLevel();
            _guide->PointAt(_road->GetCurrentCell());
        }
        return;
    }
    auto& panel = dynamic_cast<MainPanel&>(_windows->GetWindow(WindowKey::MainPanel));
    _guide->PointAtButton(panel.BattleMapButton());
}

} // namespace greenhold::settlement
