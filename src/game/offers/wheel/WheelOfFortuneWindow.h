#pragma once

#include <vector>

#include "engine/assets/Colour.h"
#include "engine/base/OrderedMap.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Sprite.h"
#include "game/economy/supplies/Storage.h"
#include "game/presentation/windows/Window.h"

namespace greenhold {
class AdsButton;
class Button;
class CanvasGroup;
class ChestRewardsGranter;
class Feedbacks;
class Graphic;
class IconsStorage;
class Image;
class Panel;
class Rect;
class Storages;
class Text;
class TreasureShop;
class WheelOfFortuneSystem;
class WindowsManager;
class IPointingHand;
class IPrizeSupplies;
struct WheelReward;

// One sector's reward on the wheel. Its icon turns with the wheel; its amount stays upright, so that no number reads
// upside down in the wheel's lower half.
class WheelFortuneSlot : public Component {
public:
    void FillSlot(Sprite* sprite, int amount, Vec2 size);
    void SwitchVisibility(bool visible);

    Image& RewardIcon() const { return *_rewardIcon; }
    Text& AmountText() const { return *_amountText; }

private:
    void OnLateUpdate() override;

    Ref<Image> _rewardIcon;
    Ref<Image> _glowIcon;
    Ref<Text> _amountText;

    DESCRIBE(WheelFortuneSlot, (Component), _rewardIcon, _glowIcon, _amountText);
};

// The wheel: its sectors' rewards, the spin button with its price or "Free", the way to the next free spin, the ad
// spin and the top prize's chest. It turns the wheel onto the drawn sector, asks the wheel for the reward, and puts
// supplies away once their popup has gone.
class WheelOfFortuneWindow : public Window, public ISuppliesAddSource {
public:
    void Inject(WheelOfFortuneSystem& wheel, IconsStorage& icons, IPrizeSupplies& prizes, Storages& storages,
                WindowsManager& windows, TreasureShop& treasureShop, Feedbacks& feedbacks, IPointingHand& hand,
                ChestRewardsGranter& granter);
    void Validate() const;

    bool IsSuppliesSourceUI() const override { return true; }
    Vec3 StartPosition() const override { return _startPosition; }

    // The wheel's angle for a sector after its full turns, in degrees about z.
    float SpinAngle(int sector) const;
    Button& SpinButton() const { return *_spinGemButton; }
    const std::vector<Ref<WheelFortuneSlot>>& Slots() const { return _slots; }

private:
    void OnCreate() override;
    Task<> LoadResources(Scope* operation) override;
    void AfterAnimationPlay() override;
    void UnloadResources() override;

    void FillSlots(const std::vector<WheelReward>& rewards);
    void UpdateTexts();
    void StartSpin(int sector);
    Task<> Turn(int sector);
    Task<> GiveReward(int sector);
    Task<> PlayTopPrize();
    void LightLamps(bool running);
    void OnStabilizationChanged(bool stabilized);
    void PutSupplies(const OrderedMap<SupplyType, int>& reward);
    void AdsResult(bool success);
    void ShowChestPresentationPopup();
    Task<> ShowTutorialHand();
    void HideTutorialHand();
    Vec2 SizeOf(const Sprite* sprite) const;

    Ref<AdsButton> _adsButton;
    Ref<Button> _spinGemButton;
    Ref<Text> _spinButtonText;
    // The gem before the price, gone while the spin is free.
    Ref<Object> _spinPriceIcon;
    Ref<Graphic> _freeSpinSlider;
    Ref<Text> _freeSpinProgressText;
    Ref<Button> _crossButton;
    Ref<Rect> _legendaryRectTransform;
    Colour _greenButtonColour;
    Colour _grayButtonColour;
    Ref<Button> _chestInfoButton;
    Ref<Object> _wheelTransform;
    Easing _defaultCurve{Ease::OutCubic};
    Easing _barelyEnterCurve{Ease::OutQuart};
    Easing _overshootCurve{Ease::OutBack};
    std::vector<Ref<WheelFortuneSlot>> _slots;
    OrderedMap<Sprite*, Vec2> _iconsSizeMap;
    std::vector<Ref<CanvasGroup>> _lamps;
    int _numberOfSectors = 8;

    float _sectorAngle = 45;
    bool _isTutorialMode = false;
    Vec2 _legendaryStart{};
    Vec2 _legendarySize{};
    Vec3 _startPosition{};

    WheelOfFortuneSystem* _wheel = nullptr;
    IconsStorage* _icons = nullptr;
    IPrizeSupplies* _prizes = nullptr;
    Storages* _storages = nullptr;
    WindowsManager* _windows = nullptr;
    TreasureShop* _treasureShop = nullptr;
    Feedbacks* _feedbacks = nullptr;
    IPointingHand* _hand = nullptr;
    ChestRewardsGranter* _granter = nullptr;
    Scope _spinning{this};
    Scope _lighting{this};
    Scope _handWait{this};
    Tween _sliderMove;

    DESCRIBE(WheelOfFortuneWindow, (Window), _adsButton, _spinGemButton, _spinButtonText, _spinPriceIcon,
             _freeSpinSlider, _freeSpinProgressText, _crossButton, _legendaryRectTransform, _greenButtonColour,
             _grayButtonColour, _chestInfoButton, _wheelTransform, _defaultCurve, _barelyEnterCurve, _overshootCurve,
             _slots, _iconsSizeMap, _lamps, _numberOfSectors);
};

// Presents a won supply reward; as it goes, however soon, the wheel gets its supplies.
class WheelOfFortuneRewardPopup : public Window {
public:
    void Inject(IconsStorage& icons) { _icons = &icons; }
    void Validate() const;

private:
    Task<> LoadResources(Scope* operation) override;
    void AfterAnimationPlay() override;
    void UnloadResources() override;

    Task<> Animate();

    Ref<Image> _rewardImage;
    Ref<Text> _rewardAmountText;
    OrderedMap<Sprite*, Vec2> _iconsSizeMap;
    Ref<Button> _tapButton;
    Ref<CanvasGroup> _tapToContinue;
    Ref<Image> _glowImage;
    Ref<Object> _sparksParent;
    std::vector<Ref<CanvasGroup>> _sparks;
    float _twinkleDuration = 0.5f;
    float _minAlpha = 0.3f;
    float _maxAlpha = 1;
    float _delayBetweenSparks = 0.2f;

    IconsStorage* _icons = nullptr;
    Scope _animation{this};

    DESCRIBE(WheelOfFortuneRewardPopup, (Window), _rewardImage, _rewardAmountText, _iconsSizeMap, _tapButton,
             _tapToContinue, _glowImage, _sparksParent, _sparks, _twinkleDuration, _minAlpha, _maxAlpha,
             _delayBetweenSparks);
};

} // namespace greenhold
