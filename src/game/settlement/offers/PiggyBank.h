#pragma once

#include <vector>

#include "engine/base/OrderedMap.h"
#include "engine/di/Lifecycle.h"
#include "game/core/saves/ISaveLoad.h"
#include "game/core/triggers/GameObserver.h"
#include "game/economy/supplies/Storage.h"
#include "game/offers/OfferData.h"
#include "game/presentation/windows/Window.h"

namespace greenhold {
class BattleLevelsProgression;
class Button;
class Image;
class OfferButton;
class OfferSystem;
struct OffersSession;
class Sprite;
class Storages;
class Text;
class WindowsManager;
} // namespace greenhold

namespace greenhold::settlement {

class ConstructionSite;
class SurvivorsUpgrades;

enum class PiggyBankPointType { Battle, Upgrade, Building };
DESCRIBE_ENUM(PiggyBankPointType, Battle, Upgrade, Building);

enum class PiggyBankRewardState { NotReady, Ready, Received };
DESCRIBE_ENUM(PiggyBankRewardState, NotReady, Ready, Received);

struct PiggyBankLevelData {
    int MaxCapacity = 200;
    Sprite* PiggyBankIcon = nullptr;

    DESCRIBE(PiggyBankLevelData, (), MaxCapacity, PiggyBankIcon);
};

struct PiggyBankRewardLevelData {
    // Of the bank, from 1.
    int RequiredLevel = 1;
    int RewardAmount = 0;
    Sprite* RewardIcon = nullptr;

    DESCRIBE(PiggyBankRewardLevelData, (), RequiredLevel, RewardAmount, RewardIcon);
};

struct PiggyBankConfig : Asset {
    // Entry i breaks the bank at level i.
    std::vector<OfferData*> OfferDatas;
    // No gems drop in before it has fired.
    GameObserver* GameObserver = nullptr;
    // One for every level from 0 to the last, which is past every offer.
    std::vector<PiggyBankLevelData> Levels;
    std::vector<PiggyBankRewardLevelData> Rewards;
    OrderedMap<PiggyBankPointType, int> PointsData;

    void Validate() const;
    DESCRIBE(PiggyBankConfig, (Asset), OfferDatas, GameObserver, Levels, Rewards, PointsData);
};

// The settlement's box of saved gems: they drop in for a won battle, an upgrade and a finished building, up to its
// level's capacity, and a purchase of its level's offer pays them out and raises its level. Owned by the settlement's
// context.
class PiggyBankSystem : public Service, public IInitializable, public IDisposable {
public:
    PiggyBankSystem(const PiggyBankConfig& config, SurvivorsUpgrades& upgrades, ConstructionSite& construction,
                    BattleLevelsProgression& progression, OfferSystem& offers, Storages& storages,
                    IObserversState& triggers, OffersSession& session, ISaveLoad& saves);

    void Initialize() override;
    void Dispose() override;

    const PiggyBankConfig& Config() const { return _config; }
    int CurrentLevel() const { return _currentLevel; }
    int CurrentGems() const { return _currentGems; }
    int PreviousGems() const { return _previousGems; }
    int MaxCapacity() const;
    bool IsFull() const { return _currentGems >= MaxCapacity(); }
    // From this many gems on it may be bought: 68.5 % of the capacity, rounded half to even.
    int PurchaseThreshold() const;
    bool CanPurchase() const { return _currentGems >= PurchaseThreshold(); }
    bool IsMaxLevel() const;
    // Null at the last level.
    const OfferData* CurrentOffer() const;
    const PiggyBankLevelData& GetCurrentLevelData() const;
    const PiggyBankLevelData& GetNextLevelData() const;
    const std::vector<bool>& RewardCardsClaimed() const { return _rewardCardsClaimed; }

    void AddPoints(PiggyBankPointType type);
    // The group of three cards that holds the first unclaimed one; empty once all are claimed.
    std::vector<const PiggyBankRewardLevelData*> GetActualRewardsCard() const;
    int GetRewardIndex(const PiggyBankRewardLevelData& reward) const;
    PiggyBankRewardState GetRewardState(int index) const;
    // Claims a ready card and puts its gems into the stock, from `source`, in one frame.
    bool ClaimCardReward(int index, const ISuppliesAddSource& source);
    void LoadSavedData(int gems, int level, std::vector<bool> claimed);

    // Where the gems of a broken bank fly from; the bank's window while it exists.
    const ISuppliesAddSource* PayoutSource = nullptr;

    Event<> OnPiggyBankPointsUpdated;
    Event<> OnPiggyBankLevelChanged;
    Event<> OnCardRewardClaimed;

private:
    void OnOfferPurchased(const OfferData& offer, bool isRestore);
    Task<> TryGiveRewardForBattle(int lastRewardedLevel, int completedLevel);
    void PutGems(int amount, const ISuppliesAddSource* source);

    const PiggyBankConfig& _config;
    BattleLevelsProgression& _progression;
    Storages& _storages;
    IObserversState& _triggers;
    OffersSession& _session;
    ISaveLoad& _saves;
    int _currentLevel = 0;
    int _currentGems = 0;
    int _previousGems = 0;
    std::vector<bool> _rewardCardsClaimed;
};

// The bank's gems, level and claimed cards in `Default`, written at every change.
class PiggyBankSaves : public Service, public ISaveBehaviour {
public:
    PiggyBankSaves(PiggyBankSystem& bank, ISaveLoad& saves) : _bank(bank), _saves(saves) {}

    LoadingResultType Load() override;
    void OnAppSave() override;

private:
    PiggyBankSystem& _bank;
    ISaveLoad& _saves;
};

// One milestone card of the bank's window.
class PiggyBankRewardElement : public Component {
public:
    void SetData(PiggyBankRewardState state, const PiggyBankRewardLevelData& data);
    void ForceClaimed();

    std::function<void(const PiggyBankRewardLevelData&)> ClickHandler;

private:
    void OnCreate() override;

    Ref<Button> _claimButton;
    Ref<Image> _icon;
    Ref<Object> _claimedState;
    Ref<Text> _rewardLevelText;
    Ref<Text> _rewardCountText;
    TextKey _lvlFormatLocalizationKey{"piggy_reward_card_level"};
    const PiggyBankRewardLevelData* _data = nullptr;

    DESCRIBE(PiggyBankRewardElement, (Component), _claimButton, _icon, _claimedState, _rewardLevelText,
             _rewardCountText, _lvlFormatLocalizationKey);
};

// The bank's window: how full it is, its offer, and its milestone cards. The gems it pays fly from here.
class PiggyBankPopup : public Window, public ISuppliesAddSource {
public:
    void Inject(PiggyBankSystem& bank, WindowsManager& windows);
    void CheckContent() const override;

    bool IsSuppliesSourceUI() const override { return true; }
    Vec3 StartPosition() const override { return Owner().Position(); }

private:
    void OnCreate() override;
    void BeforeAnimationPlay() override { UpdateUI(); }
    void UpdateUI();

    Ref<Image> _mainIcon;
    Ref<Image> _nextLevelIcon;
    Ref<Text> _levelText;
    Ref<Text> _nextLevelText;
    Ref<Text> _maxSavingText;
    Ref<Text> _gemsText;
    Ref<Text> _minClaimText;
    Ref<Text> _maxClaimText;
    Ref<Object> _progress;
    Ref<Graphic> _progressFill;
    Ref<OfferButton> _offerButton;
    Ref<Object> _maxLevelButton;
    Ref<Object> _rewardsContainer;
    TemplateOf<PiggyBankRewardElement> _rewardElement;
    Ref<Button> _guideButton;

    PiggyBankSystem* _bank = nullptr;
    WindowsManager* _windows = nullptr;
    std::vector<Ref<Object>> _cards;

    DESCRIBE(PiggyBankPopup, (Window), _mainIcon, _nextLevelIcon, _levelText, _nextLevelText, _maxSavingText, _gemsText,
             _minClaimText, _maxClaimText, _progress, _progressFill, _offerButton, _maxLevelButton, _rewardsContainer,
             _rewardElement, _guideButton);
};

// The HUD's piggy bank: its fill, and a gem that flies into it as points drop in.
class PiggyBankButtonController : public Component, public ISuppliesAddSource {
public:
    void Inject(PiggyBankSystem& bank, IObserversState& triggers, GameObserversUpdater& updater);

    bool IsSuppliesSourceUI() const override { return true; }
    Vec3 StartPosition() const override;

private:
    void OnCreate() override;
    void OnEnable() override { UpdateUI(); }
    void UpdateUI();
    Task<> FlyGem();

    Ref<Image> _piggyBankIcon;
    Ref<Object> _iconRoot;
    Ref<Text> _counter;
    Ref<Object> _notification;
    Ref<Object> _gemPicture;

    PiggyBankSystem* _bank = nullptr;
    IObserversState* _triggers = nullptr;

    DESCRIBE(PiggyBankButtonController, (Component), _piggyBankIcon, _iconRoot, _counter, _notification, _gemPicture);
};

} // namespace greenhold::settlement
