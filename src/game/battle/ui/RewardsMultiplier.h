#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Time.h"
#include "engine/scene/Template.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/battle/ui/ResultWidgets.h"
#include "game/core/utility/Ranges.h"
#include "game/economy/supplies/Storage.h"
#include "game/economy/supplies/SuppliesAttractors.h"

namespace greenhold {
class AdsButton;
}

namespace greenhold::battle {

// A currency of a result screen as it is shown.
struct CurrencyRewardInfo {
    SupplyType Type = SupplyType::Undefined;
    Sprite* Icon = nullptr;
    std::string Text;
};

// A stretch of the arc with its multiplier. Its bounds are the z turns of two markers, in (-180, 180]; it covers the
// angles from `Max` up to `Min`, so `Min` is the larger.
class MultiplierZone {
public:
    float Min() const;
    float Max() const;
    bool Holds(float angle) const { return angle >= Max() && angle <= Min(); }

    float Value = 1;
    Ref<Text> Label;

private:
    Ref<Object> _min;
    Ref<Object> _max;

    DESCRIBE(MultiplierZone, (), Value, Label, _min, _max);
};

// A needle that swings over zones of multipliers; the zone under it when the player acts is the one applied.
class RewardsMultiplierArc : public Component {
public:
    float Multiplier() const { return GetMultiplierByAngle(_currentAngle); }
    // The first zone that holds the angle; the first zone when none does.
    float GetMultiplierByAngle(float angle) const;
    float CurrentAngle() const { return _currentAngle; }
    bool IsActive() const { return _isActive; }
    // The zone under the needle gives a bounce to say that it was picked.
    void Stop();
    void Resume() { _isActive = true; }
    // Moves the needle as a frame of that many seconds would.
    void Advance(float seconds);

    // Each frame that the needle moves, with the multiplier under it.
    Event<float> Ticked;

private:
    void OnCreate() override;
    void OnUpdate() override;

    Easing _ease{Ease::InOutSine};
    float _duration = 1.2f;
    FloatRange _anglesRange{-60, 60};
    Ref<Object> _arrow;
    std::vector<MultiplierZone> _zones;

    float _currentAngle = 0;
    float _direction = 1;
    float _time = 0.5f;
    bool _isActive = true;

    DESCRIBE(RewardsMultiplierArc, (Component), _ease, _duration, _anglesRange, _arrow, _zones);
};

// The block under a result that offers the multiplied reward: rows, the ad or free button, and the way back.
class RewardsMultiplierContainer : public Animated, public ISuppliesAddSource {
public:
    void Load(const std::vector<SpriteTextPair>& rewards, bool isRewardFree, std::function<void()> getReward,
              std::function<void()> backToBase);
    Tween Animate() override;
    void UpdateRewards(const std::vector<CurrencyRewardInfo>& rewards);
    // Runs on by itself: the rewards fly in one after another, 1.25 s apart.
    void AnimateRewards(std::vector<CurrencyRewardInfo> rewards);

    void SetIsRewardFree(bool free) { _isRewardFree = free; }
    // Rows made by the panel that holds the block.
    void SetItems(std::vector<RewardItem*> items);
    AdsButton& GetRewardButton() const;
    RewardsMultiplierArc& RewardsMultiplier() const { return *_rewardsMultiplierArc; }

    bool IsSuppliesSourceUI() const override { return true; }
    Vec3 StartPosition() const override { return _getRewardButton->Owner().Position(); }
    IAttractorFactoryStrategy* SpecificAnimationStrategy() const override { return _strategy.get(); }

private:
    Task<> FlyIn(std::vector<CurrencyRewardInfo> rewards);

    Ref<RewardsMultiplierArc> _rewardsMultiplierArc;
    Ref<Button> _getRewardButton;
    Ref<Button> _getFreeRewardButton;
    Ref<Button> _backButton;
    Ref<Object> _rewardsContainer;
    TemplateOf<RewardItem> _rewardItemPrefab;
    Ref<SuppliesAttractorFactory> _attractorFactory;

    std::vector<Ref<RewardItem>> _items;
    std::unique_ptr<IAttractorFactoryStrategy> _strategy;
    std::vector<std::unique_ptr<SuppliesAttractor>> _flights;
    bool _isRewardFree = false;

    DESCRIBE(RewardsMultiplierContainer, (Animated), _rewardsMultiplierArc, _getRewardButton, _getFreeRewardButton,
             _backButton, _rewardsContainer, _rewardItemPrefab, _attractorFactory);
};

// "x1,5": a zone's label, with a comma for the point.
std::string MultiplierLabel(float value);

} // namespace greenhold::battle
