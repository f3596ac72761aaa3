/*
 * Shows a chest's rewards as a grid of cards, with an optional additional card earned by an ad or
 * a free tap. `Load` builds the cards and starts their entrance; the additional card only reports
 * to the given action. A later `UpdateAdditionalCardReward` turns that card over in two halves,
 * swapping the objects in between.
 */
#include "game/campaign/chests/AllChestRewardsPanel.h"

#include "game/campaign/chests/ChestTweens.h"
#include "game/core/utility/Interface.h"

namespace greenhold {
namespace {

constexpr float EntranceScale = 1.65f;
// The additional card is swapped for its reward while both are edge-on.
constexpr Vec3 EdgeOn{0, 90, 0};
// The old card grows to this scale as it turns away and the new one starts from it, so the two
// halves join without a jump.
constexpr float EdgeOnScale = 1.3f;
constexpr float TurnSeconds = 0.25f;

} // namespace

REGISTER(ChestRewardCard);
REGISTER(AdditionalChestCardReward);
REGISTER(AllChestRewardsAnimation);
REGISTER(AllChestRewardsPanel);

void ChestRewardCard::Load(const ChestReward& reward) {
    _icon->SetSprite(reward.Icon);
    _count->SetText(fmt::format("x{}", reward.Value));
    // Set both ways, so the icon is hidden for a reward without a hero and its sprite is left
    // alone.
    _specializationIcon->Owner().SetActive(reward.Hero.has_value());
    if (reward.Hero) _specializationIcon->SetSprite(reward.Hero->Info.SpecializationIcon);
}

void AdditionalChestCardReward::Load(const std::function<void(bool)>& action) {
    _adsButton->AdsResult.Subscribe(this, action);
    _adsButton->RefreshAvailable();
    // A tap always counts as earned, while the ad button passes on its own result. This button
    // stays hidden until `SetFree`.
    SetClickHandler(*_getFreeButton, this, [action] { action(true); });
    _getFreeButton->Owner().SetActive(false);
}

void AdditionalChestCardReward::SetFree() {
    _adsButton->Owner().SetActive(false);
    _getFreeButton->Owner().SetActive(true);
}

Object& AdditionalChestCardReward::ActiveButton() const {
    return _getFreeButton->Owner().IsActive() ? _getFreeButton->Owner() : _adsButton->Owner();
}

Tween AdditionalChestCardReward::Animate(float delay) {
    // Tells an entrance that has ended from one that never began, as neither is playing.
    _wasAnimated = true;
    // With a delay of 0.3 s the card lands at 0.7 s, the buttons overshoot to 1.2 at 0.85 s and
    // settle at 0.95 s, and the text is fully in at 1.1 s.
    return _animation = Tween::Sequence(this)
                            .AppendInterval(delay)
                            .Append(Tween::Scale(this, _card->Owner(), 1.f, 0.4f).From(EntranceScale))
                            .Join(FadeIn(this, _card, 0.4f).Ease(Ease::OutCubic))
                            .Append(Tween::Scale(this, _buttons, 1.2f, 0.15f).From(0).Ease(Ease::InQuad))
                            .Append(Tween::Scale(this, _buttons, 1.f, 0.1f).Ease(Ease::InQuad))
                            .Join(FadeIn(this, _addCardText, 0.25f));
}

Tween AdditionalChestCardReward::HideWithAnimation() {
    // Ends a running entrance first, as it drives the same scales and fades as the tweens below
    // and would pull against them.
    _animation.Complete();
    return Tween::Sequence(this)
        .Append(Tween::LocalRotate(this, _card->Owner(), EdgeOn, TurnSeconds).Ease(Ease::InCubic))
        .Join(Tween::Scale(this, _card->Owner(), EdgeOnScale, TurnSeconds).Ease(Ease::InCubic))
        .Join(Tween::Scale(this, _buttons, 0.f, 0.15f).Ease(Ease::InQuad))
        .Join(FadeOut(this, _addCardText, 0.15f));
}

void AllChestRewardsAnimation::Animate(const std::vector<Ref<ChestRewardCard>>& cards,
                                       AdditionalChestCardReward* additional) {
    float wait = 0;
    for (const Ref<ChestRewardCard>& card : cards) {
        Tween::Scale(this, card->Owner().Child(0), 1.f, _appearDuration).From(EntranceScale).Delay(wait);
        FadeIn(this, card->Owner().Require<CanvasGroup>(), _appearDuration).Ease(_ease).Delay(wait);
        // With the default delay of 0.1 s, three cards start at 0, 0.1 and 0.2 s, and the
        // additional one at 0.3 s.
        wait += _delay;
    }
    if (additional) additional->Animate(wait);
}

void AllChestRewardsPanel::Load(const std::vector<ChestReward>& rewards,
                                const std::function<void(bool)>& takeAdditional, std::function<void()> close) {
    Object& grid = *_rewardsContainer;
    for (Object* cell : grid.Children()) Destroy(*cell);
    std::vector<Ref<ChestRewardCard>> cards;
    for (const ChestReward& reward : rewards) cards.emplace_back(CreateRewardCard(reward));
    SetClickHandler(*_confirmButton, this, std::move(close));

    // The additional card starts a row of its own, as its buttons hang below it; its reward joins the others.
    _cardCount = static_cast<int>(cards.size());
    // Fills up the last row: 7 cards in 5 columns get 3 empty cells, 10 cards get none. A column
    // count of 0 means no filling, and testing it first keeps the remainder from dividing by zero.
    for (auto cell = std::ssize(cards); _columns > 0 && cell % _columns != 0; ++cell)
        Rect::Of(Object::Create("EmptyCell", &grid));
    _additionalCard = takeAdditional ? &Instantiate(_additionalCardTemplate, &grid) : nullptr;
    if (_additionalCard) _additionalCard->Load(takeAdditional);
    Owner().Require<AllChestRewardsAnimation>().Animate(cards, AdditionalCard());
}

void AllChestRewardsPanel::UpdateAdditionalCardReward(const ChestReward& reward) {
    // Needs a `Load` that was given `takeAdditional`, as that makes the card. The reward is
    // captured by copy because the callback runs after the first half turn, when the caller's own
    // may be gone.
    _additionalCard->HideWithAnimation().OnComplete([this, reward] {
        _additionalCard->Owner().SetActive(false);
        Destroy(_additionalCard->Owner());
        // The new card is then moved to the place right after the first rewards: with 7 of them at
        // indices 0 to 6, it takes index 7.
        Object& card = CreateRewardCard(reward).Owner();
        // Ahead of the empty cells, so that the grid keeps its rows and no other card moves.
        card.SetSiblingIndex(_cardCount);
        card.SetLocalRotation(Euler(EdgeOn));
        Tween::LocalRotate(this, card, NoRotation, TurnSeconds).Ease(Ease::OutCubic);
        Tween::Scale(this, card, 1.f, TurnSeconds).From(EdgeOnScale).Ease(Ease::OutCubic).OnComplete([this] {
            // Set when the second half turn ends, about 0.5 s after the call, so whoever polls the
            // flag sees the reward face-on.
            _additionalRewardReceived = true;
        });
    });
}

ChestRewardCard& AllChestRewardsPanel::CreateRewardCard(const ChestReward& reward) {
    // Every reward type that can turn up needs a template of its own here, as `At` throws for a
    // missing one.
    ChestRewardCard& card = Instantiate(_cardTemplates.At(reward.RewardType), _rewardsContainer.Get());
    card.Load(reward);
    return card;
}

} // namespace greenhold
