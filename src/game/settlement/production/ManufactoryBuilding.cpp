/*
 * Runs a mill: on each frame `Tick` goes over the benches, and a staffed one pays its raw supply,
 * gathers progress and puts finished units into storage, or sleeps while the raw is short.
 * `StartWorking` and `StopWorking` tie survivors to benches, and `SetBenchLevel` rebuilds a
 * bench's model when the view or the bench's level changes. The view has to arrive through
 * `OnViewUpdated` before a bench can be built or staffed. Upgrades are paid in gems through
 * `InvestToUpgrade`, whose event makes `SawmillSaveBehaviour` write both the levels and the sums
 * paid.
 */
#include "game/settlement/production/ManufactoryBuilding.h"

#include <fmt/format.h>

#include "engine/base/Strings.h"
#include "engine/base/Time.h"
#include "game/campaign/indicators/InWorldIndicatorsFactory.h"
#include "game/core/time/GameTimeService.h"
#include "game/economy/supplies/Storages.h"
#include "game/economy/supplies/SuppliesSettings.h"
#include "game/settlement/survivors/InGameSurvivor.h"
#include "game/settlement/survivors/SurvivorAnimators.h"

namespace greenhold::settlement {
namespace {

constexpr Vec3 IndicatorOffset{0, 3, 0};

}

void ManufactorySettings::Validate() const {
    if (Levels.size() < MostBenches) throw Error("it needs an entry for each of the {} building levels", MostBenches);
    // Both are divisors: `Work` divides by the time, and the window's investment bar by the price.
    for (const SawmillLevelData& level : Levels)
        if (level.BaseTime <= 0 || level.UpgradePrice <= 0) throw Error("baseTime and upgradePrice must be above 0");
    if (SaveKey.empty()) throw Error("it needs the saveKey of its benches");
    if (BenchPictures.size() != Levels.size()) throw Error("it needs one of benchPictures for each of its levels");
    if (LockedKey.Key.empty()) throw Error("it needs the lockedKey of a locked bench");
}

void ManufactoryBuilding::Inject(Storages& storages, GameTimeService& gameTime,
                                 InWorldIndicatorsFactory& indicatorsFactory,
                                 const SuppliesSettings& suppliesSettings) {
    _storages = &storages;
    _indicatorsFactory = &indicatorsFactory;
    _suppliesSettings = &suppliesSettings;
    gameTime.EveryFrameTick.Subscribe(this, &ManufactoryBuilding::Tick);
}

void ManufactoryBuilding::Validate() const {
    if (!_settings || _benchesPrefab.size() < _settings->Levels.size())
        throw Error("it needs settings, and a bench for each of their levels");
}

int ManufactoryBuilding::GetBasePlankPrice() const {
    // Before the mill is built there is no production level to read: `ProductionLevel` would look
    // up entry -1 and throw.
    return _level == 0 ? 0 : ProductionLevel().RawPerProduct;
}

void ManufactoryBuilding::RestoreBenches(const PerBench& levels, const PerBench& invested) {
    for (int i = 0; i < MostBenches; ++i) {
        // The level goes first, because the full price that limits the paid sum on the next line
        // is looked up by it.
        _benchLevels[i] = Clamp(levels[i], 0, static_cast<int>(_settings->Levels.size()) - 1);
        _investedToNextBench[i] = Clamp(invested[i], 0, GetFullUpgradePrice(i));
        // A bench at level 0 already got its model from `OnViewUpdated`, and a closed one gets it
        // there once the mill grows, from the level stored here.
        if (_benchLevels[i] > 0 && i < MaxWorkers()) SetBenchLevel(i, _benchLevels[i]);
    }
}

bool ManufactoryBuilding::CanUpgradeBench(int benchIndex) const {
    // The first test can't be left to the second: at the last of 4 entries the required level
    // comes back as 5, which is a plain number that a building level could reach.
    return _benchLevels.at(benchIndex) + 1 < std::ssize(_settings->Levels) &&
           _level >= GetNextBuildingLevelToUpgradeBench(benchIndex);
}

int ManufactoryBuilding::GetNextBuildingLevelToUpgradeBench(int benchIndex) const {
    const int next = _benchLevels.at(benchIndex) + 1;
    const int entries = static_cast<int>(_settings->Levels.size());
    return next < entries ? _settings->Levels[next].BuildingLevelRequirement : entries + 1;
}

int ManufactoryBuilding::GetFullUpgradePrice(int benchIndex) const {
    // Looked up by the level that the bench leaves, while the building requirement is read from
    // the entry of the level it goes to.
    return _settings->Levels[_benchLevels.at(benchIndex)].UpgradePrice;
}

int ManufactoryBuilding::GetUpgradePrice(int benchIndex) const {
    return GetFullUpgradePrice(benchIndex) - _investedToNextBench[benchIndex];
}

bool ManufactoryBuilding::InvestToUpgrade(int benchIndex, int gems) {
    // The sum grows before the gems go, so a listener to the gems' change already reads the
    // smaller missing price. With 60 of 100 paid, 30 gems make 90 and return false; 10 more make
    // up the price, and the sum starts again from 0.
    _investedToNextBench.at(benchIndex) += gems;
    (*_storages)[SupplyType::Gems].Remove(gems);
    if (GetUpgradePrice(benchIndex) > 0) {
        // Raised without an upgrade too, since this event is what gets the partial sum saved.
        BenchUpgraded.Raise(benchIndex);
        return false;
    }
    // Cleared before the upgrade, whose event saves both arrays; otherwise the old sum would be
    // written beside the new level.
    _investedToNextBench[benchIndex] = 0;
    UpgradeBench(benchIndex);
    return true;
}

void ManufactoryBuilding::UpgradeBench(int benchIndex) {
    if (!CanUpgradeBench(benchIndex)) return;
    SetBenchLevel(benchIndex, ++_benchLevels[benchIndex]);
    BenchUpgraded.Raise(benchIndex);
}

void ManufactoryBuilding::OnViewUpdated(int level, Object& view) {
    _currentView = view.Require<ManufactoryBuildingsView>();
    // The view and the level must both be in place before the loop: `MaxWorkers` counts from the
    // level, and `SetBenchLevel` hangs the models on the new view's slots. Workers who are already
    // seated move along with their benches.
    _level = level;
    for (int i = 0; i < MaxWorkers(); ++i) SetBenchLevel(i, _benchLevels[i]);
    _currentView->SetLevel(level);
}

void ManufactoryBuilding::StartWorking(InGameSurvivor& worker) {
    const int index = Workers.IndexOf(&worker.Soul());
    if (index < 0) return Log::Error("{} doesn't work here {}", worker.Owner().Name(), Owner().Name());

    // The list closes up when one leaves from its middle, so the bench of that index may be someone else's.
    WorkingBench* bench = BenchOf(&worker);
    // Say the first of three workers leaves and another joins: he has index 2, but that bench is
    // still occupied, so he gets bench 0, the first free one.
    if (!bench) bench = _working.at(index).Worker ? BenchOf(nullptr) : nullptr;
    if (!bench) bench = &_working[index];

    // Set before the calls below, which place this worker and work out the raw units from his work
    // time.
    bench->Worker = worker;
    Seat(*bench);
    TryLoadRawAndStartWorkingOnBench(*bench);
    bench->Indicator->Owner().SetActive(true);
    bench->Indicator->SetIcon(_suppliesSettings->GetIcon(_settings->Produce));
}

void ManufactoryBuilding::StopWorking(InGameSurvivor& worker) {
    WorkingBench* bench = BenchOf(&worker);
    if (!bench) return;
    StopAnimations(*bench);
    bench->Worker = nullptr;
}

void ManufactoryBuilding::StopAnimations(WorkingBench& bench) {
    // Taking the handle out as it is stopped makes a second call harmless, which matters because
    // `Sleep` comes here on every frame.
    if (const Playing playing = std::exchange(bench.WorkerAnimation, nullptr)) playing->Stop();
    if (const auto player = std::exchange(bench.BenchAnimation, nullptr)) player->Stop();
    if (bench.Pos && bench.Pos->Wood) bench.Pos->Wood->SetActive(false);
}

void ManufactoryBuilding::Seat(const WorkingBench& bench) {
    bench.Worker->Owner().SetPosition(bench.Pos->Pos->Position());
    bench.Worker->Owner().SetRotation(bench.Pos->Pos->Rotation());
}

void ManufactoryBuilding::SetBenchLevel(int benchIndex, int benchLevel) {
    WorkingBench& bench = _working[benchIndex];
    Object& slot = Slot(benchIndex);
    // Comes before the old model is destroyed, because the bench's clip player sits on that model.
    StopAnimations(bench);
    if (bench.Pos) {
        bench.Pos->Owner().SetActive(false);
        Destroy(bench.Pos->Owner());
    }
    bench.Pos = Instantiate(_benchesPrefab.at(benchLevel), &slot);
    bench.SleepingVfx = _currentView->SleepingVfx[benchIndex];

    if (bench.Indicator) {
        // The slot that it hung over may be going with the view before.
        bench.Indicator->AttachTo(slot, IndicatorOffset);
    } else {
        Sprite* icon = _suppliesSettings->GetIcon(_settings->Produce);
        bench.Indicator = _indicatorsFactory->CreateManufacturyIndicator(slot, IndicatorOffset, icon, 0);
        // Hidden until `StartWorking` shows it, so a bench that was never staffed has no indicator
        // over it.
        bench.Indicator->Owner().SetActive(false);
    }

    if (!bench.Worker) {
        bench.IsRawLoaded = false;
        return;
    }
    Seat(bench);
    // The clips were stopped with the old model, so work under way has to start them again on the
    // new one. A bench without raw is left to `Tick`.
    if (bench.IsRawLoaded) PlayAnimations(bench);
}

ManufactoryBuilding::WorkingBench* ManufactoryBuilding::BenchOf(const InGameSurvivor* worker) {
    // Only open benches are searched. A null worker matches the first free one, which is how
    // `StartWorking` asks for a place.
    for (int i = 0; i < MaxWorkers(); ++i)
        if (_working[i].Worker.Get() == worker) return &_working[i];
    return nullptr;
}

float ManufactoryBuilding::WorkFactor(const WorkingBench& bench) const {
    return bench.Worker ? bench.Worker->Soul().WorkTime(_settings->WorkType).ResultValue() : 1;
}

int ManufactoryBuilding::GetRawCount(const WorkingBench& bench) const {
    // Rounded up, so a fraction costs a whole unit: a factor of 1.2 on a price of 4 gives 4.8 and
    // takes 5.
    return CeilToInt(WorkFactor(bench) * static_cast<float>(GetBasePlankPrice()));
}

const SawmillLevelData& ManufactoryBuilding::ProductionLevel() const {
    return _settings->Levels.at(_level - 1);
}

bool ManufactoryBuilding::TryLoadRawAndStartWorkingOnBench(WorkingBench& bench) {
    // A unit that an earlier worker left in progress is already paid for, so his successor goes on
    // with it and nothing is taken again.
    if (!bench.IsRawLoaded) {
        Storage& raw = (*_storages)[_settings->Consume];
        const int count = GetRawCount(bench);
        // All or nothing: when the raw is short the storage stays untouched, and `Tick` tries
        // again on the next frame.
        if (raw.CountFolded() < count) return false;
        raw.Remove(count);
    }
    bench.IsRawLoaded = true;
    PlayAnimations(bench);
    bench.SleepingVfx->Stop();
    bench.Indicator->SetNo(false);
    bench.Indicator->SetIcon(_suppliesSettings->GetIcon(_settings->Produce));
    return true;
}

void ManufactoryBuilding::PlayAnimations(WorkingBench& bench) const {
    const WorkingPos& pos = *bench.Pos;
    const Object& worker = bench.Worker->Owner();
    auto* animator = worker.GetInChildren<GatheringAnimator>();
    // A missing animator or clip costs only the animation: the bench is marked as loaded before
    // this call, so production goes on.
    if (!animator) return Log::Warning("[MANUFACTORY] Worker {} has no GatheringAnimator", worker.Name());
    if (!pos.WorkerAnimation)
        return Log::Warning("[MANUFACTORY] WorkingPos {} has no workerAnimation assigned", pos.Owner().Name());

    bench.WorkerAnimation = animator->PlayWorkingAnimation(pos.WorkerAnimation, _settings->WorkType);
    bench.BenchAnimation = pos.Owner().Get<ClipPlayer>();
    if (bench.BenchAnimation && pos.BenchAnimation) bench.BenchAnimation->Play(pos.BenchAnimation);
    if (pos.Wood) pos.Wood->SetActive(true);
}

void ManufactoryBuilding::Tick() {
    const Vec3 position = Owner().Position();
    // `exchange` stores the new position and hands back the former one. Workers are placed again
    // only after a move, so that they follow the mill when it is relocated.
    const bool hasMoved = std::exchange(_lastPosition, position) != position;
    for (WorkingBench& bench : _working) {
        // One who was seated by a loaded save and is dismissed at once never reports that he has left.
        if (bench.Worker && !Workers.Contains(&bench.Worker->Soul())) StopWorking(*bench.Worker);
        // Tested after the dismissal above, which may just have emptied the bench.
        if (!bench.Worker) continue;
        if (hasMoved) Seat(bench);
        // A bench that manages to load goes on to work in the same frame.
        if (bench.IsRawLoaded || TryLoadRawAndStartWorkingOnBench(bench))
            Work(bench);
        else
            Sleep(bench);
    }
}

void ManufactoryBuilding::Work(WorkingBench& bench) {
    // Progress is a share of one unit: a frame of 0.5 seconds at a base time of 10 and a factor of
    // 1.2 adds 0.06.
    bench.Progress += Time::Delta() / ProductionLevel().BaseTime * WorkFactor(bench);
    bench.Indicator->SetProgress(bench.Progress, true);
    // Taking off 1 instead of clearing keeps the overshoot: 1.04 gives one unit and leaves 0.04
    // for the next. Dropping the loaded mark makes the next frame pay for new raw.
    for (; bench.Progress >= 1; bench.Progress -= 1) {
        bench.IsRawLoaded = false;
        AddPlank();
    }
}

void ManufactoryBuilding::Sleep(WorkingBench& bench) const {
    StopAnimations(bench);
    // This runs on each frame without raw, and the test keeps the effect from being started over
    // every time.
    if (!bench.SleepingVfx->IsEmitting()) bench.SleepingVfx->Play();
    bench.Indicator->SetIcon(_suppliesSettings->GetIcon(_settings->Consume));
    bench.Indicator->SetNo(true);
}

void ManufactoryBuilding::AddPlank() {
    (*_storages)[_settings->Produce].PutImmediately(_settings->Produce, 1);
}

void SawmillInteractable::AddInteractor(IInteractor&, std::shared_ptr<InteractionBooking> booking) {
    // With 3 workers this is slot 2; with none it is slot 0 instead of -1. The path begins one
    // unit to the slot's left and ends on it.
    const Object& slot = _building->Slot(std::max(_building->Workers.Count() - 1, 0));
    booking->SetWaypoint(slot.Position() - slot.Right(), slot.Position());
}

LoadingResultType SawmillSaveBehaviour::Load() {
    for (const Ref<BuildingPlace>& place : _buildings.BuildingPlaces())
        if (ManufactoryBuilding* mill = place ? place->Owner().GetInChildren<ManufactoryBuilding>() : nullptr)
            LoadManufactory(*mill);
    return LoadingResultType::OK;
}

void SawmillSaveBehaviour::LoadManufactory(ManufactoryBuilding& building) {
    // The handler below captures by value, and through the plain reference that would mean a copy
    // of the building itself; the `Ref` is captured instead.
    const Ref mill(&building);
    const std::string benches = mill->Settings().SaveKey + "_benches";
    const std::string invested = mill->Settings().SaveKey + "_invested";
    ManufactoryBuilding::PerBench levels = LoadPerBench(benches);
    ManufactoryBuilding::PerBench paid = LoadPerBench(invested);
    // A bench past its table, or a negative sum paid towards the next, is left out: that bench starts anew.
    const int top = static_cast<int>(mill->Settings().Levels.size()) - 1;
    // The bad value is reported before it is overwritten. With 4 entries a saved level of 7
    // becomes 0 here, whereas `RestoreBenches` alone would bring it down to 3. A sum above the
    // full price is left for `RestoreBenches` to cut.
    for (int i = 0; i < MostBenches; ++i) {
        if (levels[i] < 0 || levels[i] > top) {
            _saveLoad.LeaveOut(benches, fmt::format("level {} of bench {}", levels[i], i), SaveGroup::Estates);
            // The sum goes too, as it was paid towards a level that no longer applies.
            levels[i] = paid[i] = 0;
        } else if (paid[i] < 0) {
            _saveLoad.LeaveOut(invested, fmt::format("{} paid towards bench {}", paid[i], i), SaveGroup::Estates);
            paid[i] = 0;
        }
    }
    mill->RestoreBenches(levels, paid);
    // Both are written each time, because an upgrade changes the level and the sum together.
    mill->BenchUpgraded.Subscribe(this, [=, this] {
        _saveLoad.Save(benches, mill->BenchLevels(), SaveGroup::Estates);
        _saveLoad.Save(invested, mill->InvestedToNextBench(), SaveGroup::Estates);
    });
}

ManufactoryBuilding::PerBench SawmillSaveBehaviour::LoadPerBench(const std::string& key) {
    return _saveLoad.Load(key, ManufactoryBuilding::PerBench{}, SaveGroup::Estates);
}

REGISTER(ManufactoryBuilding);
REGISTER(ManufactorySettings);
REGISTER(SawmillInteractable);

} // namespace greenhold::settlement
