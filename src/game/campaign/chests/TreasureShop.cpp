/*
 * Runs the treasure shop: fills its shelf, decides what opens each chest and starts the opening.
 * The rare chest opens when its timer has run out or after an ad, the others for gems.
 * TryOpenChest takes the payment; OpenChest draws the rewards, records them with the tracker and
 * hands them to a new sequence; FinishChestOpening destroys that sequence and brings the shelf
 * back. _isOpening spans this time: it blocks a second opening and tells Dispose that rewards may
 * still be owed.
 */
#include "game/campaign/chests/TreasureShop.h"

#include "engine/di/Context.h"
#include "engine/storage/SaveStore.h"
#include "game/campaign/CampaignEvents.h"
#include "game/campaign/chests/ChestEvents.h"
#include "game/campaign/chests/ChestRewardsDistributor.h"
#include "game/campaign/chests/ChestRewardsTracker.h"
#include "game/campaign/shop/ShopItem.h"
#include "game/core/analytics/CustomEvents.h"
#include "game/economy/estates/LevelEstates.h"
#include "game/economy/supplies/Storages.h"
#include "game/presentation/windows/WindowsManager.h"

namespace greenhold {
namespace {

using namespace std::chrono_literals;

// Both keys name entries in players' saves; under a new name the stored values would no longer be
// found.
constexpr std::string_view FreeChestTimeKey = "FreeChestTime";
constexpr std::string_view FirstChestPurchasedKey = "FirstChestPurchased";

class TreasureShopInstaller : public Installer {
public:
    void CheckContent() const override {
        if (!_sequence || !_panels) throw Error("a sequence and panels are needed");
    }

private:
    void Install(Container& container) override {
        container.BindInstance(*_panels);
        // The template is passed by hand, as the constructor's first argument.
        container.Bind<TreasureShop>(_sequence);
        container.Bind<ShopSales>();
    }

    TemplateOf<OpenChestSequence> _sequence;
    Ref<ChestsShopPanels> _panels;

    DESCRIBE(TreasureShopInstaller, (Installer), _sequence, _panels);
};

REGISTER(TreasureShopInstaller);

} // namespace

// A save without the key gets a moment 48 hours ago, so a new player starts with a time already
// past and not with a wait.
FreeChestTimer::FreeChestTimer(ISaveLoad& saves)
    : _saves(saves), _freeChestTime(saves.Load<DateTime>(FreeChestTimeKey, Time::LocalNow() - 48h)) {}

// Meant for a time still ahead; both callers ask HasFreeItem first. With 7 hours, 5 minutes and 9
// seconds left it gives "07h 5m 09s". The hours wrap at 24, which the wait of 8 hours never
// reaches.
std::string FreeChestTimer::TimeToUnlock() const {
    const auto left = _freeChestTime - Time::LocalNow();
    return fmt::format("{:02}h {}m {:02}s", left / 1h % 24, left / 1min % 60, left / 1s % 60);
}

// Counts from the local clock: a chest opened at 10:00 sets the time to 18:00. It is saved at
// once, so the wait outlasts the session.
void FreeChestTimer::SaveOpenedTime() {
    _freeChestTime = Time::LocalNow() + 8h;
    _saves.Save(FreeChestTimeKey, _freeChestTime);
}

TreasureShop::TreasureShop(TemplateOf<OpenChestSequence> sequenceTemplate, ChestsShopPanels& panels,
                           const ChestRewardConfigs& configs, ChestRewardsDistributor& distributor,
                           ChestRewardsTracker& tracker, ChestRewardsGranter& granter, ChestEvents& events,
                           const LevelEstates& estates, ISaveLoad& saves, WindowsManager& windows)
    : _sequenceTemplate(sequenceTemplate),
      _panels(panels),
      _configs(configs),
      _distributor(distributor),
      _tracker(tracker),
      _granter(granter),
      _events(events),
      _estates(estates),
      _saves(saves),
      _windows(windows),
      _freeChestTimer(saves) {}

void TreasureShop::Initialize() {
    _window = &_panels.Owner().Require<FullScreenPanel>();
    _windows.Add(WindowKey::TreasureShop, *_window);
    _window->Shown.Subscribe(this, [this] {
        ShowShelf(true);
        Opened.Raise();
    });
    _window->Hidden.Subscribe(this, [this] {
        ShowShelf(false);
        Closed.Raise(WindowKey::TreasureShop);
    });
    _panels.ResourcesView->Load(_granter.GetStorages());
    _panels.ResourcesView->SetCloseHandler([this] { Close(); });
    // Each row needs a card of its rarity on the shelf. The click handler keeps a reference to the
    // row, so the configs have to outlive the cards' handlers.
    for (const ChestRewardConfig& row : _configs)
        _panels.TreasureShop->Cards.At(row.Rarity)->Load(std::to_string(row.Price), [this, &row] {
            OpenPresentationPopup(row.Rarity);
        });
}

// Runs its course only while the shelf is shown and the rare chest is not free. When the time
// comes, SetupRareCard switches the card over and ends the countdown.
void TreasureShop::Tick() {
    if (!_isCountingDown) return;
    if (HasFreeItem())
        SetupRareCard();
    else
        RareCard().SetTimerValue(_freeChestTimer.TimeToUnlock());
}

void TreasureShop::Dispose() {
    // By now the chest has been paid for, so if the shop goes away in the middle of an opening,
    // the tracker hands out what it still holds.
    if (_isOpening) _tracker.ApplyAllRewards();
}

void TreasureShop::Open() {
    _windows.Open(WindowKey::TreasureShop);
}

void TreasureShop::Close() {
    _windows.Close(*_window);
}

void TreasureShop::OpenPresentationPopup(HeroRarity rarity) {
    Ref<ChestPresentationPopup>& popup = _presentationPopups[rarity];
    // The lookup above adds an empty entry for a new rarity; its popup is made on first use and
    // kept. The model is built afresh each time, as the price label and the right to open can
    // change between visits.
    if (!popup) popup = Instantiate(_panels.PresentationPopups.At(rarity), &_panels.Owner());
    popup->Load(CreateChestPresentationPopupModel(rarity));
    popup->Owner().Require<PopupAnimations>().Show();
    _events.ChestDroppedDown.Raise();
}

void TreasureShop::ShowChestInfo(HeroRarity rarity, Object& over) {
    // Only one info popup exists at a time. It is made anew for each call, because the object it
    // goes over can differ, and it stays out of _presentationPopups.
    if (_infoPopup) Destroy(_infoPopup->Owner());
    _infoPopup = Instantiate(_panels.PresentationPopups.At(rarity), &over);
    ChestPresentationPopupModel model = CreateChestPresentationPopupModel(rarity);
    model.IsInfoState = true;
    _infoPopup->Load(std::move(model));
    _infoPopup->Owner().Require<PopupAnimations>().Show();
}

// The model is a snapshot of this moment. For a free rare chest IsAds and IsFree are both true and
// the label is the localised text; otherwise the label is the price. The open action checks again
// through TryOpenChest, in case things have changed since.
ChestPresentationPopupModel TreasureShop::CreateChestPresentationPopupModel(HeroRarity rarity) {
    const bool isRare = rarity == HeroRarity::Rare;
    const bool isFree = isRare && HasFreeItem();
    return {.Rarity = rarity,
            .IsAds = isRare,
            .IsFree = isFree,
            .OpenPrice = isFree ? Localize("RareChest_menu_button") : std::to_string(GetPrice(rarity)),
            .CanOpen = CanOpenChest(rarity),
            .OpenChestAction = [this, rarity] { TryOpenChest(rarity); },
            .AdWatchedAction = [this] { OnRareChestAdWatched(); },
            .PossibleReward = _distributor.GetPossibleRewardPreview(rarity),
            .Rewards = _distributor.GetRewardsPreview(rarity)};
}

// Gems never open a rare chest here: without a free turn the answer is false, and only the ad's
// own path remains.
bool TreasureShop::CanOpenChest(HeroRarity rarity) const {
    return !_isOpening && (rarity == HeroRarity::Rare ? HasFreeItem() : CanAfford(rarity));
}

bool TreasureShop::TryOpenChest(HeroRarity rarity) {
    if (!CanOpenChest(rarity)) return false;
    if (rarity == HeroRarity::Rare) {
        // Payment comes before the opening: the free turn is used up here, or the gems are removed
        // and their new count saved, before any reward is drawn.
        _freeChestTimer.SaveOpenedTime();
    } else {
        _granter.GetStorages()[SupplyType::Gems].Remove(GetPrice(rarity));
        _granter.SaveCount(SupplyType::Gems);
        SendPurchaseEvent(rarity);
    }
    OpenChest(rarity);
    return true;
}

// The ad has paid for the chest; the free one's time stays as it was.
void TreasureShop::OnRareChestAdWatched() {
    // An ad result that arrives during an opening is dropped, so that it cannot start a second
    // sequence.
    if (!_isOpening) OpenChest(HeroRarity::Rare);
}

void TreasureShop::OpenChest(HeroRarity rarity) {
    ShowShelf(false);
    for (const auto& [_, popup] : _presentationPopups) popup->Owner().SetActive(false);

    ChestOpening opening{.Rarity = rarity,
                         .Rewards = _distributor.GetRewards(rarity),
                         .Additional = _distributor.GetAdditionalReward(rarity),
                         .Tracker = &_tracker,
                         .GecLevel = GecLevel(),
                         .Finished = [this] { FinishChestOpening(); }};
    // The tracker has to be filled before _isOpening is set, since Dispose relies on it from then
    // on, and before the opening is moved into the sequence.
    _tracker.FillRewards(rarity, opening.Rewards, opening.Additional, false);
    _isOpening = true;
    _sequence = Instantiate(_sequenceTemplate);
    _sequence->Load(std::move(opening));
}

ChestPresentationPopup* TreasureShop::ShownPopup() const {
    // A popup that is active itself but lies under a hidden parent does not count as shown.
    for (const auto& [_, popup] : _presentationPopups)
        if (popup && popup->Owner().IsActiveInHierarchy()) return popup.Get();
    return nullptr;
}

int TreasureShop::GetPrice(HeroRarity rarity) const {
    const ChestRewardConfig* row = _configs.Find(rarity);
    // A rarity without a row in the configs gets a price of 0.
    return row ? row->Price : 0;
}

int TreasureShop::GecLevel() const {
    return _estates.GetGroupLevel(EstateGroup::GEC);
}

bool TreasureShop::CanAfford(HeroRarity rarity) const {
    // An exact match is enough: 300 gems pay for a price of 300.
    return _granter.GetStorages()[SupplyType::Gems].Count() >= GetPrice(rarity);
}

void TreasureShop::ShowShelf(bool shown) {
    _panels.TreasureShop->Owner().SetActive(shown);
    _panels.ResourcesView->Owner().SetActive(shown);
    // Stops the countdown in both cases; SetupRareCard starts it again if the shelf is shown and
    // the chest is not free.
    _isCountingDown = false;
    if (shown) SetupRareCard();
}

void TreasureShop::SetupRareCard() {
    _isCountingDown = !HasFreeItem();
    if (!_isCountingDown) return RareCard().SetFree();
    RareCard().ShowFreeTimer();
    // Sets the text right away, so that the card does not show an old time until the next Tick.
    RareCard().SetTimerValue(_freeChestTimer.TimeToUnlock());
}

void TreasureShop::SendPurchaseEvent(HeroRarity rarity) const {
    // The first purchase sends two events, this one and the usual one below. The saved key keeps
    // it to once for each save. Free chests and those earned by an ad do not come through here.
    if (!_saves.HasKey(FirstChestPurchasedKey)) {
        _saves.Save(FirstChestPurchasedKey, 1);
        CustomEvents::SendEvent(UnlockAnalyticEventsCreator::CreateFirstChestPurchasedEventData(rarity, GecLevel()));
    }
    CustomEvents::SendEvent(UnlockAnalyticEventsCreator::CreateChestPurchasedEventData(rarity, GecLevel()));
}

void TreasureShop::FinishChestOpening() {
    // Cleared before the shelf returns, so that chests can be opened again as soon as it is
    // visible.
    _isOpening = false;
    Destroy(_sequence->Owner());
    // The shelf comes back only if the shop's root is still active; if it was switched off
    // meanwhile, the shelf stays hidden.
    ShowShelf(_panels.Owner().IsActive());
}

} // namespace greenhold
