#pragma once

#include <string>

#include "engine/assets/Asset.h"
#include "engine/async/Task.h"
#include "engine/base/Event.h"
#include "engine/base/OrderedMap.h"
#include "engine/base/Scope.h"
#include "engine/base/Time.h"
#include "engine/di/Lifecycle.h"
#include "engine/scene/Component.h"
#include "game/core/saves/ISaveLoad.h"
#include "game/economy/supplies/SupplyType.h"

namespace greenhold {

class GameObserver;
class GameObserversUpdater;
class HeroesStorage;
class IOfferSystem;
class InWorldIndicator;
class InWorldIndicatorsFactory;
class LevelEstates;
class Player;
class Storages;
struct AdsAccessConfig;

// One supply locked away: what was taken and when it comes back.
struct InvestmentData {
    SupplyType ResourceType = SupplyType::Undefined;
    int InvestedAmount = 0;
    DateTime StartTime{};
    DateTime EndTime{};
    bool IsComplete = false;

    DESCRIBE(InvestmentData, (), ResourceType, InvestedAmount, StartTime, EndTime, IsComplete);
};

// The investment building's rules. An asset, given to the investment's installer.
struct InvestConfig : Asset {
    // The product that triples the return; empty while no offer sells it.
    std::string InvestUpgradeOffer;
    // The building's keeper has come: the building calls for attention and the reminders start.
    GameObserver* CharacterAvailableObserver = nullptr;
    float PeriodicNotificationIntervalMinutes = 10;
    AdsAccessConfig* InvestAdsConfig = nullptr;

    void Validate() const;
    DESCRIBE(InvestConfig, (Asset), InvestUpgradeOffer, CharacterAvailableObserver, PeriodicNotificationIntervalMinutes,
             InvestAdsConfig);
};

// The place on the investment building that notifications and its marker point at.
class InvestBuilding : public Component {
public:
    Object& BuildingTransform() const { return _buildingTransform ? *_buildingTransform : Owner(); }

private:
    Ref<Object> _buildingTransform;

    DESCRIBE(InvestBuilding, (Component), _buildingTransform);
};

// When the next reminder of the investment building comes, for the whole run. Owned by the project context.
struct InvestSession : Service {
    // Unset: no reminders run.
    DateTime NextNotificationTime{};
    bool PeriodicInitialized = false;
};

// Investments: Wood, Rocks and Iron invest a full storage, Water and Caps an amount that grows with the settlement;
// each comes back five times over (fifteen with the boost) twelve real hours later. One at a time for each supply.
// Owned by the settlement's context.
class InvestSystem : public Service, public IInitializable {
public:
    static constexpr std::chrono::hours TotalInvestDuration{12};
    static constexpr const char* ActiveInvestmentsKey = "invest_activeInvestments";
    static constexpr const char* TotalInvestCountKey = "invest_totalInvest_count";

    InvestSystem(const InvestConfig& config, InvestBuilding& building, Storages& storages, LevelEstates& estates,
                 HeroesStorage& heroes, Player& player, ISaveLoad& saves, InvestSession& session,
                 GameObserversUpdater& triggers, InWorldIndicatorsFactory& indicators, IOfferSystem* offers);

    void Initialize() override;

    const InvestConfig& Config() const { return _config; }
    Object& Building() const { return _building.BuildingTransform(); }
    // 5, or 15 with the boost.
    int InvestMultiplayer() const { return _offerBoostValue * 5; }
    bool HasOfferBoost() const { return _offerBoostValue > 1; }
    bool IsBoostOfferAvailable() const;

    int CalculateRequiredAmount(SupplyType type) const;
    bool CanInvest(SupplyType type) const;
    // Takes the amount and writes it with the investment at once.
    bool StartInvesting(SupplyType type);
    // Forgets a complete investment once its return is paid, written at once.
    bool RetrieveInvestment(SupplyType type);
    bool IsInvestmentComplete(SupplyType type) const;
    bool IsInvesting(SupplyType type) const;
    const InvestmentData* GetInvestmentData(SupplyType type) const;
    int GetWaterBuildingLvL() const;
    int GetSumHeroesLvl() const;

    // Marks what the real clock has brought to an end, and raises a due reminder.
    void Update();

    OrderedMap<SupplyType, InvestmentData> ActiveInvestments;
    int TotalInvestCount = 0;

    // After an investment is started or removed.
    Event<> InvestmentsChanged;
    Event<> BoostOfferPurchased;
    // An investment is ready, or a reminder is due: the settlement shows its notification unless it shows already.
    Event<> NotificationWanted;

private:
    void ReadBoost();
    void OnCharacterAvailable();
    void StartReminders();
    Task<> KeepUpdated();
    void Save();

    const InvestConfig& _config;
    InvestBuilding& _building;
    Storages& _storages;
    LevelEstates& _estates;
    HeroesStorage& _heroes;
    Player& _player;
    ISaveLoad& _saves;
    InvestSession& _session;
    GameObserversUpdater& _triggers;
    InWorldIndicatorsFactory& _indicators;
    IOfferSystem* _offers;
    int _offerBoostValue = 1;
    Ref<InWorldIndicator> _attention;
};

class InvestSystemSaveBehaviour : public Service, public ISaveBehaviour {
public:
    InvestSystemSaveBehaviour(InvestSystem& system, ISaveLoad& saves) : _system(system), _saves(saves) {}

    LoadingResultType Load() override;
    void OnAppSave() override;

private:
    InvestSystem& _system;
    ISaveLoad& _saves;
};

} // namespace greenhold
