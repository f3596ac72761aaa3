#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/base/Time.h"
#include "engine/di/Lifecycle.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/economy/supplies/Refusal.h"
#include "game/economy/supplies/SuppliesAttractors.h"
#include "game/economy/supplies/SupplyType.h"

namespace greenhold {

class AdsButton;
class ISaveLoad;
class Storages;
class WindowsManager;

// A supply that the shop sells for gems, or gives away every eight hours and for an ad in between.
struct ShopItemData : Asset {
    bool CanBeFree = false;
    // The key of its saved free time; empty, the time is not kept and a free item stays free.
    std::string SaveId;
    SupplyType RewardSupplyType = SupplyType::Caps;
    // Of a purchase, or of a free claim.
    int RewardAmount = 0;
    int AdsRewardAmount = 0;
    int GemPrice = 0;

    void Validate() const;
    DESCRIBE(ShopItemData, (Asset), CanBeFree, SaveId, RewardSupplyType, RewardAmount, AdsRewardAmount, GemPrice);
};

// The rules of the shop's supplies: an item is bought for its gems, or, one that can be free, claimed for nothing once
// its eight hours are over and for an ad meanwhile. Owned by the settlement context.
class ShopSales : public Service {
public:
    static constexpr const char* FREE_SAVE_SHOP_ITEM_FORMAT = "free_get_shop_item_{0}";
    static constexpr std::chrono::hours Cooldown{8};

    ShopSales(Storages& storages, ISaveLoad& saves) : _storages(storages), _saves(saves) {}

    // When the item is next free; long past for an item whose time is not kept.
    DateTime FreeClaimTime(const ShopItemData& item) const;
    bool IsFreeNow(const ShopItemData& item) const;
    // What the next claim gives.
    int ActualAmount(const ShopItemData& item) const;
    // A purchase whose gems suffice, a free claim whose time has come, or the claim of an ad just watched.
    bool CanClaim(const ShopItemData& item, bool isAds) const { return WhyNot(item, isAds) == Refusal::None; }
    // Gives the supply, for its gems unless it is an ad's or a free claim, and writes the supply, the gems and the next
    // free time at once; otherwise says why not, with nothing changed.
    Refusal TryClaim(const ShopItemData& item, bool isAds);

private:
    Refusal WhyNot(const ShopItemData& item, bool isAds) const;

    Storages& _storages;
    ISaveLoad& _saves;
};

// Plays the shop cards' hint that gems are missing, unless it is playing: the panel fades in at `from`, moves to `to`
// and fades out, on unscaled time.
void PlayCrystalRequirementHint(Scope* owner, CanvasGroup& panel, Vec2 from, Vec2 to, Tween& running);

// A card of the shop that offers its item's supply (`ShopSales` holds the rules): bought for gems, or claimed for free
// or for an ad, after which it counts down to the next free claim. The supplies fly from it to the shop's counters.
class ShopItem : public Component, public ISuppliesAddSource {
public:
    void Inject(ShopSales& sales, SuppliesAttractorFactory& attractors, WindowsManager& windows);
    void CheckContent() const override;

    const ShopItemData& Data() const { return *_data; }
    bool IsFreeNow() const { return _sales->IsFreeNow(*_data); }
    int ActualAmount() const { return _sales->ActualAmount(*_data); }
    // Claims the supply as `ShopSales::TryClaim` does; with too few gems only the hint shows.
    void ReleaseReward(bool isAds);

    bool IsSuppliesSourceUI() const override { return true; }
    Vec3 StartPosition() const override { return Owner().Position(); }
    IAttractorFactoryStrategy* SpecificAnimationStrategy() const override { return _burst.get(); }

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override { Refresh(); }
    void OnUpdate() override;
    void OnDisable() override;

    void Refresh();
    Task<> TickCooldown();
    void WriteTimeLeft();
    void Fly(int amount);
    void ShowCrystalRequirementPanel();

    Ref<Button> _buyButton;
    Ref<Object> _freeText;
    Ref<Object> _priceContainer;
    Ref<Text> _priceText;
    Ref<AdsButton> _adsButton;
    Ref<Text> _rewardAmount;
    Ref<Object> _freeClaimTimerContainer;
    Ref<Text> _freeClaimTimerText;
    Ref<Object> _freeNotification;
    Ref<Object> _adsNotification;
    ShopItemData* _data = nullptr;
    Ref<CanvasGroup> _crystalRequirementPanel;
    Vec2 _crystalRequirementDefPos{0};

    ShopSales* _sales = nullptr;
    SuppliesAttractorFactory* _attractors = nullptr;
    WindowsManager* _windows = nullptr;
    std::unique_ptr<BurstWithDirectionAttractorFactory> _burst;
    DateTime _freeClaimTime{};
    Scope _cooldown{this};
    bool _isCooldownOver = false;
    std::vector<std::unique_ptr<SuppliesAttractor>> _flights;
    Tween _panelMove;

    DESCRIBE(ShopItem, (Component), _buyButton, _freeText, _priceContainer, _priceText, _adsButton, _rewardAmount,
             _freeClaimTimerContainer, _freeClaimTimerText, _freeNotification, _adsNotification, _data,
             _crystalRequirementPanel, _crystalRequirementDefPos);
};

} // namespace greenhold
