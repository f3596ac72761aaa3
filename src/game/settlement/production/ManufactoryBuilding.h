#pragma once

#include <array>

#include "game/campaign/heroes/HeroName.h"
#include "game/core/localization/LocalizationStrings.h"
#include "game/core/saves/ISaveLoad.h"
#include "game/presentation/windows/WindowKey.h"
#include "game/settlement/actors/AnimatorBrain.h"
#include "game/settlement/actors/Interactables.h"
#include "game/settlement/construction/Buildings.h"
#include "game/settlement/construction/IBuildingWithWorker.h"
#include "game/settlement/production/ManufactoryViews.h"

namespace greenhold {
class GameTimeService;
class InWorldIndicator;
class InWorldIndicatorsFactory;
class Storages;
class SuppliesSettings;
} // namespace greenhold

namespace greenhold::settlement {

struct SawmillLevelData {
    // Raw units and seconds for one unit of the product.
    int RawPerProduct = 0;
    float BaseTime = 0;
    // The gems that raise a bench from this level, and the building's level at which a bench may reach it.
    int UpgradePrice = 0;
    int BuildingLevelRequirement = 0;

    DESCRIBE(SawmillLevelData, (), RawPerProduct, BaseTime, UpgradePrice, BuildingLevelRequirement);
};

struct ManufactorySettings : Asset {
    void Validate() const;

    settlement::WorkType WorkType = WorkType::None;
    SupplyType Consume = SupplyType::Undefined;
    SupplyType Produce = SupplyType::Undefined;
    // What a tap on it opens: a `ManufactoryWindow`, listed under that key in `balance/windows/list`.
    WindowKey Window = WindowKey::SawmillWindow;
    Sprite* BuildingIcon = nullptr;
    // Its benches are saved as `{saveKey}_benches` and `{saveKey}_invested` in the group Estates.
    std::string SaveKey;
    // Who shows on its window, grey and locked until found; `Default` for nobody.
    HeroName Hero = HeroName::Default;
    // Its window's picture of a bench, by the bench's level, and the text that names the building level which a
    // locked bench waits for.
    std::vector<Sprite*> BenchPictures;
    TextKey LockedKey;
    // Production reads it by the building's level less one; upgrades and the window read it by a bench's level.
    std::vector<SawmillLevelData> Levels;

    DESCRIBE(ManufactorySettings, (Asset), WorkType, Consume, Produce, Window, BuildingIcon, SaveKey, Hero,
             BenchPictures, LockedKey, Levels);
};

// A mill: each of its workers turns raw supply into the product at a bench of his own, and each of its levels opens
// one more bench. It stands below its building place, on an object whose name is the text key of its title.
class ManufactoryBuilding : public BuildingBehaviour, public IBuildingWithWorker {
public:
    using PerBench = std::array<int, MostBenches>;

    void Inject(Storages& storages, GameTimeService& gameTime, InWorldIndicatorsFactory& indicatorsFactory,
                const SuppliesSettings& suppliesSettings);
    void Validate() const;

    const ManufactorySettings& Settings() const { return *_settings; }
    // 0 until it is built.
    int Level() const { return _level; }
    Object& Slot(int benchIndex) const { return *_currentView->Slots.at(benchIndex); }
    // The raw units that one unit of the product costs there.
    int GetRawCount(int benchIndex) const { return GetRawCount(_working.at(benchIndex)); }
    int GetBasePlankPrice() const;
    // The work time of that bench's worker, which makes him both faster and dearer; 1 without one.
    float WorkFactor(int benchIndex) const { return WorkFactor(_working.at(benchIndex)); }

    const PerBench& BenchLevels() const { return _benchLevels; }
    const PerBench& InvestedToNextBench() const { return _investedToNextBench; }
    // Values outside the level table are brought into it.
    void RestoreBenches(const PerBench& levels, const PerBench& invested);
    bool CanUpgradeBench(int benchIndex) const;
    // At a bench's last level, one more than the table's length.
    int GetNextBuildingLevelToUpgradeBench(int benchIndex) const;
    int GetFullUpgradePrice(int benchIndex) const;
    // The gems still missing.
    int GetUpgradePrice(int benchIndex) const;
    // Takes the gems, and tells whether they made up the price. Any above it are not kept.
    bool InvestToUpgrade(int benchIndex, int gems);
    void UpgradeBench(int benchIndex);

    void OnViewUpdated(int level, Object& view) override;
    void OnDeconstructPrevious() override {}

    bool WorkInside() const override { return true; }
    WorkType GetWorkType() const override { return _settings->WorkType; }
    Object& Transform() const override { return Owner(); }
    int BuildingId() const override { return Owner().GetInParents<BuildingPlace>()->BuildingId; }
    int MaxWorkers() const override { return Clamp(_level, 0, MostBenches); }
    int NextLevelToAddWorker() const override { return _level < MostBenches ? _level + 1 : 0; }
    void StartWorking(InGameSurvivor& worker) override;
    // The unit in progress stays on the bench for the next worker.
    void StopWorking(InGameSurvivor& worker) override;

    // With the bench's index, after every investment too.
    Event<int> BenchUpgraded;

private:
    struct WorkingBench {
        Ref<WorkingPos> Pos;
        Ref<InGameSurvivor> Worker;
        // The unit in progress is paid for.
        bool IsRawLoaded = false;
        float Progress = 0;
        Playing WorkerAnimation;
        Ref<ClipPlayer> BenchAnimation;
        Ref<ParticleSystem> SleepingVfx;
        Ref<InWorldIndicator> Indicator;
    };

    static void StopAnimations(WorkingBench& bench);
    static void Seat(const WorkingBench& bench);

    void SetBenchLevel(int benchIndex, int benchLevel);
    WorkingBench* BenchOf(const InGameSurvivor* worker);
    float WorkFactor(const WorkingBench& bench) const;
    int GetRawCount(const WorkingBench& bench) const;
    const SawmillLevelData& ProductionLevel() const;
    bool TryLoadRawAndStartWorkingOnBench(WorkingBench& bench);
    void PlayAnimations(WorkingBench& bench) const;
    void Tick();
    void Work(WorkingBench& bench);
    void Sleep(WorkingBench& bench) const;
    void AddPlank();

    // By bench level.
    std::vector<TemplateOf<WorkingPos>> _benchesPrefab;
    ManufactorySettings* _settings = nullptr;

    Ref<ManufactoryBuildingsView> _currentView;
    int _level = 0;
    Vec3 _lastPosition{0};
    PerBench _benchLevels{};
    PerBench _investedToNextBench{};
    std::array<WorkingBench, MostBenches> _working;
    Storages* _storages = nullptr;
    InWorldIndicatorsFactory* _indicatorsFactory = nullptr;
    const SuppliesSettings* _suppliesSettings = nullptr;

    DESCRIBE(ManufactoryBuilding, (BuildingBehaviour), _benchesPrefab, _settings);
};

// Beside a mill: sends whoever walks to it to the bench that was staffed last.
class SawmillInteractable : public Component, public IInteractable {
public:
    int Capacity() override { return _building->Level(); }
    int Interactors() override { return 0; }
    bool HasEmptySpace() override { return Interactors() < Capacity(); }
    void AddInteractor(IInteractor& interactor, std::shared_ptr<InteractionBooking> booking) override;
    void RemoveInteractor(IInteractor&) override {}
    void Tick() override {}

private:
    Ref<ManufactoryBuilding> _building;

    DESCRIBE(SawmillInteractable, (Component), _building);
};

// Keeps the benches' levels and the gems put towards the next ones. Owned by the settlement's context.
class SawmillSaveBehaviour : public Service, public ISaveBehaviour {
public:
    static constexpr int SaveOrder = IntMax - 300;

    SawmillSaveBehaviour(Buildings& buildings, ISaveLoad& saveLoad) : _buildings(buildings), _saveLoad(saveLoad) {}

    LoadingResultType Load() override;
    // It writes at every change.
    void OnAppSave() override {}

private:
    void LoadManufactory(ManufactoryBuilding& mill);
    ManufactoryBuilding::PerBench LoadPerBench(const std::string& key);

    Buildings& _buildings;
    ISaveLoad& _saveLoad;
};

} // namespace greenhold::settlement
