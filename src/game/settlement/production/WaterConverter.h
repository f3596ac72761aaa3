#pragma once

#include <vector>

#include "engine/assets/Asset.h"
#include "engine/di/Lifecycle.h"
#include "game/core/utility/ModValue.h"
#include "game/economy/supplies/Storage.h"

namespace greenhold {
class GameTimeService;
class LevelEstates;
class Storages;
} // namespace greenhold

namespace greenhold::settlement {

struct WaterConverterSettings : Asset {
    // Seconds for one unit at each level of the purifier, from 0. An entry of 0 converts nothing.
    std::vector<float> ConvertPerSecond;

    DESCRIBE(WaterConverterSettings, (Asset), ConvertPerSecond);
};

// Turns dirty water into purified water, which waits in a tank for the player. Owned by the settlement context.
class WaterConverter : public Service, public IInitializable {
public:
    WaterConverter(Storages& storages, GameTimeService& gameTimeService, const WaterConverterSettings& settings,
                   LevelEstates& estates)
        : _storages(storages), _gameTimeService(gameTimeService), _settings(settings), _estates(estates) {}

    void Initialize() override;
    // Moves the whole tank into the water storage, and says how much that was.
    int GatherPurificatedWater(const ISuppliesAddSource& source);

    // Purified units for each dirty one.
    ModValue WaterPurificationMultiplier{1};

private:
    void OnSecondTick();

    Storages& _storages;
    GameTimeService& _gameTimeService;
    const WaterConverterSettings& _settings;
    LevelEstates& _estates;
    // In dirty units. A unit is converted as soon as it is begun, so this may be below 0.
    float _progress = 0;
};

} // namespace greenhold::settlement
