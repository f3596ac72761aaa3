/*
 * Counts the minutes the player was away and turns them into supply rewards offered in a popup.
 * OfflineTime keeps the stored time of last activity and the minutes not yet claimed, both written
 * through the saves. OfflineRewardSystem copies those minutes at start and after each resume, caps
 * them, works out the rewards and schedules the popup. ClaimReward raises an event for its
 * listeners and then clears the minutes in both classes. Minutes that are not claimed add up over
 * several absences.
 */
#include "game/offers/offline/OfflineReward.h"

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "engine/async/Waits.h"
#include "engine/base/Strings.h"
#include "engine/di/Context.h"
#include "game/core/player/Player.h"
#include "game/core/saves/AppLifetime.h"
#include "game/core/saves/ISaveLoad.h"
#include "game/economy/supplies/Storages.h"
#include "game/offers/IOfferSystem.h"
#include "game/presentation/windows/WindowsManager.h"

namespace greenhold {
namespace {

// Ticks of 100 ns from the year 1 to 1970, the stored time's origin.
constexpr std::int64_t OfflineTicksAtUnixEpoch = 621'355'968'000'000'000;
constexpr std::int64_t OfflineTicksPerMillisecond = 10'000;
constexpr int OfflinePopupPriority = 10;
// How often the time of play is written, at most what a kill counts as time away.
constexpr float OfflineActiveWriteSeconds = 30;

// DateTime counts milliseconds here: one millisecond after the origin is stored as the origin plus
// 10,000.
std::int64_t ToTicks(DateTime time) {
    return time.time_since_epoch().count() * OfflineTicksPerMillisecond + OfflineTicksAtUnixEpoch;
}

// The reverse of ToTicks. The integer division drops anything below a millisecond.
DateTime FromTicks(std::int64_t ticks) {
    return DateTime{std::chrono::milliseconds{(ticks - OfflineTicksAtUnixEpoch) / OfflineTicksPerMillisecond}};
}

} // namespace

REGISTER(OfflineRewardData);

void OfflineRewardData::Validate() const {
    if (Kofflinerew < 0 || ResourcesDivider < 0) throw Error("kofflinerew and resourcesDivider must not be below 0");
    // Together the two checks keep both caps at 0 or above, which std::clamp in CountedMinutes
    // relies on, since its upper bound must not be below its lower one.
    if (MaxOfflineTimeMinutes < 0 || BoostedMaxOfflineTimeMinutes < MaxOfflineTimeMinutes)
        throw Error("the caps must not be below 0, nor the boosted one below the plain one");
    // At least 1, so the popup is not scheduled for zero minutes, which ClaimReward would refuse.
    if (MinOfflineToShowPopup < 1) throw Error("minOfflineToShowPopup must be above 0");
    for (const auto& [type, amount] : SupplyRewardDictionary) {
        if (amount <= 0) throw Error("the reward of {} must be above 0", EnumName(type));
        const bool extra = std::ranges::find(ExtraSupplyTypesFilter, type) != ExtraSupplyTypesFilter.end();
        const bool special = std::ranges::find(SpecialSupplyTypesFilter, type) != SpecialSupplyTypesFilter.end();
        // In neither filter it would show and never be paid; in both, be paid twice.
        if (extra == special)
            throw Error("{} must be in exactly one of extraSupplyTypesFilter and specialSupplyTypesFilter",
                        EnumName(type));
    }
}

// With no stored time the current time is used, so a first run starts with no time away.
OfflineTime::OfflineTime(ISaveLoad& saves)
    : _saves(saves),
      _lastPauseTime(FromTicks(saves.Load<std::int64_t>(LastActiveTimeKey, ToTicks(Time::UtcNow())))),
      _accumulatedTime(saves.Load(AccumulatedTimeKey, 0)) {
    Global<AppLifetime>().AddCallback(this, 0, [this] { OnPause(); });
    Global<AppLifetime>().Resumed.Subscribe(this, &OfflineTime::OnResume);
    KeepActiveTime();
}

Task<> OfflineTime::KeepActiveTime() {
    for (;;) {
        co_await RealDelay(OfflineActiveWriteSeconds);
        // Until the time away is counted, the stored time is where it began.
        if (!_hasUpdatedSinceLastLoad) continue;
        _lastPauseTime = Time::UtcNow();
        Store();
    }
}

// Counts the pending absence on the first call after a load or pause; later calls return the same
// total without counting again.
int OfflineTime::GetAccumulatedTime() {
    if (!_hasUpdatedSinceLastLoad) Count();
    return _accumulatedTime;
}

void OfflineTime::ResetAccumulatedTime() {
    _accumulatedTime = 0;
    Store();
}

void OfflineTime::Count() {
    // A clock set back counts back too.
    const DateTime now = Time::UtcNow();
    // Whole minutes only: 150 seconds away adds 2. They are added to the unclaimed total, so 20
    // waiting minutes and 15 new ones make 35.
    const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(now - _lastPauseTime).count();
    _accumulatedTime = SaturateToInt(std::int64_t{_accumulatedTime} + minutes);
    _lastPauseTime = now;
    _hasUpdatedSinceLastLoad = true;
    Store();
}

void OfflineTime::OnPause() {
    _lastPauseTime = Time::UtcNow();
    // Marks the coming absence as uncounted, which also stops KeepActiveTime from moving its
    // starting point.
    _hasUpdatedSinceLastLoad = false;
    Store();
}

void OfflineTime::OnResume() {
    // Falls back on the time in memory if none is stored. The absence is counted before the event,
    // unless a call to GetAccumulatedTime already did so.
    _lastPauseTime = FromTicks(_saves.Load<std::int64_t>(LastActiveTimeKey, ToTicks(_lastPauseTime)));
    if (!_hasUpdatedSinceLastLoad) Count();
    ResumedAfterPause.Raise();
}

void OfflineTime::Store() {
    _saves.Save(LastActiveTimeKey, ToTicks(_lastPauseTime));
    _saves.Save(AccumulatedTimeKey, _accumulatedTime);
}

OfflineRewardSystem::OfflineRewardSystem(const OfflineRewardData& data, OfflineTime& time, Storages& storages,
                                         WindowsManager& windows, Player& player, IOfferSystem* offers)
    : _data(data), _time(time), _storages(storages), _windows(windows), _player(player), _offers(offers) {
    if (_offers)
        _offers->SomeOfferPurchased.Subscribe(this, [this](const std::string& product) {
            if (product.empty() || product != _data.OfflineTimeUpgradeOffer) return;
            CheckOfferBoost();
            BoostOfferPurchased.Raise();
        });
    _time.ResumedAfterPause.Subscribe(this, [this] {
        _accumulatedTime = _time.GetAccumulatedTime();
        TryShowPopup();
    });
}

void OfflineRewardSystem::Initialize() {
    CheckOfferBoost();
    // The flag lives in OfflineTime, so a later reward system using the same object does not try
    // the popup again at its start; it still reacts to a resume.
    if (_time.HasTriedPopup) return;
    _accumulatedTime = _time.GetAccumulatedTime();
    TryShowPopup();
    _time.HasTriedPopup = true;
}

int OfflineRewardSystem::CurrentMaxOfflineMinutes() const {
    return _hasOfflineBoost ? _data.BoostedMaxOfflineTimeMinutes : _data.MaxOfflineTimeMinutes;
}

// Applies the cap on reading, so a boost bought before the claim also covers minutes already
// gathered. With a cap of 120, 500 minutes count as 120, and a negative total counts as 0.
int OfflineRewardSystem::CountedMinutes() const {
    return std::clamp(_accumulatedTime, 0, CurrentMaxOfflineMinutes());
}

// Leaves out supplies without an available storage, but keeps entries worth 0. An empty result
// therefore means that no listed supply can be stored.
OrderedMap<SupplyType, int> OfflineRewardSystem::GetAvailableRewards() const {
    OrderedMap<SupplyType, int> rewards;
    const int minutes = CountedMinutes();
    for (const auto& [type, amount] : _data.SupplyRewardDictionary) {
        if (!_storages.IsStorageAvailable(type)) continue;
        // The amount is widened first so the product is not formed in int. Amount 2, factor 3,
        // level 5 and 60 minutes give 1800.
        int value = SaturateToInt(std::int64_t{amount} * _data.Kofflinerew * _player.Level() * minutes);
        // Extra supplies are divided down, dropping the remainder: 1800 with a divider of 100
        // gives 18. A divider of 0 passes validation and yields no reward instead of a division by
        // zero.
        if (std::ranges::find(_data.ExtraSupplyTypesFilter, type) != _data.ExtraSupplyTypesFilter.end())
            value = _data.ResourcesDivider == 0 ? 0 : value / _data.ResourcesDivider;
        rewards[type] = value;
    }
    return rewards;
}

bool OfflineRewardSystem::OfferAvailable() const {
    return _offers && !_data.OfflineTimeUpgradeOffer.empty() && !_hasOfflineBoost;
}

void OfflineRewardSystem::CheckOfferBoost() {
    _hasOfflineBoost =
        _offers && !_data.OfflineTimeUpgradeOffer.empty() && _offers->IsOfferPurchased(_data.OfflineTimeUpgradeOffer);
}

void OfflineRewardSystem::ClaimReward(bool isAdsReward) {
    if (_accumulatedTime <= 0) return;
    // Raised before the minutes are cleared, so listeners can still read the rewards being
    // claimed. Clearing first would make them all 0.
    RewardClaimed.Raise(isAdsReward);
    _time.ResetAccumulatedTime();
    // The minutes are paid: a second claim, while the popup shows, pays nothing.
    _accumulatedTime = 0;
}

// Seconds are always shown as 00 and hours do not wrap at a day: 135 gives 02:15:00 and 1500 gives
// 25:00:00.
std::string OfflineRewardSystem::FormatTime(int totalMinutes) {
    return fmt::format("{:02}:{:02}:{:02}", totalMinutes / 60, totalMinutes % 60, 0);
}

void OfflineRewardSystem::TryShowPopup() {
    // Ends an earlier attempt that is still waiting, so quick resumes do not leave several waiting
    // side by side.
    _popupAttempt.CancelWork();
    if (!_windows.IsInitialized() || !_windows.FindWindow(WindowKey::OfflineRewardPopup)) return;
    if (_windows.IsWindowOpenedOrOpening(WindowKey::OfflineRewardPopup)) return;
    ShowPopupWhenAllowed().Within(&_popupAttempt);
}

Task<> OfflineRewardSystem::ShowPopupWhenAllowed() {
    co_await Frames(2);
    co_await Until([this] { return _windows.IsAnyWindowOpened(WindowLayer::Default); });
    // Checked after the waits, because minutes and storages may have changed meanwhile. The
    // threshold is compared with the uncapped minutes.
    if (GetAvailableRewards().empty() || _accumulatedTime < _data.MinOfflineToShowPopup) co_return;
    if (_windows.IsWindowScheduled(WindowKey::OfflineRewardPopup)) co_return;
    _windows.ScheduleOpen(WindowKey::OfflineRewardPopup, nullptr, OfflinePopupPriority);
}

// Binds the offline reward of a settlement; the minutes away are the project's.
class OfflineRewardSystemInstaller : public Installer {
public:
    void Validate() const {
        if (!_data) throw Error("data is needed");
    }

private:
    // NonLazy creates the system without anyone asking for it, which it needs in order to listen
    // for a resume.
    void Install(Container& container) override { container.Bind<OfflineRewardSystem>(std::cref(*_data)).NonLazy(); }

    OfflineRewardData* _data = nullptr;

    DESCRIBE(OfflineRewardSystemInstaller, (Installer), _data);
};

REGISTER(OfflineRewardSystemInstaller);

} // namespace greenhold
