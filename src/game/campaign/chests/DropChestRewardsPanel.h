#pragma once

#include "engine/scene/Template.h"
#include "game/campaign/chests/ChestRewards.h"
#include "game/campaign/chests/UnlockNewHeroPanel.h"

namespace greenhold {

// The moving parts of a reward's card.
struct ChestDropRewardAnimationItems {
    Ref<Object> Card;
    Ref<Object> CountValue;
    Ref<CanvasGroup> DescriptionContainer;
    Ref<CanvasGroup> CardWhiteOverlay;

    DESCRIBE(ChestDropRewardAnimationItems, (), Card, CountValue, DescriptionContainer, CardWhiteOverlay);
};

// A card's flight: out of the chest, once round, and aside to uncover its description.
class DropChestRewardAnimation : public Component {
public:
    Tween Animate(const ChestDropRewardAnimationItems& items, Vec2 screenStart);
    void Finish() { _animation.Complete(); }
    // The completion does not run.
    void Reset() { _animation.Kill(); }
    bool IsPlaying() const { return _animation.IsPlaying(); }

private:
    Ref<Object> _targetPoint;
    float _moveUpDuration = 0;
    Easing _easing = Ease::OutQuad;
    float _placeDuration = 0;
    float _moveLeftDelay = 0;
    float _moveLeftDuration = 0;
    float _moveRightDuration = 0;
    Tween _animation;

    DESCRIBE(DropChestRewardAnimation, (Component), _targetPoint, _moveUpDuration, _easing, _placeDuration,
             _moveLeftDelay, _moveLeftDuration, _moveRightDuration);
};

// The large card of one reward. A currency's needs only the two counts.
class SingeChestReward : public Component {
public:
    void LoadResources(const ChestReward& reward);
    void LoadHero(const ChestReward& reward);

    ChestDropRewardAnimationItems AnimationItems;

private:
    Ref<Image> _rewardIcon;
    Ref<Text> _rewardName;
    Ref<Text> _rewardRarity;
    Ref<Text> _rewardsCount;
    Ref<Text> _inventoryRewardsCount;
    Ref<Text> _heroLevel;
    Ref<Image> _specializationIcon;
    Ref<Object> _heroStars;

    DESCRIBE(SingeChestReward, (Component), AnimationItems, _rewardIcon, _rewardName, _rewardRarity, _rewardsCount,
             _inventoryRewardsCount, _heroLevel, _specializationIcon, _heroStars);
};

// A face-down card of the stack. It has a `CanvasGroup`.
class ChestCounterCard : public Component {
public:
    void Load(Sprite* back, int value);

private:
    Ref<Image> _background;
    Ref<Text> _value;

    DESCRIBE(ChestCounterCard, (Component), _background, _value);
};

// The stack that counts the rewards still in the chest.
class ChestRewardsCounter : public Component {
public:
    void Load(Sprite* back, int count);
    // Takes the front card away.
    void Animate();
    // Lays the last loaded stack out again, whole.
    void Reset() { Load(_back, _count); }

private:
    Tween MoveTo(Object& card, const Object& point, float seconds);

    TemplateOf<ChestCounterCard> _card;
    Ref<Object> _stack;
    Ref<CanvasGroup> _glowCard;
    Ref<Object> _hideCardPoint;
    // One for each card that shows, front first.
    std::vector<Ref<Object>> _points;

    Sprite* _back = nullptr;
    int _count = 0;
    std::vector<Ref<Object>> _cards;
    std::size_t _currentIndex = 0;
    Scope _moving{this};

    DESCRIBE(ChestRewardsCounter, (Component), _card, _stack, _glowCard, _hideCardPoint, _points);
};

// What is on screen while a chest gives up its rewards one by one.
class DropChestRewardsPanel : public Component {
public:
    void CheckContent() const override;

    void Load(int count, Sprite* cardBack, std::function<void()> next, std::function<void()> skip);
    // `apply` runs when the card has landed.
    void GetReward(const ChestReward& reward, Vec2 screenStart, std::function<void()> apply);
    void CreateUnlockNewHero(const ChestReward& reward, std::function<void()> closed);
    void TryHideCurrentPresentation();
    DropChestRewardAnimation& Animation() const { return Owner().Require<DropChestRewardAnimation>(); }

private:
    Ref<ChestRewardsCounter> _chestRewardsCounter;
    Ref<EventTrigger> _nextRewardTrigger;
    Ref<Button> _skipButton;
    OrderedMap<ChestRewardType, Ref<SingeChestReward>> _rewardsPresentations;
    OrderedMap<ChestRewardType, TemplateOf<UnlockNewHeroPanel>> _unlockNewHeroPanels;
    Ref<SingeChestReward> _currentRewardsPresentation;
    Sprite* _cardBack = nullptr;

    DESCRIBE(DropChestRewardsPanel, (Component), _chestRewardsCounter, _nextRewardTrigger, _skipButton,
             _rewardsPresentations, _unlockNewHeroPanels);
};

// Moves a pointing finger along a figure of eight.
class LemniscateOfBernoulli : public Component {
    void OnUpdate() override;

    Ref<Object> _finger;
    float _lineScaleX = 2;
    float _lineScaleY = 2;
    float _frequency = 1;

    DESCRIBE(LemniscateOfBernoulli, (Component), _finger, _lineScaleX, _lineScaleY, _frequency);
};

} // namespace greenhold
