/*
 * Fills the result screens with their figures and builds the tweens that bring them in. Load has
 * to come first, since the Animate methods read positions and item lists at the moment they build
 * a sequence, not when it plays. GameResultAnimation chains the background, the header and then
 * the blocks of the chosen screen, passing over optional parts that are not set. A hero row's
 * figures start at zero and are counted up by a tween that the end of its entry starts. The start
 * banner runs on its own and destroys its object when done.
 */
#include "game/battle/ui/ResultWidgets.h"

#include <charconv>

#include "engine/async/Waits.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Rect.h"
#include "game/core/localization/LocalizationStrings.h"
#include "game/core/utility/Interface.h"
#include "game/core/utility/NumberConverter.h"
#include "game/economy/estates/Estate.h"

namespace greenhold::battle {
namespace {

Tween Alpha(Scope* scope, Ref<Graphic> graphic, float to, float seconds) {
    return Tween::To<float>(
               scope, [graphic] { return graphic->GetColour().A; }, [graphic](float a) { graphic->SetAlpha(a); }, to,
               seconds)
        .Target(graphic.Get());
}

Tween GroupAlpha(Scope* scope, Ref<CanvasGroup> group, float to, float seconds) {
    return Tween::To(scope, group, &CanvasGroup::Alpha, to, seconds);
}

} // namespace

// Each of the two steps takes 0.15 seconds, so a pop adds 0.3 seconds to the sequence it is
// appended to.
Tween Pop(Scope* scope, Ref<Object> object, Ease ease) {
    return Tween::Sequence(scope)
        .Append(Tween::Scale(scope, object, 1.2f, 0.15f).From(0.f).Ease(ease))
        .Append(Tween::Scale(scope, object, 1.f, 0.15f).Ease(ease));
}

// One leading x is dropped before parsing, and all of the rest must be a number. "x12a" comes back
// as "12a", and a number too large for int also comes back as text without its x.
std::string RewardCountText(std::string_view count) {
    if (count.empty()) return {};
    if (count.front() == 'x' || count.front() == 'X') count.remove_prefix(1);
    int number = 0;
    const auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), number);
    if (error != std::errc{} || end != count.data() + count.size()) return std::string(count);
    return NumberConverter::ToAbbreviationStringIgnoreLessValue(number, 9999);
}

void RewardItem::Load(Sprite* icon, std::string_view count) {
    _iconImage->SetSprite(icon);
    _countText->SetText(RewardCountText(count));
}

void HeroResultCell::Load(HeroResultStatisticParameter data) {
    _data = data;
    UpdateValues(0);
}

void HeroResultCell::UpdateValues(float progression) {
    progression = Clamp(progression, 0.f, 1.f);
    // The cast cuts off the fraction: a value of 3 shows 0 at progression 0.3 and 1 at 0.5.
    const int shown = static_cast<int>(progression * static_cast<float>(_data.Value));
    _valueText->SetText(std::to_string(shown));
    // The bar stays empty while the number still reads 0, so a value of zero never shows any fill.
    // Otherwise it grows towards _data.Progression, its fill at full progression.
    _progressImage->SetFill(shown == 0 ? 0 : progression * _data.Progression);
}

void VictoryHeroResultRow::Load(const HeroResultStatistic& statistic) {
    _icon->SetSprite(statistic.Icon ? statistic.Icon : _soldierIcon);
    _damageCell->Load(statistic.DamageDealt);
    _damageReceivedCell->Load(statistic.DamageReceived);
    _healthHealedCell->Load(statistic.HealthHealed);
}

// One progression drives all three cells, so they reach their final values together however far
// apart those values are.
void VictoryHeroResultRow::UpdateProgression(float value) {
    for (HeroResultCell* cell : {_damageCell.Get(), _damageReceivedCell.Get(), _healthHealedCell.Get()})
        cell->UpdateValues(value);
}

Tween GameResultAnimation::AnimateBackground(float seconds) {
    // An empty sequence stands in for a missing background, so callers can append the result
    // without a check.
    if (!_background) return Tween::Sequence(this);
    return Alpha(this, _background, 0.95f, seconds).From(0.f);
}

// Strip, title, character and body are joined and enter together over 0.3 seconds; confetti and
// glow wait until that is done.
Tween GameResultAnimation::AnimateHeader() {
    const float width = Canvas::RootOf(Owner())->Owner().Require<Rect>().Width();
    Tween header = Tween::Sequence(this);
    if (_stripImage) {
        Rect& strip = _stripImage->Require<Rect>();
        const Vec2 place = strip.AnchoredPosition();
        Ref<Rect> rect = &strip;
        header.Join(
            Tween::Between<float>(this, width + 10, place.x, 0.3f, [rect](float x) { SetAnchoredX(*rect, x); }));
    }
    if (_titleText) {
        const float x = _titleText->LocalPosition().x;
        const float titleWidth = _titleText->Require<Rect>().Width();
        // The start is half the canvas, half the title and a margin of 10 to the left: a canvas
        // 1080 wide and a title 400 wide give -540 - 200 - 10 = -750.
        header.Join(Tween::LocalMoveX(this, _titleText, x, 0.3f).From(-width / 2 - titleWidth / 2 - 10));
    }
    if (_characterImage) header.Join(Tween::Scale(this, _characterImage, 1.f, 0.3f).From(0.f));
    if (_body) header.Join(GroupAlpha(this, _body, 1.f, 0.3f).From(0.f));
    if (_victoryConfetti) {
        _victoryConfetti->SetActive(false);
        header.AppendCallback([confetti = _victoryConfetti] {
            if (confetti) confetti->SetActive(true);
        });
    }
    if (_glowImage) {
        // Cleared at build time, because the fade is appended after the joined part and the glow
        // would otherwise be visible during it.
        _glowImage->SetAlpha(0);
        header.Append(Alpha(this, _glowImage.Get(), 1.f, 0.3f));
    }
    return header;
}

Tween GameResultAnimation::AnimateRow(VictoryHeroResultRow& row, VictoryHeroResultRow* previous) {
    Ref<Object> content = &row.Content();
    // The resting place must be read before the row is moved. Rows are built in order, so previous
    // may have been moved already: with rows at 0, -100 and -200, the second is put at 0, and the
    // third reads that new position and starts at 0 too.
    const Vec3 place = content->Position();
    if (previous) content->SetPosition(previous->Content().Position());
    Ref<VictoryHeroResultRow> counted = &row;
    // Hidden now rather than by its tween, since a later row waits for its turn in the sequence.
    row.Group().Alpha = 0;
    return Tween::Sequence(this)
        .Append(Tween::Move(this, content, place, 0.25f))
        .Join(Tween::Scale(this, content, 1.f, 0.25f).From(1.3f))
        .Join(GroupAlpha(this, &row.Group(), 1.f, 0.25f))
        .AppendCallback([this, counted] {
            // This tween is not part of the sequence, so the next row enters while this one spends
            // its second counting.
            Tween::Between<float>(this, 0, 1, 1, [counted](float p) {
                if (counted) counted->UpdateProgression(p);
            });
        });
}

Tween GameResultAnimation::AnimateRows(const std::vector<VictoryHeroResultRow*>& rows) {
    Tween all = Tween::Sequence(this);
    for (std::size_t i = 0; i < rows.size(); ++i) all.Append(AnimateRow(*rows[i], i ? rows[i - 1] : nullptr));
    return all;
}

Tween GameResultAnimation::AnimateButtons() {
    Tween buttons = Tween::Sequence(this);
    // At most the first two buttons are scaled in, both at once; an empty list gives an empty
    // sequence.
    for (std::size_t i = 0; i < std::min<std::size_t>(_buttons.size(), 2); ++i)
        buttons.Join(Tween::Scale(this, _buttons[i], 1.f, 0.2f).From(0.f));
    return buttons;
}

Tween GameResultAnimation::AnimateUnitsLeft(int unitsLeft) {
    Ref<Text> text = _unitsLeftCount;
    return Tween::Between<float>(this, 0, static_cast<float>(unitsLeft), 0.5f, [text](float count) {
        if (text) text->SetText("X{}", static_cast<int>(count));
    });
}

Tween GameResultAnimation::AnimateExceedOthers() {
    return Alpha(this, _exceedOthers.Get(), 1.f, 0.2f).From(0.f);
}

Tween GameResultAnimation::AnimateVictory(std::vector<VictoryHeroResultRow*> rows, Animated* animated) {
    Tween sequence =
        Tween::Sequence(this).Append(AnimateBackground(0.1f)).Append(AnimateHeader()).Append(AnimateRows(rows));
    // The block's Animate is called while the sequence is being built, so its items must be loaded
    // by now. With null the sequence ends at the rows.
    if (animated) sequence.Append(animated->Animate());
    return sequence;
}

Tween GameResultAnimation::AnimateSimpleVictory(int unitsLeft) {
    Tween sequence = Tween::Sequence(this).Append(AnimateBackground(0.1f)).Append(AnimateHeader());
    if (_unitsLeftCount) sequence.Append(AnimateUnitsLeft(unitsLeft));
    if (_exceedOthers) sequence.Append(AnimateExceedOthers());
    return sequence.Append(AnimateButtons());
}

Tween GameResultAnimation::AnimateGameOver(Animated* animated) {
    Tween sequence = Tween::Sequence(this).Append(AnimateBackground(0.5f)).Append(AnimateHeader()).AppendInterval(0.1f);
    if (animated) sequence.Append(animated->Animate());
    return sequence;
}

Tween GameResultAnimation::AnimateSimpleGameOver() {
    return Tween::Sequence(this).Append(AnimateBackground(0.1f)).Append(AnimateHeader()).Append(AnimateButtons());
}

void ChestVictoryRewardContainer::Load(const LoadVictoryPanelModel& model) {
    // A special reward switches off every chest picture; without one, only a picture of the won
    // rarity stays on.
    for (const auto& [rarity, picture] : _chestsRewards)
        picture->SetActive(!model.SpecialReward && rarity == model.ChestReward);
    _specialReward->Owner().SetActive(model.SpecialReward != nullptr);
    if (model.SpecialReward) _specialReward->SetSprite(model.SpecialReward->Icon());
    _title->SetText(Localize(model.SpecialReward ? "battle_part_won" : "battle_chest_won"));
    SetClickHandler(*_getRewardButton, this, model.GetRewardAction);
    // Items are kept in the model's order, which is also the order Animate pops them in.
    for (const SpriteTextPair& reward : model.CommonRewards) {
        RewardItem& item = Instantiate(_rewardItemPrefab, _rewardsContainer.Get());
        item.Load(reward.Icon, reward.Text);
        _items.emplace_back(&item);
    }
}

// The parts play one after another. With the rare container and three items that is 0.25 + 0.35 +
// 3 * 0.3 + 0.3 = 1.8 seconds.
Tween ChestVictoryRewardContainer::Animate() {
    const Vec3 place = Owner().Position();
    Tween sequence =
        Tween::Sequence(this).Append(Tween::Move(this, &Owner(), place, 0.25f).From(Vec3(place.x, -place.y, place.z)));
    if (_rareRewardContainer) {
        auto& group = _rareRewardContainer->GetOrAdd<CanvasGroup>();
        sequence.Append(Tween::Scale(this, _rareRewardContainer, 0.9f, 0.2f).From(1.5f).Ease(Ease::InSine))
            .Join(GroupAlpha(this, &group, 1.f, 0.2f).From(0.f));
        if (_title) sequence.Join(Alpha(this, _title.Get(), 1.f, 0.2f).From(0.f));
        sequence.Append(Tween::Scale(this, _rareRewardContainer, 1.f, 0.15f).Ease(Ease::InSine));
    }
    for (const Ref<RewardItem>& item : _items) sequence.Append(Pop(this, &item->Owner(), Ease::InSine));
    return sequence.Append(Pop(this, &_getRewardButton->Owner(), Ease::InSine));
}

Task<> StartMissionView::Run() {
    Ref<Object> content = _content ? _content : Ref<Object>(&Owner());
    // Not awaited, so the entry runs within _activeTime: at 1.5 seconds the banner stands at full
    // size for about 1.2.
    Tween::Scale(this, content, 1.f, 0.3f).From(0.f).Ease(Ease::OutBack);
    co_await Delay(_activeTime);
    auto& group = content->GetOrAdd<CanvasGroup>();
    // Awaited, because destroying the owner any earlier would cut the exit short.
    co_await Tween::Sequence(this)
        .Append(Tween::Scale(this, content, 1.25f, 0.3f).Ease(Ease::InBack))
        .Join(GroupAlpha(this, &group, 0.f, 0.3f));
    Destroy(Owner());
}

REGISTER(RewardItem);
REGISTER(HeroResultCell);
REGISTER(VictoryHeroResultRow);
REGISTER(GameResultAnimation);
REGISTER(ChestVictoryRewardContainer);
REGISTER(StartMissionView);

} // namespace greenhold::battle
