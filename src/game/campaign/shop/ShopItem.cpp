/*
 * Sells supplies or gives them away through shop cards, with the rules kept apart from the view. A
 * press or a watched ad goes through ReleaseReward to TryClaim, which decides, moves the supplies
 * and saves; the card then plays the flight and redraws itself. The saved free time decides
 * whether an item that can be free is free or waiting. Refresh turns that into the card's look and
 * starts the countdown, whose end raises a flag that the next OnUpdate answers with another
 * Refresh.
 */
#include "game/campaign/shop/ShopItem.h"

#include "engine/async/Waits.h"
#include "game/campaign/chests/ChestTweens.h"
#include "game/campaign/shop/ShopWindow.h"
#include "game/core/ads/AdsButton.h"
#include "game/core/saves/ISaveLoad.h"
#include "game/economy/supplies/Storages.h"
#include "game/presentation/windows/WindowsManager.h"

namespace greenhold {
namespace {

using namespace std::chrono_literals;

// A SaveId of "caps" gives "free_get_shop_item_caps". Saved times are found by this text alone, so
// another format would make running waits unreadable.
std::string FreeTimeKey(const std::string& saveId) {
    return fmt::format(fmt::runtime(ShopSales::FREE_SAVE_SHOP_ITEM_FORMAT), saveId);
}

} // namespace

REGISTER(ShopItemData);
REGISTER(ShopItem);

void ShopItemData::Validate() const {
    if (RewardAmount <= 0) throw Error("rewardAmount must be above 0");
    if (GemPrice < 0) throw Error("gemPrice cannot be below 0");
    if (CanBeFree && AdsRewardAmount <= 0) throw Error("an item that can be free needs an adsRewardAmount above 0");
}

// The fallback of two days ago lies before now, so an item that was never claimed counts as free
// at once.
DateTime ShopSales::FreeClaimTime(const ShopItemData& item) const {
    const DateTime fallback = Time::LocalNow() - 48h;
    return item.SaveId.empty() ? fallback : _saves.Load(FreeTimeKey(item.SaveId), fallback);
}

bool ShopSales::IsFreeNow(const ShopItemData& item) const {
    return item.CanBeFree && FreeClaimTime(item) < Time::LocalNow();
}

// With a RewardAmount of 50 and an AdsRewardAmount of 20, a free item gives 50 while its claim is
// open and 20 during the wait; an item that is only sold gives 50.
int ShopSales::ActualAmount(const ShopItemData& item) const {
    return !item.CanBeFree || IsFreeNow(item) ? item.RewardAmount : item.AdsRewardAmount;
}

// An ad's claim is granted without a look at time or gems, so the caller must pass true only for
// an ad that was watched to its end.
Refusal ShopSales::WhyNot(const ShopItemData& item, bool isAds) const {
    if (isAds) return Refusal::None;
    // Between two free claims only the ad gives the item.
    if (item.CanBeFree) return IsFreeNow(item) ? Refusal::None : Refusal::NotYet;
    return _storages[SupplyType::Gems].Count() < item.GemPrice ? Refusal::TooFewGems : Refusal::None;
}

Refusal ShopSales::TryClaim(const ShopItemData& item, bool isAds) {
    if (const Refusal refusal = WhyNot(item, isAds); refusal != Refusal::None) return refusal;
    // Taken before the new free time is saved, which would turn a free claim's amount into the
    // ad's.
    const int amount = ActualAmount(item);
    Storage& gems = _storages[SupplyType::Gems];
    if (!isAds && !item.CanBeFree) gems.Remove(item.GemPrice);
    // When the reward is itself gems, both references name one storage, which is then saved twice
    // with the same count.
    Storage& storage = _storages[item.RewardSupplyType];
    storage.PutImmediately(item.RewardSupplyType, amount);
    // Written at once with the free time, so that a game that ends now neither loses the supply nor the gems.
    for (const Storage* changed : {&gems, &storage})
        _saves.Save(EnumName(changed->Type()), changed->CountWithIncoming(), SaveGroup::Storages);
    // An ad's claim restarts the wait too: one at 15:00 puts the next free claim at 23:00.
    if (!item.SaveId.empty()) _saves.Save(FreeTimeKey(item.SaveId), Time::LocalNow() + Cooldown);
    return Refusal::None;
}

void ShopItem::Inject(ShopSales& sales, SuppliesAttractorFactory& attractors, WindowsManager& windows) {
    _sales = &sales;
    _attractors = &attractors;
    _windows = &windows;
    _burst = std::make_unique<BurstWithDirectionAttractorFactory>(attractors);
}

// The ad button, both notifications and the hint panel may be missing, and the code tests for
// them. The timer's text is used untested, because the countdown runs only for items that can be
// free.
void ShopItem::CheckContent() const {
    if (!_data || !_buyButton || !_priceContainer || !_priceText || !_rewardAmount)
        throw Error("It needs data, a buyButton, a priceContainer, a priceText and a rewardAmount");
    if (_data->CanBeFree && (!_freeText || !_freeClaimTimerContainer || !_freeClaimTimerText))
        throw Error("An item that can be free needs a freeText and a freeClaimTimer");
}

void ShopItem::OnCreate() {
    _buyButton->Clicked.Subscribe(this, [this] { ReleaseReward(false); });
    if (!_adsButton) return;
    // The ad's state can change while Refresh keeps the ad button hidden, and the notification
    // must not show without its button.
    _adsButton->StateChanged.Subscribe(this, [this](bool available) {
        if (_adsNotification) _adsNotification->SetActive(available && _adsButton->Owner().IsActive());
    });
    _adsButton->AdsResult.Subscribe(this, [this](bool watched) {
        if (watched) ReleaseReward(true);
    });
}

void ShopItem::OnEnable() {
    Refresh();
}

void ShopItem::OnUpdate() {
    if (_isCooldownOver) {
        _isCooldownOver = false;
        Refresh();
    }
    // Walks backwards, so that erasing a finished flight does not shift those still to be looked
    // at.
    for (std::size_t i = _flights.size(); i-- > 0;)
        if (_flights[i]->IsCompleted()) _flights.erase(_flights.begin() + static_cast<std::ptrdiff_t>(i));
}

// Ends the flights and the countdown with the card. The supplies are already in storage by then,
// and OnEnable starts the countdown again from the saved time.
void ShopItem::OnDisable() {
    _flights.clear();
    _cooldown.CancelWork();
}

void ShopItem::ReleaseReward(bool isAds) {
    // Read before the claim, which moves the free time: afterwards a free claim of 50 would fly as
    // the ad's 20.
    const int amount = ActualAmount();
    const Refusal refusal = _sales->TryClaim(*_data, isAds);
    if (refusal == Refusal::TooFewGems) ShowCrystalRequirementPanel();
    if (refusal != Refusal::None) return;
    Fly(amount);
    Refresh();
}

// Only for show, since TryClaim has already stored the supply. Without an open shop there are no
// counters to fly to and nothing is played. A flight is kept in the list until it completes, as
// the list owns it.
void ShopItem::Fly(int amount) {
    const auto* shop = dynamic_cast<const ShopWindow*>(_windows->FindWindow(WindowKey::ShopWindow));
    if (!shop) return;
    if (auto flight = _attractors->PlayFromSource(*this, shop->Resources().Owner(), amount, _data->RewardSupplyType))
        _flights.push_back(std::move(flight));
}

void ShopItem::Refresh() {
    if (!_data) return;
    const bool isFree = IsFreeNow();
    const bool canBeFree = _data->CanBeFree;
    _buyButton->Owner().SetActive(!canBeFree || isFree);
    _priceContainer->SetActive(!canBeFree || !isFree);
    if (_freeText) _freeText->SetActive(canBeFree && isFree);
    if (_freeNotification) _freeNotification->SetActive(canBeFree && isFree);
    if (_adsButton) _adsButton->Owner().SetActive(canBeFree && !isFree);
    // Only switches the notification off; switching it on is left to the ad button's StateChanged.
    if (_adsNotification && (!canBeFree || isFree)) _adsNotification->SetActive(false);
    if (_freeClaimTimerContainer) _freeClaimTimerContainer->SetActive(canBeFree && !isFree);
    _rewardAmount->SetText(fmt::format("+ {}", ActualAmount()));
    _priceText->SetText(std::to_string(_data->GemPrice));
    _freeClaimTime = _sales->FreeClaimTime(*_data);
    // Stops the countdown of an earlier Refresh, so that at most one runs per card.
    _cooldown.CancelWork();
    if (!canBeFree || isFree) return;
    // Written once here, since the task waits before its first write and the card would show an
    // old time until then.
    WriteTimeLeft();
    TickCooldown().Within(&_cooldown);
}

// With 5400 seconds left the text is "01h 30m 00s": 90 whole minutes leave 30 after the hour. A
// time already past is held at zero instead of going negative.
void ShopItem::WriteTimeLeft() {
    const auto left = std::max(_freeClaimTime - Time::LocalNow(), DateTime::duration{});
    _freeClaimTimerText->SetText(fmt::format("{:02}h {}m {:02}s", left / 1h, left / 1min % 60, left / 1s % 60));
}

Task<> ShopItem::TickCooldown() {
    while (true) {
        // The comparison below is the same strict one as in IsFreeNow, so the Refresh that follows
        // finds the item free and does not start another countdown.
        co_await Delay(1);
        // The card is set up again outside of this task, which that would cancel.
        if (_freeClaimTime < Time::LocalNow()) {
            _isCooldownOver = true;
            co_return;
        }
        WriteTimeLeft();
    }
}

void ShopItem::ShowCrystalRequirementPanel() {
    if (_crystalRequirementPanel)
        PlayCrystalRequirementHint(this, *_crystalRequirementPanel, _crystalRequirementDefPos, Vec2(0, -50),
                                   _panelMove);
}

// Lasts 1.35 seconds: 0.35 to fade in, a rest of 0.3, 0.35 to move and 0.35 to fade out. The
// caller keeps `running` between calls, as it is what tells a repeated press that the hint is
// still on.
void PlayCrystalRequirementHint(Scope* owner, CanvasGroup& panel, Vec2 from, Vec2 to, Tween& running) {
    constexpr float Seconds = 0.35f;
    if (running.IsPlaying()) return;
    Rect& rect = panel.GetRect();
    // The last run left the panel at `to`, so each one has to start by putting it back.
    rect.SetAnchoredPosition(from);
    running = Tween::Sequence(owner)
                  .Append(FadeIn(owner, Ref<CanvasGroup>(&panel), Seconds))
                  .AppendInterval(0.3f)
                  .Append(Tween::To(owner, rect, &Rect::AnchoredPosition, &Rect::SetAnchoredPosition, to, Seconds))
                  .Append(FadeOut(owner, Ref<CanvasGroup>(&panel), Seconds))
                  .Unscaled();
}

} // namespace greenhold
