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

std::string FreeTimeKey(const std::string& saveId) {
    return fmt::format(fmt::runtime(ShopItem::FREE_SAVE_SHOP_ITEM_FORMAT), saveId);
}

} // namespace

REGISTER(ShopItemData);
REGISTER(ShopItem);

void ShopItemData::Validate() const {
    if (RewardAmount <= 0) throw Error("rewardAmount must be above 0");
    if (GemPrice < 0) throw Error("gemPrice cannot be below 0");
    if (CanBeFree && AdsRewardAmount <= 0) throw Error("an item that can be free needs an adsRewardAmount above 0");
}

void ShopItem::Inject(Storages& storages, SuppliesAttractorFactory& attractors, WindowsManager& windows,
                      ISaveLoad& saves) {
    _storages = &storages;
    _attractors = &attractors;
    _windows = &windows;
    _saves = &saves;
    _burst = std::make_unique<BurstWithDirectionAttractorFactory>(attractors);
}

void ShopItem::CheckContent() const {
    if (!_data || !_buyButton || !_priceContainer || !_priceText || !_rewardAmount)
        throw Error("It needs data, a buyButton, a priceContainer, a priceText and a rewardAmount");
    if (_data->CanBeFree && (!_freeText || !_freeClaimTimerContainer || !_freeClaimTimerText))
        throw Error("An item that can be free needs a freeText and a freeClaimTimer");
}

void ShopItem::OnCreate() {
    _buyButton->Clicked.Subscribe(this, [this] { ReleaseReward(false); });
    if (!_adsButton) return;
    _adsButton->StateChanged.Subscribe(this, [this](bool available) {
        if (_adsNotification) _adsNotification->SetActive(available && _adsButton->Owner().IsActive());
    });
    _adsButton->AdsResult.Subscribe(this, [this](bool watched) {
        if (watched) ReleaseReward(true);
    });
}

void ShopItem::OnEnable() {
    LoadFreeTime();
    Refresh();
}

void ShopItem::OnUpdate() {
    if (_isCooldownOver) {
        _isCooldownOver = false;
        Refresh();
    }
    for (std::size_t i = _flights.size(); i-- > 0;)
        if (_flights[i]->IsCompleted()) _flights.erase(_flights.begin() + static_cast<std::ptrdiff_t>(i));
}

void ShopItem::OnDisable() {
    _flights.clear();
    _cooldown.CancelWork();
}

bool ShopItem::IsFreeNow() const {
    return _data->CanBeFree && _freeClaimTime < Time::LocalNow();
}

int ShopItem::ActualAmount() const {
    return !_data->CanBeFree || IsFreeNow() ? _data->RewardAmount : _data->AdsRewardAmount;
}

void ShopItem::LoadFreeTime() {
    const DateTime fallback = Time::LocalNow() - 48h;
    _freeClaimTime = _data->SaveId.empty() ? fallback : _saves->Load(FreeTimeKey(_data->SaveId), fallback);
}

void ShopItem::StoreFreeTime() {
    if (_data->SaveId.empty()) return;
    _freeClaimTime = Time::LocalNow() + Cooldown;
    _saves->Save(FreeTimeKey(_data->SaveId), _freeClaimTime);
}

void ShopItem::ReleaseReward(bool isAds) {
    const int amount = ActualAmount();
    const bool isPurchase = !isAds && !_data->CanBeFree && _data->GemPrice != 0;
    // Between two free claims only the ad gives the item.
    if (!isAds && _data->CanBeFree && !IsFreeNow()) return;
    Storage& gems = (*_storages)[SupplyType::Gems];
    if (isPurchase) {
        if (gems.Count() < _data->GemPrice) return ShowCrystalRequirementPanel();
        gems.Remove(_data->GemPrice);
    }
    Storage& storage = (*_storages)[_data->RewardSupplyType];
    storage.PutImmediately(_data->RewardSupplyType, amount);
    // Written at once with the free time, so that a game that ends now neither loses the supply nor the gems.
    for (const Storage* changed : {&gems, &storage})
        _saves->Save(EnumName(changed->Type()), changed->CountWithIncoming(), SaveGroup::Storages);
    Fly(amount);
    StoreFreeTime();
    Refresh();
}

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
    if (_adsNotification && (!canBeFree || isFree)) _adsNotification->SetActive(false);
    if (_freeClaimTimerContainer) _freeClaimTimerContainer->SetActive(canBeFree && !isFree);
    _rewardAmount->SetText(fmt::format("+ {}", ActualAmount()));
    _priceText->SetText(std::to_string(_data->GemPrice));
    _cooldown.CancelWork();
    if (!canBeFree || isFree) return;
    WriteTimeLeft();
    TickCooldown().Within(&_cooldown);
}

void ShopItem::WriteTimeLeft() {
    const auto left = std::max(_freeClaimTime - Time::LocalNow(), DateTime::duration{});
    _freeClaimTimerText->SetText(fmt::format("{:02}h {}m {:02}s", left / 1h, left / 1min % 60, left / 1s % 60));
}

Task<> ShopItem::TickCooldown() {
    while (true) {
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

void PlayCrystalRequirementHint(Scope* owner, CanvasGroup& panel, Vec2 from, Vec2 to, Tween& running) {
    constexpr float Seconds = 0.35f;
    if (running.IsPlaying()) return;
    Rect& rect = panel.GetRect();
    rect.SetAnchoredPosition(from);
    running = Tween::Sequence(owner)
                  .Append(FadeIn(owner, Ref<CanvasGroup>(&panel), Seconds))
                  .AppendInterval(0.3f)
                  .Append(Tween::To(owner, rect, &Rect::AnchoredPosition, &Rect::SetAnchoredPosition, to, Seconds))
                  .Append(FadeOut(owner, Ref<CanvasGroup>(&panel), Seconds))
                  .Unscaled();
}

} // namespace greenhold
