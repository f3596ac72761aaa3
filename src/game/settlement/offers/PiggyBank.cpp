/*
 * Runs the piggy bank: its rules, its saves, its window and its HUD button. Points raise the gem
 * count up to the level's capacity, and buying the level's offer pays the gems into storage,
 * empties the bank and moves it up one level. The system changes its state first and then raises
 * an event; the saves, window and button listen to these events and read the state back. Milestone
 * cards are claimed through the window and pay gems by the same route as a purchase.
 */
#include "game/settlement/offers/PiggyBank.h"

#include <fmt/format.h>
#include <cmath>

#include "engine/async/Waits.h"
#include "engine/base/Log.h"
#include "engine/di/Context.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/campaign/progression/BattleLevelsProgression.h"
#include "game/core/cheats/Cheats.h"
#include "game/core/localization/LocalizationStrings.h"
#include "game/core/triggers/GameObserversUpdater.h"
#include "game/economy/supplies/Storages.h"
#include "game/offers/OfferConditions.h"
#include "game/offers/OfferSystem.h"
#include "game/offers/OfferViews.h"
#include "game/presentation/windows/WindowsManager.h"
#include "game/settlement/construction/ConstructionSite.h"
#include "game/settlement/upgrades/SurvivorsUpgrades.h"

namespace greenhold::settlement {

REGISTER(PiggyBankConfig);
REGISTER(PiggyBankRewardElement);
REGISTER(PiggyBankPopup);
REGISTER(PiggyBankButtonController);

namespace {

// How the piggy bank fills and breaks; it has no behaviour of its own.
class PiggyBankGuidePopup : public Window {
    DESCRIBE(PiggyBankGuidePopup, (Window));
};

REGISTER(PiggyBankGuidePopup);

} // namespace

namespace {

constexpr const char* PiggyGemsKey = "piggy_bank_gems";
constexpr const char* PiggyLevelKey = "piggy_bank_level";
constexpr const char* PiggyCardsKey = "piggy_reward_cards";
// The battle's gems drop in a moment after the return.
constexpr float BattlePointsDelay = 1.25f;

} // namespace

void PiggyBankConfig::Validate() const {
    // Every purchase adds one level, so three offers lead to levels 0 to 3 and need four entries.
    // The last entry serves the bank after its final offer.
    if (Levels.size() < OfferDatas.size() + 1) throw Error("levels needs one entry past the last offer");
    for (const OfferData* offer : OfferDatas)
        if (!offer) throw Error("an offer of offerDatas is missing");
    // The capacity divides the gem count for the progress bar, and at 0 an empty bank would
    // already count as full.
    for (const PiggyBankLevelData& level : Levels)
        if (level.MaxCapacity <= 0) throw Error("a level's maxCapacity must be above 0");
    // Required levels count from 1 while the bank's own level counts from 0, so 0 has no matching
    // level.
    for (const PiggyBankRewardLevelData& reward : Rewards)
        if (reward.RequiredLevel < 1 || reward.RewardAmount <= 0)
            throw Error("a reward card needs a requiredLevel from 1 and a rewardAmount above 0");
}

PiggyBankSystem::PiggyBankSystem(const PiggyBankConfig& config, SurvivorsUpgrades& upgrades,
                                 ConstructionSite& construction, BattleLevelsProgression& progression,
                                 OfferSystem& offers, Storages& storages, IObserversState& triggers,
                                 OffersSession& session, ISaveLoad& saves)
    : _config(config),
      _progression(progression),
      _storages(storages),
      _triggers(triggers),
      _session(session),
      _saves(saves),
      _rewardCardsClaimed(config.Rewards.size(), false) {
    offers.OnOfferPurchased.Subscribe(this, &PiggyBankSystem::OnOfferPurchased);
    upgrades.Upgraded.Subscribe(this, [this](const HeroUpgrade&, int) { AddPoints(PiggyBankPointType::Upgrade); });
    construction.Finished.Subscribe(this, [this](EstateRecord&) { AddPoints(PiggyBankPointType::Building); });
    // Zero stands for no level recorded in the session yet. The current level then becomes the
    // baseline, so Initialize finds no difference and gives no battle points on the first entry.
    if (_session.PiggyLastRewardedLevel == 0) _session.PiggyLastRewardedLevel = _progression.CurrentLevelIndex();
    AddCheat(this, "piggy-add-points", [this] {
        // Goes past AddPoints and therefore past its observer check, but keeps the cap: 180 gems
        // of 200 become 200, not 230.
        if (IsFull()) return;
        _currentGems = std::min(_currentGems + 50, MaxCapacity());
        OnPiggyBankPointsUpdated.Raise();
    });
}

void PiggyBankSystem::Initialize() {
    // The session keeps the level index recorded earlier, so a different current index means that
    // a battle was won since then.
    TryGiveRewardForBattle(_session.PiggyLastRewardedLevel, _progression.CurrentLevelIndex());
}

void PiggyBankSystem::Dispose() {
    // Records the level on leaving the settlement, as the baseline that the next entry compares
    // with.
    _session.PiggyLastRewardedLevel = _progression.CurrentLevelIndex();
}

int PiggyBankSystem::MaxCapacity() const {
    // The index is held at the last entry, so a level past the table still gives a capacity.
    // Validate guarantees that the table has at least one entry.
    return _config.Levels[std::min<std::size_t>(_currentLevel, _config.Levels.size() - 1)].MaxCapacity;
}

int PiggyBankSystem::PurchaseThreshold() const {
    // A capacity of 200 gives 137, so the offer can be bought from 137 gems on, well before the
    // bank is full.
    return static_cast<int>(std::nearbyint(static_cast<float>(MaxCapacity()) * 0.685f));
}

bool PiggyBankSystem::IsMaxLevel() const {
    // With three offers, level 3 is the maximum: no offer is left there and AddPoints adds
    // nothing.
    return _currentLevel >= static_cast<int>(_config.OfferDatas.size());
}

const OfferData* PiggyBankSystem::CurrentOffer() const {
    return IsMaxLevel() ? nullptr : _config.OfferDatas[_currentLevel];
}

const PiggyBankLevelData& PiggyBankSystem::GetCurrentLevelData() const {
    return _config.Levels[std::min<std::size_t>(_currentLevel, _config.Levels.size() - 1)];
}

const PiggyBankLevelData& PiggyBankSystem::GetNextLevelData() const {
    // At the last level this returns the same entry as GetCurrentLevelData, so callers need no
    // check for a missing next level.
    return _config.Levels[std::min<std::size_t>(_currentLevel + 1, _config.Levels.size() - 1)];
}

void PiggyBankSystem::AddPoints(PiggyBankPointType type) {
    // A config without an observer takes no points at all, the same as one whose observer has not
    // fired.
    if (!_config.GameObserver || !_triggers.IsHappened(*_config.GameObserver) || IsMaxLevel()) return;
    // A full bank returns without raising the event, so nothing is saved and no gem flies for
    // points that don't fit.
    if (_currentGems >= MaxCapacity()) return;
    const int* points = _config.PointsData.Find(type);
    if (!points) return;
    // Points beyond the capacity are lost: 195 gems plus 10 in a bank of 200 give 200.
    _currentGems = std::min(_currentGems + *points, MaxCapacity());
    OnPiggyBankPointsUpdated.Raise();
}

Task<> PiggyBankSystem::TryGiveRewardForBattle(int lastRewardedLevel, int completedLevel) {
    // Equal indexes mean that no new level was completed. Any difference pays a single battle
    // reward, so going from 4 to 7 pays as much as going from 4 to 5.
    if (lastRewardedLevel == completedLevel) co_return;
    // Recorded before the wait, so a second check during the delay finds the levels equal and pays
    // nothing more.
    _session.PiggyLastRewardedLevel = completedLevel;
    co_await Delay(BattlePointsDelay);
    AddPoints(PiggyBankPointType::Battle);
}

void PiggyBankSystem::OnOfferPurchased(const OfferData& offer, bool isRestore) {
    // Offers are matched by address, so the purchased offer must be the same object that the
    // config lists.
    const auto found = std::ranges::find(_config.OfferDatas, &offer);
    if (!isRestore) {
        if (found == _config.OfferDatas.end()) return;
        // The amount is kept before the count is cleared, because the payout below needs it and
        // PreviousGems still reports it afterwards.
        _previousGems = _currentGems;
        ++_currentLevel;
        _currentGems = 0;
        // The gems go into the stock in the frame that the bank is written empty.
        PutGems(_previousGems, PayoutSource);
        OnPiggyBankLevelChanged.Raise();
        return;
    }
    // A restore sets the level that follows the offer: the offer at index 2 gives level 3. An
    // offer that isn't the bank's gives 0, which the next check turns away.
    const int level = found == _config.OfferDatas.end() ? 0 : static_cast<int>(found - _config.OfferDatas.begin()) + 1;
    // A restore can raise the level but never lower it, so restoring several offers in any order
    // ends at the highest one. It pays no gems.
    if (_currentLevel >= level) return;
    _previousGems = 0;
    _currentLevel = level;
    _currentGems = 0;
    OnPiggyBankLevelChanged.Raise();
}

void PiggyBankSystem::PutGems(int amount, const ISuppliesAddSource* source) {
    if (amount <= 0) return;
    Storage& gems = _storages[SupplyType::Gems];
    if (source)
        gems.PutFromSource(*source, amount);
    else
        gems.PutImmediately(SupplyType::Gems, amount);
    // Saves the count together with what is still incoming, so gems that fly from a source are in
    // the save before they land.
    _saves.Save(EnumName(SupplyType::Gems), gems.CountWithIncoming(), SaveGroup::Storages);
}

std::vector<const PiggyBankRewardLevelData*> PiggyBankSystem::GetActualRewardsCard() const {
    const auto first = std::ranges::find(_rewardCardsClaimed, false);
    if (_config.Rewards.empty() || first == _rewardCardsClaimed.end()) return {};
    // Integer division rounds down to the start of a group of three. If card 4 is the first
    // unclaimed, 4 / 3 * 3 gives 3 and cards 3, 4 and 5 are shown. The last group may be shorter.
    const std::size_t start = static_cast<std::size_t>(first - _rewardCardsClaimed.begin()) / 3 * 3;
    std::vector<const PiggyBankRewardLevelData*> group;
    for (std::size_t i = start; i < std::min(start + 3, _config.Rewards.size()); ++i)
        group.push_back(&_config.Rewards[i]);
    return group;
}

// Compares addresses, so the reward must be a reference into the config's own list; a copy with
// equal values gives -1.
int PiggyBankSystem::GetRewardIndex(const PiggyBankRewardLevelData& reward) const {
    for (std::size_t i = 0; i < _config.Rewards.size(); ++i)
        if (&_config.Rewards[i] == &reward) return static_cast<int>(i);
    return -1;
}

PiggyBankRewardState PiggyBankSystem::GetRewardState(int index) const {
    if (index < 0 || index >= static_cast<int>(_config.Rewards.size())) return PiggyBankRewardState::NotReady;
    if (_rewardCardsClaimed[index]) return PiggyBankRewardState::Received;
    // RequiredLevel counts from 1 and the bank's level from 0: a card for level 3 is ready once
    // the stored level is 2.
    return _currentLevel >= _config.Rewards[index].RequiredLevel - 1 ? PiggyBankRewardState::Ready
                                                                     : PiggyBankRewardState::NotReady;
}

bool PiggyBankSystem::ClaimCardReward(int index, const ISuppliesAddSource& source) {
    if (GetRewardState(index) != PiggyBankRewardState::Ready) return false;
    // Set before the payout, so a repeated claim of the same card finds it Received and returns
    // false.
    _rewardCardsClaimed[index] = true;
    // The card's gems are written with its claim.
    PutGems(_config.Rewards[index].RewardAmount, &source);
    OnCardRewardClaimed.Raise();
    return true;
}

void PiggyBankSystem::LoadSavedData(int gems, int level, std::vector<bool> claimed) {
    _currentLevel = level;
    _currentGems = gems;
    // Claims are stored by position, so the list is fitted to the config: cards added at the end
    // start unclaimed, and surplus flags are dropped. Reordering the rewards would move old claims
    // to other cards.
    claimed.resize(_config.Rewards.size(), false);
    _rewardCardsClaimed = std::move(claimed);
}

LoadingResultType PiggyBankSaves::Load() {
    _bank.OnPiggyBankPointsUpdated.Subscribe(this, &PiggyBankSaves::OnAppSave);
    _bank.OnPiggyBankLevelChanged.Subscribe(this, &PiggyBankSaves::OnAppSave);
    _bank.OnCardRewardClaimed.Subscribe(this, &PiggyBankSaves::OnAppSave);
    const int levels = static_cast<int>(_bank.Config().OfferDatas.size());
    // The level is loaded before the gems because it decides their upper bound, the capacity of
    // that level.
    const int level = _saves.LoadWithin(PiggyLevelKey, 0, 0, levels, SaveGroup::Default);
    const int most = _bank.Config().Levels[std::min<std::size_t>(level, _bank.Config().Levels.size() - 1)].MaxCapacity;
    // LoadSavedData raises no event, so the subscriptions above don't write the save back while it
    // is being read.
    _bank.LoadSavedData(_saves.LoadWithin(PiggyGemsKey, 0, 0, most, SaveGroup::Default), level,
                        _saves.Load(PiggyCardsKey, std::vector<bool>{}, SaveGroup::Default));
    return LoadingResultType::OK;
}

void PiggyBankSaves::OnAppSave() {
    _saves.Save(PiggyGemsKey, _bank.CurrentGems(), SaveGroup::Default);
    _saves.Save(PiggyLevelKey, _bank.CurrentLevel(), SaveGroup::Default);
    _saves.Save(PiggyCardsKey, _bank.RewardCardsClaimed(), SaveGroup::Default);
}

void PiggyBankRewardElement::OnCreate() {
    _claimButton->Clicked.Subscribe(this, [this] {
        if (_data && ClickHandler) ClickHandler(*_data);
    });
}

void PiggyBankRewardElement::SetData(PiggyBankRewardState state, const PiggyBankRewardLevelData& data) {
    // Keeps a pointer, not a copy, because the window finds the card's index by the address of its
    // config entry.
    _data = &data;
    _rewardLevelText->SetText(Localize(_lvlFormatLocalizationKey.Key, data.RequiredLevel));
    _rewardCountText->SetText(fmt::format("x{}", data.RewardAmount));
    if (data.RewardIcon) _icon->SetSprite(data.RewardIcon);
    _claimedState->SetActive(state == PiggyBankRewardState::Received);
    _claimButton->Owner().SetActive(state != PiggyBankRewardState::Received);
    // A card that isn't ready still shows its button, but disabled; a received one hides it and
    // shows the claimed mark.
    _claimButton->Interactable = state == PiggyBankRewardState::Ready;
}

void PiggyBankRewardElement::ForceClaimed() {
    // Without data the click handler does nothing, so this card can't start a claim.
    _data = nullptr;
    _claimedState->SetActive(true);
    _claimButton->Owner().SetActive(false);
}

void PiggyBankPopup::Inject(PiggyBankSystem& bank, WindowsManager& windows) {
    _bank = &bank;
    _windows = &windows;
    _bank->PayoutSource = this;
}

void PiggyBankPopup::CheckContent() const {
    Window::CheckContent();
    if (!_offerButton || !_progressFill || !_rewardsContainer || !_rewardElement || !_levelText || !_gemsText)
        throw Error("it needs its offer button, progress, level and gems texts, and its reward cards");
}

void PiggyBankPopup::OnCreate() {
    _bank->OnPiggyBankPointsUpdated.Subscribe(this, &PiggyBankPopup::UpdateUI);
    _bank->OnPiggyBankLevelChanged.Subscribe(this, &PiggyBankPopup::UpdateUI);
    _bank->OnCardRewardClaimed.Subscribe(this, &PiggyBankPopup::UpdateUI);
    if (_guideButton) _guideButton->Clicked.Subscribe(this, [this] { _windows->Open(WindowKey::PiggyBankGuidePopup); });
}

void PiggyBankPopup::UpdateUI() {
    const PiggyBankSystem& bank = *_bank;
    if (_mainIcon && bank.GetCurrentLevelData().PiggyBankIcon)
        _mainIcon->SetSprite(bank.GetCurrentLevelData().PiggyBankIcon);
    if (_nextLevelIcon && bank.GetNextLevelData().PiggyBankIcon)
        _nextLevelIcon->SetSprite(bank.GetNextLevelData().PiggyBankIcon);
    // Levels are shown from 1: stored level 0 reads as 1, and the next level as 2.
    _levelText->SetText(Localize("piggy_level", bank.CurrentLevel() + 1));
    if (_nextLevelText) _nextLevelText->SetText(Localize("piggy_level", bank.CurrentLevel() + 2));
    if (_maxSavingText)
        _maxSavingText->SetText(fmt::format("{} > {}", bank.MaxCapacity(), bank.GetNextLevelData().MaxCapacity));
    const bool max = bank.IsMaxLevel();
    if (_progress) _progress->SetActive(!max);
    const float fill = bank.CurrentGems() == 0 ? 0.f : static_cast<float>(bank.CurrentGems()) / bank.MaxCapacity();
    // An emptied bank drops to zero at once; otherwise the bar glides to its new share, for
    // example to 0.25 for 50 gems of 200.
    if (bank.CurrentGems() == 0)
        _progressFill->SetFill(0);
    else
        Tween::To(this, _progressFill, &Graphic::Fill, &Graphic::SetFill, fill, 0.35f).Ease(Ease::InOutQuad);
    _gemsText->SetText(fmt::format("{}/{}", bank.CurrentGems(), bank.MaxCapacity()));
    if (_minClaimText) _minClaimText->SetText(fmt::format("{}", bank.PurchaseThreshold()));
    if (_maxClaimText) _maxClaimText->SetText(fmt::format("{}", bank.MaxCapacity()));
    _offerButton->Owner().SetActive(!max);
    // At the maximum level there is no offer, so the button, hidden above, keeps its previous one.
    if (const OfferData* offer = bank.CurrentOffer()) _offerButton->SetOfferData(*offer);
    _offerButton->GetButton().Interactable = bank.CanPurchase();
    if (_maxLevelButton) _maxLevelButton->SetActive(max);

    // The cards are rebuilt at every update, since a claim can move the window on to the next
    // group of three.
    for (const Ref<Object>& card : _cards)
        if (card) Destroy(*card);
    _cards.clear();
    const auto group = bank.GetActualRewardsCard();
    // The group is empty when all cards are claimed or none are configured; three claimed cards
    // then fill the row.
    if (group.empty()) {
        for (int i = 0; i < 3; ++i) {
            PiggyBankRewardElement& card = Instantiate(_rewardElement, _rewardsContainer.Get());
            card.ForceClaimed();
            _cards.emplace_back(&card.Owner());
        }
        return;
    }
    for (const PiggyBankRewardLevelData* entry : group) {
        PiggyBankRewardElement& card = Instantiate(_rewardElement, _rewardsContainer.Get());
        card.SetData(bank.GetRewardState(bank.GetRewardIndex(*entry)), *entry);
        card.ClickHandler = [this](const PiggyBankRewardLevelData& data) {
            _bank->ClaimCardReward(_bank->GetRewardIndex(data), *this);
        };
        _cards.emplace_back(&card.Owner());
    }
}

void PiggyBankButtonController::Inject(PiggyBankSystem& bank, IObserversState& triggers, GameObserversUpdater&) {
    _bank = &bank;
    _triggers = &triggers;
}

Vec3 PiggyBankButtonController::StartPosition() const {
    // Uses the parent's position when there is one, and the button's own otherwise.
    return Owner().Parent() ? Owner().Parent()->Position() : Owner().Position();
}

void PiggyBankButtonController::OnCreate() {
    _bank->OnPiggyBankPointsUpdated.Subscribe(this, [this] { FlyGem().Within(WhileActive()); });
    _bank->OnPiggyBankLevelChanged.Subscribe(this, &PiggyBankButtonController::UpdateUI);
    if (_gemPicture) _gemPicture->SetActive(false);
    UpdateUI();
}

Task<> PiggyBankButtonController::FlyGem() {
    if (_gemPicture) {
        _gemPicture->SetActive(true);
        _gemPicture->SetLocalPosition(Vec3(-260, -120, 0));
        _gemPicture->SetLocalScale(Vec3(1));
        co_await Tween::LocalMove(this, _gemPicture, Vec3(0), 0.6f).Ease(Ease::InQuad);
        _gemPicture->SetActive(false);
    }
    // Resets the scale first, so a punch that starts during an earlier one doesn't begin from a
    // swollen icon.
    _iconRoot->SetLocalScale(Vec3(1));
    Tween::PunchScale(this, _iconRoot, Vec3(0.3f), 0.35f);
    // Refreshed after the flight, so the counter changes when the gem arrives. OnEnable refreshes
    // it too.
    UpdateUI();
}

void PiggyBankButtonController::UpdateUI() {
    if (_piggyBankIcon && _bank->GetCurrentLevelData().PiggyBankIcon)
        _piggyBankIcon->SetSprite(_bank->GetCurrentLevelData().PiggyBankIcon);
    if (_notification) _notification->SetActive(_bank->IsFull() || _bank->CanPurchase());
    _counter->SetText(_bank->IsMaxLevel() ? std::string("MAX")
                                          : fmt::format("{}/{}", _bank->CurrentGems(), _bank->MaxCapacity()));
}

// Binds the bank and its saves.
class PiggyBankSystemInstaller : public Installer {
public:
    void Validate() const {
        // Install dereferences the config, so an enabled feature needs one; a disabled feature
        // binds nothing and may leave it empty.
        if (_featureEnable && !_config) throw Error("config is needed");
    }

private:
    void Install(Container& container) override {
        if (!_featureEnable) return;
        container.Bind<PiggyBankSystem>(std::cref(*_config)).NonLazy();
        container.Bind<PiggyBankSaves>();
    }

    bool _featureEnable = true;
    PiggyBankConfig* _config = nullptr;

    DESCRIBE(PiggyBankSystemInstaller, (Installer), _featureEnable, _config);
};

REGISTER(PiggyBankSystemInstaller);

} // namespace greenhold::settlement
