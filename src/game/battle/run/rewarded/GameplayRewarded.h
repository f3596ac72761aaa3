#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/async/Task.h"
#include "engine/base/OrderedMap.h"
#include "engine/base/Time.h"
#include "engine/di/Lifecycle.h"
#include "engine/scene/Template.h"

namespace greenhold {
class BattleLevelsProgression;
class Condition;
class ConditionsState;
class ISaveLoad;
} // namespace greenhold

namespace greenhold::battle {

class AdditionalHeroesDistributor;
class BattleTutorialsManager;
class GameplayRewardedButton;
class GameState;
class GameStatesManager;
class RewardedItemsButtonsView;
class UIFactory;
struct GameplayRewardedButtonModel;

enum class GameplayRewardedType { AdditionalHero, SpeedMultiplier };
DESCRIBE_ENUM(GameplayRewardedType, AdditionalHero, SpeedMultiplier);

// A helper that a player takes into battles for an ad: it serves a number of battles, each spending one charge. Its
// kind says when in a battle it takes effect and when that is undone.
class GameplayRewardedItemData : public Asset {
public:
    // Its key in the saves and among the buttons.
    virtual std::string Id() const = 0;
    // On the switch from one phase of the battle to the next (either may be none).
    virtual bool CanActivate(const GameState* from, const GameState* to) const = 0;
    // While this phase runs.
    virtual bool CanActivate(const GameState* current) const = 0;
    virtual bool CanDeactivate(const GameState* from, const GameState* to) const = 0;

    // Chooses what makes it work; each kind sets its own.
    GameplayRewardedType Type = GameplayRewardedType::SpeedMultiplier;
    // Authored with the rest, read by nothing yet.
    int AvailableFromLevel = 1;
    // From this location on (counted from 1) a player is given its charges once, without an ad.
    int AvailableFromLocation = 1;
    // Never given by the location: only its lesson hands it over.
    bool IsConditionRequired = false;
    // Its button stays in the countdown and the run.
    bool ButtonAvailableInGameplay = false;
    TemplateOf<GameplayRewardedButton> ButtonPrefab;

    void Validate() const;

private:
    DESCRIBE(GameplayRewardedItemData, (Asset), AvailableFromLevel, AvailableFromLocation, IsConditionRequired,
             ButtonAvailableInGameplay, ButtonPrefab);
};

// The whole battle runs faster from the start countdown until it is won, lost or handed to the boss.
class GameplaySpeedUpRewardedItemData : public GameplayRewardedItemData {
public:
    GameplaySpeedUpRewardedItemData() { Type = GameplayRewardedType::SpeedMultiplier; }
    std::string Id() const override { return "GameplaySpeedUpRewardedItemData"; }
    bool CanActivate(const GameState* from, const GameState* to) const override;
    bool CanActivate(const GameState* current) const override;
    bool CanDeactivate(const GameState* from, const GameState* to) const override;

    float Multiplier = 2;

    void Validate() const;

private:
    DESCRIBE(GameplaySpeedUpRewardedItemData, (GameplayRewardedItemData), Multiplier);
};

// A lesson that hands a helper over for free, on the squad building where its condition holds.
struct GameplayRewardedItemTutorialData {
    Condition* StartCondition = nullptr;
    GameplayRewardedItemData* Item = nullptr;

    DESCRIBE(GameplayRewardedItemTutorialData, (), StartCondition, Item);
};

// The rewarded helpers of the battles: which there are, how many battles one ad buys, and from where they show.
struct GameplayRewardedItemsConfig : Asset {
    int AvailableForBattlesCount = 3;
    // The first level (counted from 1) whose squad building shows the buttons...
    int StartShowButtonsLevel = 1;
    // ... or any level, once more than this many locations are completed.
    int StartShowButtonsLocation = 0;
    // On these levels of the first location the helper works without a press and spends nothing.
    OrderedMap<int, GameplayRewardedItemData*> AutoUseLevels;
    // On these levels of the first location a switched-on button looks free.
    OrderedMap<int, GameplayRewardedItemData*> FreeUsage;
    // In the order of their buttons.
    std::vector<GameplayRewardedItemData*> Items;
    std::vector<GameplayRewardedItemTutorialData> Tutorials;

    void Validate() const;

    DESCRIBE(GameplayRewardedItemsConfig, (Asset), AvailableForBattlesCount, StartShowButtonsLevel,
             StartShowButtonsLocation, AutoUseLevels, FreeUsage, Items, Tutorials);
};

struct GameplayRewardedSaveItemData {
    // Battles left.
    int AvailableCount = 0;
    // On the local clock.
    DateTime UnlockTime{};
    // Earned by an ad at least once.
    bool AdsUsed = false;

    DESCRIBE(GameplayRewardedSaveItemData, (), AvailableCount, UnlockTime, AdsUsed);
};

struct GameplayRewardedSaveData {
    OrderedMap<std::string, GameplayRewardedSaveItemData> Items;

    DESCRIBE(GameplayRewardedSaveData, (), Items);
};

// The charges left of every helper, kept for good (a completed location keeps them too) and written at each change.
// Owned by the battle's context.
class GameplayRewardedDataHolder : public Service {
public:
    static constexpr std::string_view SaveKey = "GameplayRewardedSaveData";

    explicit GameplayRewardedDataHolder(ISaveLoad& saves);

    // Gives the helper that many battles, whatever it had left.
    void Set(const std::string& id, int battlesCount);
    void SaveAdsUsed(const std::string& id);
    const GameplayRewardedSaveItemData* GetItemData(const std::string& id) const;
    bool HasItem(const std::string& id) const { return GetItemData(id) != nullptr; }
    int GetBattlesCount(const std::string& id) const;
    DateTime GetUnlockTime(const std::string& id) const;
    // The helpers with a charge left.
    std::set<std::string> GetAvailableItems() const;
    // One charge of a helper that has been given; throws for one that never was.
    void TryUseItem(const GameplayRewardedItemData& item);
    void TryUseItems(const std::set<std::string>& activeItems);
    void Save();

private:
    ISaveLoad& _saves;
    GameplayRewardedSaveData _data;
};

// What makes a helper take effect in the battle, and undoes it.
class IGameplayRewardedActivator {
public:
    virtual void Activate(const GameplayRewardedItemData& item) = 0;
    virtual void Deactivate(const GameplayRewardedItemData& item) = 0;

protected:
    ~IGameplayRewardedActivator() = default;
};

// The battle's clock runs at the helper's pace. Owned by the battle's context.
class GameplaySpeedUpMultiplier : public Service, public IGameplayRewardedActivator {
public:
    void Activate(const GameplayRewardedItemData& item) override;
    void Deactivate(const GameplayRewardedItemData& item) override;
};

// Decides which helpers' buttons the squad building shows, what a press on one does (an ad, a switch, the lesson's
// free use), when a helper takes effect and when its charge is spent. Owned by the battle's context.
class GameplayRewardedDistributor : public Service, public IInitializable, public IDisposable {
public:
    GameplayRewardedDistributor(const GameplayRewardedItemsConfig& config, GameplayRewardedDataHolder& data,
                                UIFactory& ui, const BattleLevelsProgression& progression,
                                GameplaySpeedUpMultiplier& speedUp, AdditionalHeroesDistributor& heroes,
                                ConditionsState& conditions);
    // The phases and the lessons ask for the helpers themselves.
    void Inject(GameStatesManager& states, BattleTutorialsManager* tutorials);

    void Initialize() override;
    // The battle's clock is the settlement's again.
    void Dispose() override;

    // From the squad building, with the level counted from 1.
    void SetupPanelButtons(int level);
    // As the run starts: each switched-on helper spends its charge.
    void Use();
    void TryActivate(GameState* previous, GameState* next);

    bool IsAvailable(const std::set<std::string>& available, const GameplayRewardedItemData& item) const;
    bool IsFreeOrAvailable(const std::set<std::string>& available, const GameplayRewardedItemData& item) const;
    IGameplayRewardedActivator* GetActivator(const GameplayRewardedItemData& item) const;
    bool CanAutoUse(const GameplayRewardedItemData& item) const;
    bool IsFree(const GameplayRewardedItemData& item) const;
    bool IsTimerEnabled(const std::string& id) const;
    bool IsButtonActive(const GameplayRewardedItemData& item) const;
    bool IsTutorialActiveForItem(const GameplayRewardedItemData& item) const;
    bool CanShowButtonForItem(const GameplayRewardedItemData& item) const;
    GameplayRewardedButtonModel CreateButtonModel(const GameplayRewardedItemData& item) const;
    bool IsActive(const std::string& id) const { return _activeRewarded.contains(id); }

    static std::string FormatTime(std::chrono::milliseconds span);

private:
    void FillFromLocation();
    void TryAutoUse();
    void SetClickHandler(const std::set<std::string>& available, const GameplayRewardedItemData& item,
                         GameplayRewardedButton& button, const GameplayRewardedButtonModel& model);
    void StartAdsCallback();
    void FinishAdsCallback();
    void OnAdSucceeded(const GameplayRewardedItemData& item, Ref<GameplayRewardedButton> button);
    void ApplyFree(const GameplayRewardedItemData& item, GameplayRewardedButton& button);
    void ToggleActive(const GameplayRewardedItemData& item);
    void UpdateActive(const GameplayRewardedItemData& item, bool isActive);
    void TryUseAndUpdateCount(const GameplayRewardedItemData& item);
    // In the start's countdown or on the road.
    bool IsRunning() const;
    // On the road, past the countdown that spends the charges.
    bool HasRunStarted() const;
    GameState* Current() const;
    Task<> StartTimer();

    const GameplayRewardedItemsConfig& _config;
    GameplayRewardedDataHolder& _data;
    UIFactory& _ui;
    const BattleLevelsProgression& _progression;
    GameplaySpeedUpMultiplier& _speedUp;
    AdditionalHeroesDistributor& _heroes;
    ConditionsState& _conditions;
    GameStatesManager* _states = nullptr;
    BattleTutorialsManager* _tutorials = nullptr;
    std::set<std::string> _activeRewarded;
    Ref<RewardedItemsButtonsView> _view;
    Scope _refreshing{this};
};

} // namespace greenhold::battle
