#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/base/OrderedMap.h"
#include "engine/di/Lifecycle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Template.h"
#include "game/campaign/chests/ChestRewardType.h"
#include "game/campaign/chests/ChestRewards.h"
#include "game/campaign/chests/OpenChestSequence.h"
#include "game/core/ads/AdsSettings.h"
#include "game/core/analytics/CustomEvents.h"
#include "game/core/saves/ISaveLoad.h"
#include "game/core/triggers/GameObserver.h"
#include "game/economy/supplies/Refusal.h"
#include "game/economy/supplies/SupplyType.h"
#include "game/presentation/windows/Window.h"

namespace greenhold {

class ChestRewardsDistributor;
class ChestRewardsGranter;
class ChestRewardsTracker;
class Feedbacks;
class LevelEstates;
class OpenChestSequence;
class Player;
class ScenesSwitcher;
class Storages;
class WindowsManager;

// What a sector of the wheel holds. Each kind is written `{type: wheel::SupplyReward, weight: 3, ...}`.
namespace wheel {

struct Reward : Asset {
    // Its chance against the other sectors; below 1 counts as 1.
    int Weight = 1;

    DESCRIBE(Reward, (Asset), Weight);
};

// Supplies in the order written; the wheel scales them by the player's level and the location.
struct SupplyReward : Reward {
    OrderedMap<SupplyType, int> SupplyDictionary;

    void Validate() const;
    DESCRIBE(SupplyReward, (Reward), SupplyDictionary);
};

// One hero card of the rarity that the type stands for.
struct HeroCardReward : Reward {
    greenhold::ChestRewardType ChestRewardType = greenhold::ChestRewardType::RareCard;

    DESCRIBE(HeroCardReward, (Reward), ChestRewardType);
};

// A whole chest; its price is what the sector shows.
struct ChestReward : Reward {
    greenhold::ChestRewardConfig ChestRewardConfig;

    DESCRIBE(ChestReward, (Reward), ChestRewardConfig);
};

} // namespace wheel

enum class SpinType { Gems, Advertisement };
DESCRIBE_ENUM(SpinType, Gems, Advertisement);

// The wheel's sectors and its rules. An asset, given to the wheel's installer.
struct WheelOfFortuneData : Asset {
    // Every spin lands on `TargetSection`: for trying out a sector.
    bool TestSpin = false;
    int TargetSection = 0;
    // How long the wheel turns, and how many whole turns it makes before it lands.
    float SpinDuration = 3.5f;
    int FullSpinNumbers = 5;
    TemplateOf<OpenChestSequence> OpenChestSequence;
    AdsAccessConfig* SpinAdsConfig = nullptr;
    // Fires once the building stands.
    GameObserver* BuildingObserver = nullptr;
    // One for each location: its notification waits for it.
    std::vector<GameObserver*> ShowNotificationLocationObservers;
    // Paid spins that earn a free one.
    int FreeSpinCount = 6;
    int SpinGemPrice = 150;
    // Rewards of these types go into the extra-supplies box, or straight into their storages.
    std::vector<SupplyType> ExtraSupplyTypesFilter;
    std::vector<SupplyType> SpecialSupplyTypesFilter;
    // Sector i holds reward i; sector 0 is the top prize.
    std::vector<wheel::Reward*> RewardsPerSector;

    void Validate() const;
    DESCRIBE(WheelOfFortuneData, (Asset), TestSpin, TargetSection, SpinDuration, FullSpinNumbers, OpenChestSequence,
             SpinAdsConfig, BuildingObserver, ShowNotificationLocationObservers, FreeSpinCount, SpinGemPrice,
             ExtraSupplyTypesFilter, SpecialSupplyTypesFilter, RewardsPerSector);
};

// A sector's reward as the wheel pays it now: the authored one, with its supplies scaled.
struct WheelReward {
    const wheel::Reward* Source = nullptr;
    // Of a supply reward, in the order written.
    OrderedMap<SupplyType, int> Supplies;

    int Weight() const { return Source->Weight; }
    bool IsSupplies() const;
};

// The place on the wheel's building that notifications and the lessons' hand point at.
class WheelOfFortuneBuilding : public Component {
public:
    Object& BuildingTransform() const { return _buildingTransform ? *_buildingTransform : Owner(); }

private:
    Ref<Object> _buildingTransform;

    DESCRIBE(WheelOfFortuneBuilding, (Component), _buildingTransform);
};

struct WheelOfFortuneRewardPopupContent : WindowContent {
    // Already scaled.
    OrderedMap<SupplyType, int> Reward;
    // Runs as the popup goes, however soon.
    std::function<void()> Callback;
};

// The wheel of fortune: its spin counter, free, paid and ad spins, the weighted draw and the rewards. A spin runs from
// its draw until its reward has been handed out, and meanwhile the wheel is not stabilized. Owned by the settlement's
// context.
class WheelOfFortuneSystem : public Service {
public:
    WheelOfFortuneSystem(const WheelOfFortuneData& data, class WheelOfFortuneBuilding& building, Storages& storages,
                         WindowsManager& windows, ChestRewardsDistributor& distributor, ChestRewardsTracker& tracker,
                         ChestRewardsGranter& granter, LevelEstates& estates, Feedbacks& feedbacks, Player& player,
                         ScenesSwitcher& scenes);

    const WheelOfFortuneData& Data() const { return _data; }
    Object& WheelOfFortuneBuilding() const { return _building.BuildingTransform(); }

    bool IsStabilized() const { return _isStabilized; }
    void SetStabilized(bool stabilized);

    bool CanFreeSpin() const;
    bool CanSpinWithDiamonds() const;
    int GetDiamondCost() const { return _data.SpinGemPrice; }

    // The wheel stands still, and a gem spin is free or its gems suffice.
    bool CanSpin(SpinType type) const { return WhyNotSpin(type) == Refusal::None; }
    // Spins, or says why not, with nothing changed: `NotYet` while a spin runs, `TooFewGems` for a gem spin that is
    // neither free nor paid for.
    Refusal Spin(SpinType type);
    int GetWinningSector() const;
    // One for each sector, in order, scaled for the player's level now.
    std::vector<WheelReward> GetWheelReward() const;
    // Hands out the last spin's reward.
    void GiveReward();

    int SpinCount = 0;
    bool FirstActivation = false;
    // A spin's supplies from its draw until they are put away; what a kill left of them is put away at the next start.
    std::optional<OrderedMap<SupplyType, int>> PendingSupplies;

    // With the drawn sector.
    Event<int> OnSpinStart;
    // Also with the supplies that a killed spin left, as the next scene starts.
    Event<const OrderedMap<SupplyType, int>&> RewardPopupClosed;
    Event<bool> StabilizationChanged;

private:
    Refusal WhyNotSpin(SpinType type) const;
    // Rolls a chest or card sector's contents and records them, so that a kill before they show loses none.
    void RollChest(const WheelReward& reward);
    void OpenChest();

    const WheelOfFortuneData& _data;
    class WheelOfFortuneBuilding& _building;
    Storages& _storages;
    WindowsManager& _windows;
    ChestRewardsDistributor& _distributor;
    ChestRewardsTracker& _tracker;
    ChestRewardsGranter& _granter;
    LevelEstates& _estates;
    Feedbacks& _feedbacks;
    Player& _player;
    int _winningSector = 0;
    // The location's number, from 1.
    int _gameLevel = 1;
    bool _isStabilized = true;
    // The spin's chest or card, from its draw until it opens.
    std::optional<ChestOpening> _chest;
    Ref<OpenChestSequence> _sequence;
};

// The spin counter, whether the first spin is behind and the supplies not yet put away, written at every spin and as
// its supplies go into the stock.
class WheelOfFortuneSaveBehaviour : public Service, public ISaveBehaviour {
public:
    WheelOfFortuneSaveBehaviour(WheelOfFortuneSystem& wheel, ISaveLoad& saves, Storages& storages)
        : _wheel(wheel), _saves(saves), _storages(storages) {}

    LoadingResultType Load() override;
    void OnAppSave() override;

private:
    Task<> PutAwayPending();

    WheelOfFortuneSystem& _wheel;
    ISaveLoad& _saves;
    Storages& _storages;
};

namespace WheelOfFortuneEventsCreator {

// A free spin is told as "free", not as the gems that it did not cost.
AnalyticsEventData CreateSpinEventData(SpinType type, bool isFree, const WheelReward& reward);
AnalyticsEventData CreatePopupEventData();

} // namespace WheelOfFortuneEventsCreator

} // namespace greenhold
