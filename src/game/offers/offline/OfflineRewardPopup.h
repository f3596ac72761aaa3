#pragma once

#include <optional>

#include "engine/base/OrderedMap.h"
#include "game/economy/supplies/Storage.h"
#include "game/presentation/windows/Window.h"

namespace greenhold {

class AdsButton;
class Button;
class Graphic;
class IPrizeSupplies;
class ISaveLoad;
class OfflineRewardSystem;
class Storages;
class SuppliesBlock;
class Text;

// What the settlement made while the player was away: the minutes counted against the cap, the supplies as they are
// and eight times over for an ad. A claim puts them away and closes the popup a moment later.
class OfflineRewardPopup : public Window, public ISuppliesAddSource {
public:
    static constexpr int AdsMultiplier = 8;
    static constexpr float CloseDelay = 2.5f;

    void Inject(OfflineRewardSystem& system, IPrizeSupplies& prizes, Storages& storages, ISaveLoad& saves);
    void CheckContent() const override;

    bool IsSuppliesSourceUI() const override { return true; }
    Vec3 StartPosition() const override { return _startPosition; }

    // The available rewards, eight times over for an ad.
    OrderedMap<SupplyType, int> GetRewards(bool isAds) const;

private:
    void OnCreate() override;
    void BeforeAnimationPlay() override;

    void Refresh();
    void ShowTotals(bool severalKinds);
    void SetButtonsInteractable(bool interactable);
    void ReleaseRewards(bool isAds);
    void OnAdsResult(bool success);

    Ref<AdsButton> _adsButton;
    Ref<Button> _takeButton;
    Ref<Button> _crossButton;
    Ref<Text> _simpleAmountText;
    Ref<Text> _adsAmountText;
    Ref<SuppliesBlock> _simpleRewards;
    Ref<SuppliesBlock> _adsRewards;
    Ref<Graphic> _slider;
    Ref<Text> _sliderText;
    Ref<Text> _sliderMaxTimerText;
    Ref<Object> _boostOfferRoot;

    OfflineRewardSystem* _system = nullptr;
    IPrizeSupplies* _prizes = nullptr;
    Storages* _storages = nullptr;
    ISaveLoad* _saves = nullptr;
    Vec3 _startPosition{};
    // Where the rows of rewards stand above their totals.
    std::optional<Vec2> _rowsAt;
    Scope _closing{this};

    DESCRIBE(OfflineRewardPopup, (Window), _adsButton, _takeButton, _crossButton, _simpleAmountText, _adsAmountText,
             _simpleRewards, _adsRewards, _slider, _sliderText, _sliderMaxTimerText, _boostOfferRoot);
};

} // namespace greenhold
