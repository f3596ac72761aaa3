#pragma once

#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/campaign/chests/ChestRewards.h"
#include "game/core/ads/AdsButton.h"

namespace greenhold {

// One reward of the summary. It has a `CanvasGroup`, and its first child is what pops in.
class ChestRewardCard : public Component {
public:
    void Load(const ChestReward& reward);

private:
    Ref<Image> _icon;
    Ref<Image> _specializationIcon;
    Ref<Text> _count;

    DESCRIBE(ChestRewardCard, (Component), _icon, _specializationIcon, _count);
};

// The face-down card that an ad turns over, or a tap once it is made free.
class AdditionalChestCardReward : public Component {
public:
    // The action hears whether the card was earned.
    void Load(const std::function<void(bool)>& action);
    void SetFree();
    Object& ActiveButton() const;
    Button& GetFreeButton() const { return *_getFreeButton; }
    Tween Animate(float delay);
    Tween HideWithAnimation();
    bool IsAnimationFinished() const { return _wasAnimated && !_animation.IsPlaying(); }

private:
    Ref<CanvasGroup> _card;
    Ref<CanvasGroup> _addCardText;
    // Holds both buttons, so that the entrance scales whichever is shown by then.
    Ref<Object> _buttons;
    Ref<AdsButton> _adsButton;
    Ref<Button> _getFreeButton;
    Tween _animation;
    bool _wasAnimated = false;

    DESCRIBE(AdditionalChestCardReward, (Component), _card, _addCardText, _buttons, _adsButton, _getFreeButton);
};

// Brings the summary's cards in one after another.
class AllChestRewardsAnimation : public Component {
public:
    void Animate(const std::vector<Ref<ChestRewardCard>>& cards, AdditionalChestCardReward* additional);

private:
    float _appearDuration = 0.3f;
    Easing _ease = Ease::OutQuad;
    float _delay = 0.1f;

    DESCRIBE(AllChestRewardsAnimation, (Component), _appearDuration, _ease, _delay);
};

// The summary that ends an opening. It grants nothing itself.
class AllChestRewardsPanel : public Component {
public:
    // Without `takeAdditional` there is no additional card.
    void Load(const std::vector<ChestReward>& rewards, const std::function<void(bool)>& takeAdditional,
              std::function<void()> close);
    // Turns the additional card over into this reward.
    void UpdateAdditionalCardReward(const ChestReward& reward);

    Button& ConfirmButton() const { return *_confirmButton; }
    AdditionalChestCardReward* AdditionalCard() const { return _additionalCard.Get(); }
    bool AdditionalRewardReceived() const { return _additionalRewardReceived; }

private:
    ChestRewardCard& CreateRewardCard(const ChestReward& reward);

    Ref<Object> _rewardsContainer;
    // Those of the container's grid.
    int _columns = 0;
    // The cards before the additional one.
    int _cardCount = 0;
    Ref<Button> _confirmButton;
    TemplateOf<AdditionalChestCardReward> _additionalCardTemplate;
    OrderedMap<ChestRewardType, TemplateOf<ChestRewardCard>> _cardTemplates;
    Ref<AdditionalChestCardReward> _additionalCard;
    bool _additionalRewardReceived = false;

    DESCRIBE(AllChestRewardsPanel, (Component), _rewardsContainer, _columns, _confirmButton, _additionalCardTemplate,
             _cardTemplates);
};

} // namespace greenhold
