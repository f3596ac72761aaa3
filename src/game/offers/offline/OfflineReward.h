#pragma once

#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/async/Task.h"
#include "engine/base/Event.h"
#include "engine/base/OrderedMap.h"
#include "engine/base/Scope.h"
#include "engine/base/Time.h"
#include "engine/di/Lifecycle.h"
#include "game/economy/supplies/SupplyType.h"

namespace greenhold {

class IOfferSystem;
class ISaveLoad;
class Player;
class Storages;
class WindowsManager;

// What the settlement makes while the player is away, and its cap. An asset, given to the offline reward's installer.
struct OfflineRewardData : Asset {
    // Multiplies every reward.
    int Kofflinerew = 1;
    // Divides the rewards that go into the extra-supplies box.
    int ResourcesDivider = 2;
    int MaxOfflineTimeMinutes = 120;
    // With the boost bought.
    int BoostedMaxOfflineTimeMinutes = 240;
    // Fewer minutes away ask nothing; they wait for the next time away.
    int MinOfflineToShowPopup = 5;
    // The product that raises the cap; empty while no offer sells it.
    std::string OfflineTimeUpgradeOffer;
    // The base amount of each supply a minute and a player's level, in the order shown.
    OrderedMap<SupplyType, int> SupplyRewardDictionary;
    // Rewards of these types are divided and go into the extra-supplies box; of these, straight into their storages.
    // Put each type into one of them: in neither, a reward shows but is paid nowhere.
    std::vector<SupplyType> ExtraSupplyTypesFilter;
    std::vector<SupplyType> SpecialSupplyTypesFilter;

    void Validate() const;
    DESCRIBE(OfflineRewardData, (Asset), Kofflinerew, ResourcesDivider, MaxOfflineTimeMinutes,
             BoostedMaxOfflineTimeMinutes, MinOfflineToShowPopup, OfflineTimeUpgradeOffer, SupplyRewardDictionary,
             ExtraSupplyTypesFilter, SpecialSupplyTypesFilter);
};

// The minutes the player has been away and not yet been paid for: the time of the last pause or quit, and the minutes
// counted up to it, both kept without a group as "last_active_time" (ticks of 100 ns since the year 1) and
// "offline_accumulated_time". Counting writes both at once, so an absence is counted once even if the game is killed
// before its next pause; and once counted, the time of play is written now and then, so that a kill does not pay the
// play before it as time away. Owned by the project context.
class OfflineTime : public Service {
public:
    static constexpr const char* LastActiveTimeKey = "last_active_time";
    static constexpr const char* AccumulatedTimeKey = "offline_accumulated_time";

    explicit OfflineTime(ISaveLoad& saves);

    // Counts the time since the last pause once after each start or resume.
    int GetAccumulatedTime();
    void ResetAccumulatedTime();

    // The popup is tried at the first settlement of a run and after each resume, not on each return from a battle.
    bool HasTriedPopup = false;

    // After the time away has been counted.
    Event<> ResumedAfterPause;

private:
    void Count();
    Task<> KeepActiveTime();
    void OnPause();
    void OnResume();
    void Store();

    ISaveLoad& _saves;
    DateTime _lastPauseTime{};
    int _accumulatedTime = 0;
    bool _hasUpdatedSinceLastLoad = false;
};

// Turns the minutes away into supplies, queues their popup and forgets the minutes once they are claimed. Owned by the
// settlement's context.
class OfflineRewardSystem : public Service, public IInitializable {
public:
    OfflineRewardSystem(const OfflineRewardData& data, OfflineTime& time, Storages& storages, WindowsManager& windows,
                        Player& player, IOfferSystem* offers);

    void Initialize() override;

    const OfflineRewardData& Data() const { return _data; }
    int AccumulatedTime() const { return _accumulatedTime; }
    bool HasOfflineBoost() const { return _hasOfflineBoost; }
    int CurrentMaxOfflineMinutes() const;
    // Counted minutes, within 0 and the cap.
    int CountedMinutes() const;
    // In the order of the data, of the supplies whose storage is there.
    OrderedMap<SupplyType, int> GetAvailableRewards() const;
    // Whether the boost can still be bought here.
    bool OfferAvailable() const;
    void CheckOfferBoost();
    // Pays the counted minutes, once: the popup puts the supplies away while `RewardClaimed` runs, and the minutes are
    // gone after it.
    void ClaimReward(bool isAdsReward);

    // Hours and minutes, as 02:15:00.
    static std::string FormatTime(int totalMinutes);

    Event<bool> RewardClaimed;
    Event<> BoostOfferPurchased;

private:
    void TryShowPopup();
    Task<> ShowPopupWhenAllowed();

    const OfflineRewardData& _data;
    OfflineTime& _time;
    Storages& _storages;
    WindowsManager& _windows;
    Player& _player;
    IOfferSystem* _offers;
    int _accumulatedTime = 0;
    bool _hasOfflineBoost = false;
    Scope _popupAttempt{this};
};

} // namespace greenhold
