/*
 * Converts dirty water into purified water once a second, and binds the settlement's production
 * services. Each tick adds a fraction of a unit to a running progress, takes whole units from the
 * dirty tank and puts the multiplied yield into the purified one. The water stays there until
 * GatherPurificatedWater moves it into the main water storage, and a full tank halts the
 * conversion.
 */
#include "game/settlement/production/WaterConverter.h"

#include "engine/di/Context.h"
#include "game/core/saves/SavesDispatcher.h"
#include "game/core/time/GameTimeService.h"
#include "game/economy/estates/LevelEstates.h"
#include "game/economy/supplies/Storages.h"
#include "game/settlement/logistics/DeliveryOrder.h"
#include "game/settlement/production/ManufactoryBuilding.h"
#include "game/settlement/survivors/LocationSurvivors.h"
#include "game/settlement/survivors/WorkerToBuildingAssignator.h"

namespace greenhold::settlement {
namespace {

class ManufactoriesInstaller : public Installer {
    void Install(Container& container) override {
        container.BindInstance(*_waterSettings);
        container.Bind<WaterConverter>().WithOrder(100);
        container.Bind<WorkerToBuildingAssignator>().WithOrder(WorkerToBuildingAssignator::Order);
        container.BindInitializationAfter<WorkerToBuildingAssignator, LocationSurvivors>();
        container.Bind<AssignedWorkersSaves>().NonLazy();
        BindSavesExecutionOrder<AssignedWorkersSaves>(container, AssignedWorkersSaves::SaveOrder);
        container.Bind<SawmillSaveBehaviour>();
        BindSavesExecutionOrder<SawmillSaveBehaviour>(container, SawmillSaveBehaviour::SaveOrder);
    }

    WaterConverterSettings* _waterSettings = nullptr;

    DESCRIBE(ManufactoriesInstaller, (Installer), _waterSettings);
};

REGISTER(ManufactoriesInstaller);

} // namespace

REGISTER(WaterConverterSettings);

void WaterConverter::Initialize() {
    _gameTimeService.EverySecondTick.Subscribe(this, &WaterConverter::OnSecondTick);
}

void WaterConverter::OnSecondTick() {
    Storage& dirtyTank = _storages[SupplyType::DirtyWater];
    Storage& purificatedTank = _storages[SupplyType::PurificatedWater];
    if (dirtyTank.Count() <= 0) return;
    // at() throws when the settings have no entry for the estate's level, so the list must reach
    // the highest one.
    const float seconds = _settings.ConvertPerSecond.at(_estates.GetGroupLevel(EstateGroup::WATER_PURIFICATION));
    if (seconds == 0) return;

    _progress += 1 / seconds;
    const int room = MissingCount(purificatedTank);
    // Rounding up converts a unit at its first fraction. At 4 seconds a unit, progress 0.25 gives
    // a batch of 1 and drops to -0.75; the next three ticks bring it to 0, and the one after
    // converts again.
    const int batch = std::min({CeilToInt(_progress), dirtyTank.Count(), room});
    // The multiplier can lift the yield above the room: a batch of 3 at 1.5 with room for 3 still
    // yields 3.
    const int yield = std::min(RoundToInt(static_cast<float>(batch) * WaterPurificationMultiplier.ResultValue()), room);
    if (yield <= 0) return;
    _progress -= static_cast<float>(batch);
    dirtyTank.Remove(batch);
    purificatedTank.PutImmediately(SupplyType::PurificatedWater, yield);
}

int WaterConverter::GatherPurificatedWater(const ISuppliesAddSource& source) {
    Storage& tank = _storages[SupplyType::PurificatedWater];
    const int count = tank.Count();
    if (count > 0) {
        tank.Remove(count);
        _storages[SupplyType::Water].PutFromSource(source, count);
    }
    return count;
}

} // namespace greenhold::settlement
