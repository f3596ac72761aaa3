/*
 * Fills the popup with the rewards and time that the offline reward system reports, and pays them
 * when that system says they are claimed. Neither button pays by itself: each calls `ClaimReward`,
 * and the `RewardClaimed` event it leads to comes back here as `ReleaseRewards`. That handler must
 * read the rewards while the event runs, because the minutes they are worked out from are dropped
 * afterwards. From the claim until the delayed close, the buttons and the close are locked.
 */
#include "game/offers/offline/OfflineRewardPopup.h"

#include <algorithm>

#include "engine/async/Waits.h"
#include "engine/ui/Button.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/core/ads/AdsButton.h"
#include "game/core/saves/ISaveLoad.h"
#include "game/core/utility/NumberConverter.h"
#include "game/economy/supplies/Storages.h"
#include "game/economy/supplies/SuppliesBlock.h"
#include "game/offers/OfferHosts.h"
#include "game/offers/offline/OfflineReward.h"

namespace greenhold {

REGISTER(OfflineRewardPopup);

void OfflineRewardPopup::Inject(OfflineRewardSystem& system, IPrizeSupplies& prizes, Storages& storages,
                                ISaveLoad& saves) {
    _system = &system;
    _prizes = &prizes;
    _storages = &storages;
    _saves = &saves;
}

// The two reward rows and the boost offer's root may be missing; the code that uses them tests for
// null.
void OfflineRewardPopup::CheckContent() const {
    Window::CheckContent();
    if (!_adsButton || !_takeButton || !_crossButton || !_simpleAmountText || !_adsAmountText || !_slider ||
        !_sliderText || !_sliderMaxTimerText)
        throw Error("the offline reward popup needs its buttons, amounts and slider");
}

void OfflineRewardPopup::OnCreate() {
    _system->RewardClaimed.Subscribe(this, &OfflineRewardPopup::ReleaseRewards);
    _system->BoostOfferPurchased.Subscribe(this, [this] {
        if (Owner().IsActiveInHierarchy()) Refresh();
    });
    _adsButton->AdsResult.Subscribe(this, &OfflineRewardPopup::OnAdsResult);
    _takeButton->Clicked.Subscribe(this, [this] { _system->ClaimReward(false); });
}

// The window can be shown again while a close from an earlier claim is still waiting, which would
// then shut the new showing. That claim also left the close locked and the buttons off; `Refresh`
// turns the buttons back on.
void OfflineRewardPopup::BeforeAnimationPlay() {
    _closing.CancelWork();
    LockClose(false);
    Refresh();
}

OrderedMap<SupplyType, int> OfflineRewardPopup::GetRewards(bool isAds) const {
    OrderedMap<SupplyType, int> rewards = _system->GetAvailableRewards();
    // Widened before multiplying, since 300,000,000 times 8 is 2,400,000,000, more than a 32-bit
    // int holds.
    if (isAds)
        for (auto& [type, amount] : rewards) amount = SaturateToInt(std::int64_t{amount} * AdsMultiplier);
    return rewards;
}

void OfflineRewardPopup::Refresh() {
    if (_boostOfferRoot) _boostOfferRoot->SetActive(_system->OfferAvailable() && !_system->HasOfflineBoost());
    SetButtonsInteractable(true);
    std::int64_t total = 0;
    for (const auto& [type, amount] : _system->GetAvailableRewards()) total += amount;
    _simpleAmountText->SetText(NumberConverter::ToAbbreviationString(SaturateToInt(total)));
    _adsAmountText->SetText(NumberConverter::ToAbbreviationString(SaturateToInt(total * AdsMultiplier)));
    if (_simpleRewards) _simpleRewards->Set(GetRewards(false));
    if (_adsRewards) _adsRewards->Set(GetRewards(true));
    ShowTotals(_system->GetAvailableRewards().size() > 1);
    const int cap = _system->CurrentMaxOfflineMinutes();
    // The accumulated time is not capped, so the ratio is clamped: 90 minutes of 120 fill 0.75,
    // and 300 of 120 fill 1. A cap of 0 gives an empty bar instead of a division by zero.
    _slider->SetFill(cap > 0 ? std::clamp(static_cast<float>(_system->AccumulatedTime()) / cap, 0.f, 1.f) : 0.f);
    _sliderText->SetText(OfflineRewardSystem::FormatTime(_system->CountedMinutes()));
    _sliderMaxTimerText->SetText(OfflineRewardSystem::FormatTime(cap));
}

// A total under the row of a single kind would say its number twice: the row then stands alone, in the middle of its
// panel.
void OfflineRewardPopup::ShowTotals(bool severalKinds) {
    for (const auto& [rewards, total] : {std::pair(_simpleRewards.Get(), _simpleAmountText.Get()),
                                         std::pair(_adsRewards.Get(), _adsAmountText.Get())}) {
        if (!rewards || !total) continue;
        total->Owner().SetActive(severalKinds);
        Rect& row = Rect::Of(rewards->Owner());
        Object* panel = rewards->Owner().Parent();
        // Read once, before any row is moved; a later reading could return the centred place. Both
        // rows share this one position.
        if (!_rowsAt) _rowsAt = row.AnchoredPosition();
        // Half of the free height, downwards: a row 80 high in a panel 200 high goes to -60.
        const float middle = panel ? -(Rect::Of(*panel).Height() - row.Height()) / 2 : _rowsAt->y;
        row.SetAnchoredPosition(severalKinds ? *_rowsAt : Vec2(_rowsAt->x, middle));
    }
}

void OfflineRewardPopup::SetButtonsInteractable(bool interactable) {
    _adsButton->Owner().GetOrAdd<CanvasGroup>().Interactable = interactable;
    _takeButton->Interactable = interactable;
    _crossButton->Interactable = interactable;
    LockClose(!interactable);
}

// Without success nothing is claimed, and the minutes stay for another try or for the plain
// button.
void OfflineRewardPopup::OnAdsResult(bool success) {
    if (success) _system->ClaimReward(true);
}

// The buttons go off first, so that a second click cannot claim during the close delay. The start
// position is stored before any supply is put away, as the storages are given this popup as the
// source to fly from.
void OfflineRewardPopup::ReleaseRewards(bool isAds) {
    SetButtonsInteractable(false);
    _startPosition = Owner().Position();
    const OfflineRewardData& data = _system->Data();
    SuppliesAmountSDictionary extra;
    for (const auto& [type, amount] : GetRewards(isAds)) {
        if (amount <= 0) continue;
        // The extra filter is tried first, so a type listed in both filters goes into the box
        // only.
        if (std::ranges::find(data.ExtraSupplyTypesFilter, type) != data.ExtraSupplyTypesFilter.end()) {
            extra[type] = amount;
        } else if (std::ranges::find(data.SpecialSupplyTypesFilter, type) != data.SpecialSupplyTypesFilter.end() &&
                   _storages->IsStorageAvailable(type)) {
            (*_storages)[type].PutFromSource(*this, amount);
            // Written with the minutes that paid for it, so that a kill neither loses nor repeats it.
            _saves->Save(EnumName(type), (*_storages)[type].CountWithIncoming(), SaveGroup::Storages);
        }
    }
    // All the extra supplies go in as one prize, and no prize is added when there are none.
    if (!extra.empty()) _prizes->AddPrize(extra);
    AfterReal(&_closing, CloseDelay, [this] {
        LockClose(false);
        TryClose();
    });
}

} // namespace greenhold
