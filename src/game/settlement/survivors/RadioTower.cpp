#include "game/settlement/survivors/RadioTower.h"

#include <cmath>

#include "game/core/time/GameTimeService.h"
#include "game/economy/estates/LevelEstates.h"
#include "game/economy/supplies/Storages.h"

namespace greenhold::settlement {
namespace {

// Of the whole countdown, per purchase.
constexpr float SkipShare = 0.1f;

} // namespace

RadioTower::RadioTower(const RadioTowerSettings& settings, WorkersSpawner& spawner, WorkersSpawnerSaves& spawnerSaves,
                       LevelEstates& levelEstates, GameTimeService& clock, Storages& storages, ISaveLoad& saves)
    : _settings(settings),
      _spawner(spawner),
      _spawnerSaves(spawnerSaves),
      _levelEstates(levelEstates),
      _clock(clock),
      _storages(storages),
      _saves(saves) {}

int RadioTower::Level() const {
    return _levelEstates.GetGroupLevel(EstateGroup::RADIO_TOWER);
}

// The quotient is taken in single precision, as the divider is, and its nearest whole goes to the even one on a half.
int RadioTower::GetCountdown() const {
    const float quotient =
        static_cast<float>(_settings.Countdowns.at(Level())) / _spawner.RecallingDividerTime.ResultValue();
    return static_cast<int>(std::nearbyint(static_cast<double>(quotient)));
}

int RadioTower::GetMaxWorkersAdd() const {
    return _settings.MaxWorkersAdd.at(Level());
}

int RadioTower::GetReduceTimePrice() const {
    return _settings.Prices.at(Level());
}

int RadioTower::GetRemainRecalling() const {
    const int countdown = GetCountdown();
    return std::min(std::max(countdown + _spawner.LastRecallTime - _clock.ElapsedSeconds, 0), countdown);
}

void RadioTower::Recall() {
    _spawner.RecallWorkers(GetMaxWorkersAdd());
}

bool RadioTower::CanSkipRecall() const {
    return IsRecalling() && _storages[SupplyType::Gems].Count() >= GetReduceTimePrice();
}

bool RadioTower::TrySkipRecall() {
    if (!CanSkipRecall()) return false;
    Storage& gems = _storages[SupplyType::Gems];
    gems.Remove(GetReduceTimePrice());
    // In single precision: a tenth of 600 is 60 seconds, where double precision would make it 61.
    _spawner.LastRecallTime -= static_cast<int>(std::ceil(static_cast<float>(GetCountdown()) * SkipShare));
    // The gems and the shorter wait go to disk together, so that a game that ends now loses neither.
    _saves.Save(EnumName(SupplyType::Gems), gems.CountWithIncoming(), SaveGroup::Storages);
    _spawnerSaves.OnAppSave();
    return true;
}

} // namespace greenhold::settlement
