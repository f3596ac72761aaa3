/*
 * Presents the rewards of an opened chest one at a time, beside a stack of face-down cards that
 * counts them down. For each reward the panel advances the stack, fills the large card that
 * matches the reward's type and sends it on its flight, whose completion runs the caller's
 * callback. The flight's tween is kept, so that a caller can end it early through the panel. Load
 * has to come before the first GetReward, since it builds the stack and sets the card back.
 */
#include "game/campaign/chests/DropChestRewardsPanel.h"

#include <cctype>

#include "engine/base/Time.h"
#include "game/campaign/chests/ChestTweens.h"
#include "game/campaign/shop/ShopWidgets.h"
#include "game/core/utility/Interface.h"

namespace greenhold {
namespace {

// Local values are copied, so the card lands on the point only if the parents of both share the
// same frame.
void PlaceAt(Object& card, const Object& point) {
    card.SetLocalPosition(point.LocalPosition());
    card.SetLocalRotation(point.LocalRotation());
}

} // namespace

REGISTER(DropChestRewardAnimation);
REGISTER(SingeChestReward);
REGISTER(ChestCounterCard);
REGISTER(ChestRewardsCounter);
REGISTER(DropChestRewardsPanel);
REGISTER(LemniscateOfBernoulli);

Tween DropChestRewardAnimation::Animate(const ChestDropRewardAnimationItems& items, Vec2 screenStart) {
    constexpr float CardX = -236;
    constexpr float DescriptionX = 235;
    const Ref<Object> card = items.Card;
    Object& description = items.DescriptionContainer->Owner();
    Rect::RebuildLayout();
    card->SetPosition({screenStart, 0});
    card->SetLocalRotation(NoRotation);
    // The description waits at -235, and slides to 235 only after the card has moved aside to
    // -236.
    description.SetLocalPosition({-DescriptionX, 0, 0});
    // The card rises with its back up and turns its face up in the last quarter of its turn, when it is edge-on: the
    // back is the same mirrored, and the face is seen the right way round from there on.
    constexpr float FaceUpFrom = 270;
    const Ref<CanvasGroup> back = items.CardWhiteOverlay;
    back->Alpha = 1;
    const auto turn = [card, back](float degrees) {
        card->SetLocalRotation(Euler({0, degrees, 0}));
        back->Alpha = degrees < FaceUpFrom ? 1.f : 0.f;
    };
    // Append starts a step after the one before it, and Join runs a step beside it. The starting
    // values given with From apply at once, so the description and the count stay hidden until the
    // last step. That step lasts as long as its longest part: with a _moveRightDuration of 0.3 the
    // slide takes 0.3 seconds but the fade 0.6, and the completion waits for the fade.
    return _animation =
               Tween::Sequence(this)
                   .Append(Tween::MoveY(this, card, _targetPoint->Position().y, _moveUpDuration).Ease(_easing))
                   .Join(Tween::Scale(this, card, 1.25f, _moveUpDuration).From(0.5f))
                   .Join(Tween::Between(this, 0.f, 360.f, _moveUpDuration, turn).Target(card.Get()))
                   .Append(Tween::LocalMoveY(this, card, 0, _placeDuration).Ease(_easing))
                   .Join(Tween::Scale(this, card, 1.f, _placeDuration))
                   .AppendInterval(_moveLeftDelay)
                   .Append(Tween::LocalMoveX(this, card, CardX, _moveLeftDuration).Ease(_easing))
                   .Append(Tween::LocalMoveX(this, description, DescriptionX, _moveRightDuration).Ease(_easing))
                   .Join(FadeIn(this, items.DescriptionContainer, 2 * _moveRightDuration))
                   .Join(Tween::Scale(this, items.CountValue, 1.f, 0.25f).From(0));
}

void SingeChestReward::LoadResources(const ChestReward& reward) {
    _rewardsCount->SetText(fmt::format("x{}", reward.Value));
    _inventoryRewardsCount->SetText(std::to_string(reward.Value));
}

// Needs a reward with its Hero set; GetReward sends the others to LoadResources.
void SingeChestReward::LoadHero(const ChestReward& reward) {
    const HeroPresentationInfo& hero = reward.Hero->Info;
    std::string rarity = reward.Hero->Rarity;
    // The cast matters: toupper is undefined for a negative char. It works byte by byte, so "Epic"
    // becomes "EPIC".
    for (char& letter : rarity) letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    _rewardName->SetText(hero.NameText);
    _rewardIcon->SetSprite(reward.Icon);
    _rewardsCount->SetText(fmt::format("x{}", reward.Value));
    _rewardRarity->SetText(rarity);
    _heroLevel->SetText(fmt::format("{}/150", hero.Level));
    _specializationIcon->SetSprite(hero.SpecializationIcon);
    // Grades count from 0, so a grade of 5 asks for 6 stars.
    StarFillUtility::LoadStars(StarFillUtility::StarsOf(*_heroStars), hero.Grade + 1);
}

void ChestCounterCard::Load(Sprite* back, int value) {
    _background->SetSprite(back);
    _value->SetText(std::to_string(value));
}

void ChestRewardsCounter::Load(Sprite* back, int count) {
    // Stops the moves before the cards they act on are destroyed.
    _moving.CancelWork();
    _back = back;
    _count = count;
    for (const Ref<Object>& card : std::exchange(_cards, {})) Destroy(*card);
    _currentIndex = 0;
    _glowCard->Alpha = 0;
    // The size of _cards is the index of the card being made. With 5 rewards and 3 points the
    // cards read 5, 4, 3, 2, 1: the first three lie on their own points, and the last two wait
    // inactive on the third point. Each new card goes to sibling index 0, behind those made before
    // it. At least one point is needed.
    for (int value = count; value > 0; --value) {
        ChestCounterCard& card = Instantiate(_card, _stack.Get());
        card.Load(back, value);
        card.Owner().SetSiblingIndex(0);
        card.Owner().SetActive(_cards.size() < _points.size());
        PlaceAt(card.Owner(), *_points[std::min(_cards.size(), _points.size() - 1)]);
        _cards.emplace_back(card.Owner());
    }
}

void ChestRewardsCounter::Animate() {
    if (_currentIndex == _cards.size()) return;
    _moving.CancelWork();
    _cards[_currentIndex++]->SetActive(false);
    // The glow card stands in for the front card just hidden: it starts on the front point, then
    // fades as it flies off.
    PlaceAt(_glowCard->Owner(), *_points.front());
    FadeOut(&_moving, _glowCard, 0.75f).From(1.f).Ease(Ease::InQuad);
    MoveTo(_glowCard->Owner(), *_hideCardPoint, 0.75f).Ease(Ease::InSine);

    // The index has already moved on, so slot 0 takes the new front card. With 5 cards and 3
    // points, the first call moves cards 1, 2 and 3 to points 0, 1 and 2, after delays of 0.2, 0.4
    // and 0.6 seconds, and card 3 appears for the first time.
    for (std::size_t slot = 0; slot < _points.size() && _currentIndex + slot < _cards.size(); ++slot) {
        Object& card = *_cards[_currentIndex + slot];
        auto& group = card.Require<CanvasGroup>();
        const float delay = 0.2f * static_cast<float>(slot + 1);
        const bool wasShown = card.IsActive();
        card.SetActive(true);
        // An earlier call may have been cut off halfway through a card's fade, which would leave
        // it half transparent.
        group.Alpha = 1;
        MoveTo(card, *_points[slot], wasShown ? 0.3f : 1).Ease(Ease::OutQuad).Delay(delay);
        // Has to follow the line that sets the alpha to 1, because FadeIn drops it to 0 at once
        // and so hides the card during its delay.
        if (!wasShown) FadeIn(&_moving, group, 1).Delay(delay);
    }
}

Tween ChestRewardsCounter::MoveTo(Object& card, const Object& point, float seconds) {
    // Both parts are linear so that the easing a caller puts on the whole sequence is the only one
    // that shapes the move.
    return Tween::Sequence(&_moving)
        .Append(Tween::LocalMove(&_moving, card, point.LocalPosition(), seconds).Ease(Ease::Linear))
        .Join(Tween::LocalRotate(&_moving, card, point.LocalRotation(), seconds).Ease(Ease::Linear));
}

// GetReward and CreateUnlockNewHero look their entries up by type without a test of their own, so
// a gap has to be found here.
void DropChestRewardsPanel::CheckContent() const {
    using enum ChestRewardType;
    for (const ChestRewardType type : {Cap, Crystal, RareCard, EpicCard, LegendaryCard}) {
        if (!_rewardsPresentations.Contains(type)) throw Error("it has no card for {}", type);
        if (IsHeroCard(type) && !_unlockNewHeroPanels.Contains(type))
            throw Error("it has no new-hero panel for {}", type);
    }
}

void DropChestRewardsPanel::Load(int count, Sprite* cardBack, std::function<void()> next, std::function<void()> skip) {
    TryHideCurrentPresentation();
    _cardBack = cardBack;
    _chestRewardsCounter->Load(cardBack, count);
    SetPointerUpHandler(*_nextRewardTrigger, this, std::move(next));
    SetClickHandler(*_skipButton, this, std::move(skip));
}

void DropChestRewardsPanel::GetReward(const ChestReward& reward, Vec2 screenStart, std::function<void()> apply) {
    _chestRewardsCounter->Animate();
    // Has to run before the current card is replaced, or the old one would stay on screen.
    TryHideCurrentPresentation();
    _currentRewardsPresentation = _rewardsPresentations.At(reward.RewardType);
    _currentRewardsPresentation->Owner().SetActive(true);
    if (reward.Hero)
        _currentRewardsPresentation->LoadHero(reward);
    else
        _currentRewardsPresentation->LoadResources(reward);
    // The card comes off the deck, so its back is the deck's.
    const ChestDropRewardAnimationItems& items = _currentRewardsPresentation->AnimationItems;
    if (Image* back = items.CardWhiteOverlay ? items.CardWhiteOverlay->Owner().Get<Image>() : nullptr;
        back && _cardBack)
        back->SetSprite(_cardBack);
    Animation().Animate(items, screenStart).OnComplete(std::move(apply));
}

void DropChestRewardsPanel::CreateUnlockNewHero(const ChestReward& reward, std::function<void()> closed) {
    // The parent is this panel's own parent, so the new-hero panel stays visible when this one is
    // switched off.
    Instantiate(_unlockNewHeroPanels.At(reward.RewardType), Owner().Parent())
        .Load(reward.Hero->Info, std::move(closed));
}

void DropChestRewardsPanel::TryHideCurrentPresentation() {
    if (_currentRewardsPresentation) _currentRewardsPresentation->Owner().SetActive(false);
}

void LemniscateOfBernoulli::OnUpdate() {
    const float t = Time::Now() * _frequency;
    // At t = 0 the scale is 2 / (3 - 1) = 1 and the finger is at (_lineScaleX, 0). At a quarter
    // turn it is 2 / (3 + 1) = 0.5, but the cosine and the sine are both 0, so the finger crosses
    // the centre. A full figure takes 2 pi / _frequency.
    const float scale = 2 / (3 - std::cos(2 * t));
    _finger->SetLocalPosition({_lineScaleX * scale * std::cos(t), _lineScaleY * scale * std::sin(2 * t) / 2, 0});
}

} // namespace greenhold
