/*
 * Runs investments from start to return. StartInvesting takes a supply from its storage and
 * records when it ends, Update marks it complete once the clock passes that time, and
 * RetrieveInvestment removes it so the supply can be invested again. KeepUpdated calls Update
 * about once a second, and the save behaviour calls it once after loading. ActiveInvestments is
 * the shared state: the system changes it, and both classes write it under the same keys. The same
 * update loop also raises the periodic reminders, whose next time lives in the session.
 */
#include "game/offers/invest/Investment.h"

#include <algorithm>

#include "engine/async/Waits.h"
#include "engine/base/Strings.h"
#include "engine/di/Context.h"
#include "game/campaign/heroes/HeroesStorage.h"
#include "game/campaign/indicators/InWorldIndicatorsFactory.h"
#include "game/core/analytics/CustomEvents.h"
#include "game/core/player/Player.h"
#include "game/core/triggers/GameObserversUpdater.h"
#include "game/economy/estates/LevelEstates.h"
#include "game/economy/supplies/Storages.h"
#include "game/offers/IOfferSystem.h"

namespace greenhold {
namespace {

constexpr Vec3 InvestAttentionOffset{0, 4.5f, 0};
// An investment is therefore marked complete up to about a second after its end time.
constexpr float InvestUpdateSeconds = 1;

// The cast to unsigned char is needed because std::tolower is undefined for negative char values
// other than EOF.
std::string InvestLower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// These supplies invest a whole storage. Both the required amount and the check in CanInvest
// branch on this, so adding a type here changes both.
bool IsRawMaterial(SupplyType type) {
    return type == SupplyType::Wood || type == SupplyType::Rocks || type == SupplyType::Iron;
}

} // namespace

REGISTER(InvestConfig);
REGISTER(InvestBuilding);

void InvestConfig::Validate() const {
    // With an interval of 0 the next reminder would be due at once, and each update would raise it
    // again.
    if (PeriodicNotificationIntervalMinutes <= 0) throw Error("periodicNotificationIntervalMinutes must be above 0");
    if (!InvestAdsConfig) throw Error("investAdsConfig is needed");
}

InvestSystem::InvestSystem(const InvestConfig& config, InvestBuilding& building, Storages& storages,
                           LevelEstates& estates, HeroesStorage& heroes, Player& player, ISaveLoad& saves,
                           InvestSession& session, GameObserversUpdater& triggers, InWorldIndicatorsFactory& indicators,
                           IOfferSystem* offers)
    : _config(config),
      _building(building),
      _storages(storages),
      _estates(estates),
      _heroes(heroes),
      _player(player),
      _saves(saves),
      _session(session),
      _triggers(triggers),
      _indicators(indicators),
      _offers(offers) {
    // The offer system is optional: with a null pointer the boost stays off. The boost is read
    // again before the event is raised, so listeners already see the new multiplier.
    if (_offers)
        _offers->SomeOfferPurchased.Subscribe(this, [this](const std::string& product) {
            if (product.empty() || product != _config.InvestUpgradeOffer) return;
            ReadBoost();
            BoostOfferPurchased.Raise();
        });
}

void InvestSystem::Initialize() {
    ReadBoost();
    // Waits only when an observer is set and has not happened yet. With no observer, or one that
    // already happened, the keeper counts as present at once.
    if (const GameObserver* keeper = _config.CharacterAvailableObserver; keeper && !_triggers.IsHappened(*keeper))
        _triggers.AddListener(*keeper, this, [this] { OnCharacterAvailable(); });
    else
        OnCharacterAvailable();
    KeepUpdated();
}

// Sets the value afresh from the purchase instead of multiplying the old one, so repeated calls
// cannot stack the boost.
void InvestSystem::ReadBoost() {
    const bool bought =
        _offers && !_config.InvestUpgradeOffer.empty() && _offers->IsOfferPurchased(_config.InvestUpgradeOffer);
    _offerBoostValue = bought ? 3 : 1;
}

bool InvestSystem::IsBoostOfferAvailable() const {
    return _offers && !_config.InvestUpgradeOffer.empty() && !HasOfferBoost();
}

// The marker is created only if there is none yet, so a repeated call does not add a second one.
void InvestSystem::OnCharacterAvailable() {
    if (!_attention) _attention = _indicators.CreateSpecialCharacterAttention(Building(), InvestAttentionOffset);
    StartReminders();
}

void InvestSystem::StartReminders() {
    // std::exchange sets the flag and returns its old value, so only the first call for a session
    // sets the time. With an interval of 10 minutes, a call at 12:00 sets 12:10, and another at
    // 12:06 leaves it there.
    if (std::exchange(_session.PeriodicInitialized, true)) return;
    _session.NextNotificationTime =
        Time::UtcNow() + std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::duration<float, std::ratio<60>>(_config.PeriodicNotificationIntervalMinutes));
}

Task<> InvestSystem::KeepUpdated() {
    for (;;) {
        Update();
        co_await RealDelay(InvestUpdateSeconds);
    }
}

void InvestSystem::Update() {
    const DateTime now = Time::UtcNow();
    if (_session.NextNotificationTime != DateTime{} && now >= _session.NextNotificationTime) {
        NotificationWanted.Raise();
        // Counted from now, not from the missed time, so a long gap brings one reminder rather
        // than a burst. Due at 12:10 but seen at 12:47, the next one at a 10 minute interval is
        // 12:57.
        _session.NextNotificationTime =
            now + std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::duration<float, std::ratio<60>>(_config.PeriodicNotificationIntervalMinutes));
    }
    // Collected over the whole loop, so several investments ending together cause one save and one
    // notification. Entries already complete are skipped and do not notify again.
    bool completed = false;
    for (auto& [type, investment] : ActiveInvestments)
        if (!investment.IsComplete && investment.EndTime <= now) investment.IsComplete = completed = true;
    if (completed) {
        Save();
        NotificationWanted.Raise();
    }
}

int InvestSystem::GetWaterBuildingLvL() const {
    return _estates.GetGroupLevel(EstateGroup::WATER_PURIFICATION);
}

int InvestSystem::GetSumHeroesLvl() const {
    int sum = 0;
    for (const auto& [name, info] : _heroes.AllUnlockedHeroes()) sum += info->Level;
    return sum;
}

// For example, water at building level 3 with a location level of 2 needs 20 * 3 * 2 = 120, and
// heroes of levels 4 and 6 make the caps amount 100 * 10 = 1000.
int InvestSystem::CalculateRequiredAmount(SupplyType type) const {
    if (IsRawMaterial(type)) return _storages.IsStorageAvailable(type) ? _storages[type].Capacity() : 0;
    if (type == SupplyType::Water) return 20 * GetWaterBuildingLvL() * Player::LocationLevel;
    if (type == SupplyType::Caps) return 100 * GetSumHeroesLvl();
    return 0;
}

bool InvestSystem::CanInvest(SupplyType type) const {
    // An entry blocks its supply until RetrieveInvestment removes it, even when it is complete.
    // The storage check comes first because the code below indexes the storages by this type.
    if (!_storages.IsStorageAvailable(type) || ActiveInvestments.Contains(type)) return false;
    const Storage& storage = _storages[type];
    if (IsRawMaterial(type)) return storage.Count() >= storage.Capacity();
    if (type == SupplyType::Water || type == SupplyType::Caps) return storage.Count() >= CalculateRequiredAmount(type);
    return true;
}

// Returns false before anything is changed if the supply cannot be invested; on success the
// listeners are told after both saves.
bool InvestSystem::StartInvesting(SupplyType type) {
    if (!CanInvest(type)) return false;
    const int amount = CalculateRequiredAmount(type);
    Storage& storage = _storages[type];
    if (storage.Count() < amount) return false;
    storage.Remove(amount);
    CustomEvents::SendEvent({"invest_start", {{"type", InvestLower(EnumName(type))}}});
    const DateTime now = Time::UtcNow();
    // The values follow the field order of InvestmentData, so reordering that struct breaks this
    // line. A start at 09:00 ends at 21:00.
    ActiveInvestments[type] = {type, amount, now, now + TotalInvestDuration, false};
    ++TotalInvestCount;
    // The supply taken and what it bought reach the disk together.
    _saves.Save(EnumName(type), storage.CountWithIncoming(), SaveGroup::Storages);
    Save();
    InvestmentsChanged.Raise();
    return true;
}

// Pays nothing itself. Once the entry is gone a second call returns false, which lets a caller
// tell a real removal from a repeat.
bool InvestSystem::RetrieveInvestment(SupplyType type) {
    if (!IsInvestmentComplete(type)) return false;
    ActiveInvestments.Remove(type);
    Save();
    InvestmentsChanged.Raise();
    return true;
}

bool InvestSystem::IsInvestmentComplete(SupplyType type) const {
    const InvestmentData* investment = GetInvestmentData(type);
    return investment && investment->IsComplete;
}

// Not the opposite of IsInvestmentComplete: both are false when the supply has no entry.
bool InvestSystem::IsInvesting(SupplyType type) const {
    const InvestmentData* investment = GetInvestmentData(type);
    return investment && !investment->IsComplete;
}

// Null when the supply has no entry. Do not keep the pointer across RetrieveInvestment, which
// removes the entry.
const InvestmentData* InvestSystem::GetInvestmentData(SupplyType type) const {
    return ActiveInvestments.Find(type);
}

void InvestSystem::Save() {
    _saves.Save(ActiveInvestmentsKey, ActiveInvestments, SaveGroup::Default);
    _saves.Save(TotalInvestCountKey, TotalInvestCount, SaveGroup::Default);
}

LoadingResultType InvestSystemSaveBehaviour::Load() {
    if (auto investments = _saves.TryLoad<OrderedMap<SupplyType, InvestmentData>>(InvestSystem::ActiveInvestmentsKey,
                                                                                  SaveGroup::Default)) {
        for (auto& [type, investment] : *investments) {
            // An entry that disagrees with its key, or took nothing, is no investment.
            if (investment.ResourceType != type || investment.InvestedAmount <= 0) {
                // Only the bad entry is dropped; the loop goes on with the others.
                _saves.LeaveOut(InvestSystem::ActiveInvestmentsKey, EnumName(type), SaveGroup::Default);
                continue;
            }
            _system.ActiveInvestments[type] = investment;
        }
    }
    // Must be loaded before Update below, because an investment completing there saves the count
    // too and would write 0 over the stored one.
    _system.TotalInvestCount = _saves.LoadWithin(InvestSystem::TotalInvestCountKey, 0, 0, IntMax, SaveGroup::Default);
    // Investments that ended while the game was closed are ready at once.
    _system.Update();
    return LoadingResultType::OK;
}

// Writes the same keys and group as InvestSystem::Save and Load, so the three must change
// together.
void InvestSystemSaveBehaviour::OnAppSave() {
    _saves.Save(InvestSystem::ActiveInvestmentsKey, _system.ActiveInvestments, SaveGroup::Default);
    _saves.Save(InvestSystem::TotalInvestCountKey, _system.TotalInvestCount, SaveGroup::Default);
}

// Binds the investments and their saves; the building is the scene's.
class InvestSystemInstaller : public Installer {
public:
    void Validate() const {
        if (!_config || !_building) throw Error("config and building are needed");
    }

private:
    void Install(Container& container) override {
        // Passed by reference because the system stores references, so the config and the building
        // must outlive it.
        container.Bind<InvestSystem>(std::cref(*_config), std::ref(*_building)).NonLazy();
        container.Bind<InvestSystemSaveBehaviour>();
    }

    InvestConfig* _config = nullptr;
    Ref<InvestBuilding> _building;

    DESCRIBE(InvestSystemInstaller, (Installer), _config, _building);
};

REGISTER(InvestSystemInstaller);

} // namespace greenhold
