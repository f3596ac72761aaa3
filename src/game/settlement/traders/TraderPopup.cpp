/*
 * Fills the proposal popup from the content it is opened with and turns a watched ad into goods.
 * Each load resets the previous visit's state, then an ad result pays out, raises `RewardClaimed`
 * and starts a delayed close. `IsRewardInProgress` covers the time from the ad's start to the end
 * of that close, and the distributor reads it before closing the popup itself.
 */
#include "game/settlement/traders/TraderPopup.h"

#include <algorithm>

#include "engine/async/Waits.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ads/AdsButton.h"
#include "game/core/localization/LocalizationStrings.h"
#include "game/core/saves/ISaveLoad.h"
#include "game/core/utility/NumberConverter.h"
#include "game/economy/supplies/Storages.h"
#include "game/offers/OfferHosts.h"

namespace greenhold::settlement::traders {

REGISTER(SpecialResourceRewardPopup);

void SpecialResourceRewardPopup::Inject(Storages& storages, IPrizeSupplies& prizes, ISaveLoad& saves) {
    _storages = &storages;
    _prizes = &prizes;
    _saves = &saves;
}

void SpecialResourceRewardPopup::CheckContent() const {
    Window::CheckContent();
    if (!_title || !_description || !_rewardValue || !_characterIcon || !_rewardIcon || !_claimAdsButton ||
        !_closeButton)
        throw Error("the proposal popup needs its texts, pictures, claim button and close button");
}

Vec3 SpecialResourceRewardPopup::StartPosition() const {
    // The source picture is optional, as `CheckContent` does not ask for it, so the goods may
    // start from the reward's own icon.
    return (_rewardSourceIcon ? _rewardSourceIcon->Owner() : _rewardIcon->Owner()).Position();
}

void SpecialResourceRewardPopup::OnCreate() {
    _claimAdsButton->AdsStarted.Subscribe(this, [this] {
        if (Owner().IsActiveInHierarchy()) IsRewardInProgress = true;
    });
    _claimAdsButton->AdsResult.Subscribe(this, &SpecialResourceRewardPopup::OnAdsResult);
}

Task<> SpecialResourceRewardPopup::LoadResources(Scope* operation) {
    co_await Window::LoadResources(operation);
    // A close still pending from an earlier claim would otherwise shut the popup just opened for
    // the next trader.
    _closing.CancelWork();
    _shown = Content<SpecialResourceProposalRewardPopupContent>();
    IsRewardInProgress = false;
    LockClose(false);
    _claimAdsButton->Owner().GetOrAdd<CanvasGroup>().Interactable = true;
    if (!_shown || !_shown->Data || !_shown->RewardInfo) co_return;
    _title->SetText(_shown->Data->Title);
    _description->SetText(Localize(_shown->Data->DescriptionKey));
    _characterIcon->SetSprite(_shown->Data->CharacterIcon);
    if (_rewardSourceIcon) _rewardSourceIcon->SetSprite(_shown->RewardInfo->RewardSourceIcon);
    _rewardIcon->SetSprite(_shown->RewardInfo->RewardIcon);
    _rewardValue->SetText("x" + NumberConverter::ToAbbreviationString(_shown->RewardValue));
}

void SpecialResourceRewardPopup::OnAdsResult(bool success) {
    if (!success || !_shown || !_shown->RewardInfo) {
        // A failed ad leaves nothing under way: the end of the visit may close the popup again.
        IsRewardInProgress = false;
        return;
    }
    IsRewardInProgress = true;
    LockClose(true);
    // Stays off until the next `LoadResources`, so one showing pays once.
    _claimAdsButton->Owner().GetOrAdd<CanvasGroup>().Interactable = false;
    const SupplyType type = _shown->RewardInfo->RewardType;
    const int amount = _shown->RewardValue;
    // The filter is asked first: a type listed there goes to the prizes even if it has a storage.
    if (std::ranges::find(_extraSupplyTypesFilter, type) != _extraSupplyTypesFilter.end()) {
        _prizes->AddPrize({{type, amount}});
    } else if (_storages->IsStorageAvailable(type) || _storages->IsStorageInfinite(type)) {
        (*_storages)[type].PutFromSource(*this, amount);
        _saves->Save(EnumName(type), (*_storages)[type].CountWithIncoming(), SaveGroup::Storages);
    }
    // Raised with `IsRewardInProgress` still true, so that `SendBack`, which runs in answer,
    // leaves the popup to `CloseLater`.
    RewardClaimed.Raise(std::string(EnumName(type)), amount);
    CloseLater().Within(&_closing);
}

Task<> SpecialResourceRewardPopup::CloseLater() {
    // The destructor lowers the flag however the coroutine ends, also when `_closing` cancels it
    // during the delay.
    struct Done {
        bool* Flag;
        ~Done() { *Flag = false; }
    } done{&IsRewardInProgress};
    co_await Delay(CloseDelay);
    LockClose(false);
    TryClose();
}

} // namespace greenhold::settlement::traders
