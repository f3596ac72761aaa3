/*
 * Fills the battle's panels from ready models and wires their buttons to callbacks given from
 * outside. The enemy counter runs on its own: a coroutine, alive while the view is enabled, walks
 * the shown number down to the target. On the result panels loading comes first, since it creates
 * the rows and reward items and decides which footer is visible; the animation then reads those to
 * know what to play. References that some layouts may leave unset are checked before use.
 */
#include "game/battle/ui/Panels.h"

#include "engine/async/Waits.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Widget.h"
#include "game/core/ads/AdsButton.h"
#include "game/core/localization/LocalizationStrings.h"
#include "game/core/utility/Interface.h"

namespace greenhold::battle {

void EnemiesCounterView::SetMaxCount(int value) {
    // All three are made equal, so a fresh maximum shows at once and starts no countdown.
    _targetCount = _maxCount = _currentCount = value;
    Show();
}

void EnemiesCounterView::Show() {
    if (_countText) _countText->SetText(std::to_string(_currentCount));
    // The cast keeps the division from dropping to whole numbers: 30 of 120 fills 0.25. A maximum
    // of 0 gives an empty bar instead of a division by zero.
    if (_progressionFill) _progressionFill->SetFill(_maxCount > 0 ? static_cast<float>(_currentCount) / _maxCount : 0);
}

Task<> EnemiesCounterView::Count() {
    for (;;) {
        co_await Until([this] { return _currentCount != _targetCount; });
        // Counts down only: a target above the count waits for nothing.
        while (_currentCount > _targetCount) {
            // Twenty kills take about a second to count off. The target is read again at each
            // step, so kills made meanwhile simply lengthen the same countdown.
            co_await Delay(0.05f);
            --_currentCount;
            Show();
            Pulse();
        }
        if (_currentCount < _targetCount) _currentCount = _targetCount;
    }
}

void EnemiesCounterView::Pulse() {
    // A pulse lasts 0.25 s against 0.05 s for a step, so in a burst the running one is left to
    // finish rather than restarted at each number.
    if (!_countText || _countTextAnimation.IsActive()) return;
    _countTextAnimation = Tween::Scale(this, &_countText->Owner(), 1.f, 0.25f).From(1.65f);
}

void GamePanel::SetLevel(int level) {
    _levelText->SetText(fmt::format("{} {}", Localize("Fight_Screen_Lvl"), level));
}

void GamePanel::SetBackButtonActive(bool active) {
    _backButton->Owner().SetActive(active);
}

void GamePanel::SetClickHandlers(std::function<void()> restart, std::function<void()> backToBase) {
    SetClickHandler(*_restartButton, this, std::move(restart));
    SetClickHandler(*_backButton, this, std::move(backToBase));
}

void MenuPanel::SetClickHandlers(std::function<void()> startGame) {
    SetClickHandler(*_startGameButton, this, std::move(startGame));
}

void MenuPanel::PlaceHand(Object& hand) {
    hand.SetParent(&Owner());
    // Placed after the change of parent, so that the new parent cannot shift it off the button.
    hand.SetPosition(_startGameButton->Owner().Position());
}

void VictoryPanel::Load(const LoadVictoryPanelModel& model) {
    _levelText->SetText(fmt::format("{} {}", Localize("Victory_Screen_title_1"), model.LevelNumber));
    _heroesResultRowsContainer->SetActive(!model.HeroResultStatistics.empty());
    for (const HeroResultStatistic& statistic : model.HeroResultStatistics) {
        VictoryHeroResultRow& row = Instantiate(_rowPrefab, _heroesResultRowsContainer.Get());
        row.Load(statistic);
        _rows.emplace_back(&row);
    }
    const bool common = model.FooterType == GameResultFooterType::Common;
    const bool rare = model.FooterType == GameResultFooterType::Rare;
    // At most one footer is shown, and a type that is neither common nor rare shows none. Both are
    // switched each time because the animation goes by which one is active.
    _rewardsMultiplierContainer->Owner().SetActive(common);
    _chestVictoryRewardContainer->Owner().SetActive(rare);
    if (common)
        _rewardsMultiplierContainer->Load(model.CommonRewards, model.IsRewardFree, model.GetRewardAction,
                                          model.BackToBaseAction);
    if (rare) _chestVictoryRewardContainer->Load(model);
}

Tween VictoryPanel::Animate() {
    // The entry moves each part to where the new rows have put it.
    Rect::RebuildLayout();
    std::vector<VictoryHeroResultRow*> rows;
    for (const Ref<VictoryHeroResultRow>& row : _rows) rows.push_back(row.Get());
    // Stays null when neither footer is active, and the entry then gets only the rows.
    Animated* shown = nullptr;
    if (_rewardsMultiplierContainer->Owner().IsActive())
        shown = _rewardsMultiplierContainer.Get();
    else if (_chestVictoryRewardContainer->Owner().IsActive())
        shown = _chestVictoryRewardContainer.Get();
    return _animation->AnimateVictory(rows, shown);
}

void VictoryPanel::SetLocked(bool locked) {
    _canvasGroup->Interactable = !locked;
    _canvasGroup->BlocksRaycasts = !locked;
}

void GameOverTaskRow::Load(const GameOverTask& task) {
    _icon->SetSprite(task.Icon);
    _description->SetText(Localize(task.DescriptionKey));
    // A task without an action is shown as plain text, with its button hidden.
    _button->Owner().SetActive(static_cast<bool>(task.ClickAction));
    SetClickHandler(*_button, this, task.ClickAction);
}

void GameOverPanel::Load(const GameOverPanelModel& model) {
    _levelText->SetText(fmt::format("{} {}", Localize("MissionFailed_Screen_title_1"), model.Level));
    for (const GameOverTask& task : model.Tasks) {
        GameOverTaskRow& row = Instantiate(_taskRowPrefab, _tasksContainer.Get());
        row.Load(task);
        // The first task's row is remembered as the one for upgrading a hero, so the order of the
        // tasks in the model matters.
        if (!_upgradeHeroRow) _upgradeHeroRow = &row;
    }
    if (_rewardItemsContainer) {
        // Starts empty so that an item's index matches its reward's place in the model, which
        // later updates rely on.
        _items.clear();
        if (Object* parent = _rewardItemsContainer->Parent()) parent->SetActive(true);
        for (const SpriteTextPair& reward : model.Rewards) {
            RewardItem& item = Instantiate(_rewardItemPrefab, _rewardItemsContainer.Get());
            item.Load(reward.Icon, reward.Text);
            _items.emplace_back(&item);
        }
    }
    if (_rewardsMultiplierContainer)
        _rewardsMultiplierContainer->Load({}, model.IsRewardFree, model.GetRewardAction, model.BackToBaseAction);
}

void GameOverPanel::Load(std::function<void()> back, std::function<void()> restart) {
    if (_backButton) SetClickHandler(*_backButton, this, std::move(back));
    if (_restartButton) SetClickHandler(*_restartButton, this, std::move(restart));
}

Tween GameOverPanel::Animate() {
    Rect::RebuildLayout();
    // Without a visible multiplier block the entry plays for the rest of the panel alone.
    if (!_rewardsMultiplierContainer || !_rewardsMultiplierContainer->Owner().IsActive())
        return _animation->AnimateGameOver(nullptr);
    std::vector<RewardItem*> items;
    for (const Ref<RewardItem>& item : _items) items.push_back(item.Get());
    // Handed over before the animation is built, which gets the block and not the items.
    _rewardsMultiplierContainer->SetItems(std::move(items));
    return _animation->AnimateGameOver(_rewardsMultiplierContainer.Get());
}

// Rewards are matched to items by position, so they must come in the order they were loaded in.
// The shorter list sets the end: three rewards on two items change both and leave the third out.
void GameOverPanel::UpdateRewards(const std::vector<CurrencyRewardInfo>& rewards) {
    for (std::size_t i = 0; i < std::min(rewards.size(), _items.size()); ++i)
        if (_items[i]) _items[i]->Load(rewards[i].Icon, rewards[i].Text);
}

void GameOverPanel::AnimateRewards(std::vector<CurrencyRewardInfo> rewards) {
    _rewardsMultiplierContainer->AnimateRewards(std::move(rewards));
}

void GameOverPanel::SetLocked(bool locked) {
    _canvasGroup->Interactable = !locked;
    _canvasGroup->BlocksRaycasts = !locked;
}

void SimpleVictoryPanel::Load(int unitsLeft, float betterPercent) {
    // Only a starting text; the real number goes to the animation alone.
    _unitsLeftCountText->SetText("X0");
    const std::string share =
        fmt::format("<size=64><color=#17CB19>{}%</color></size>", LocalizedDecimal(betterPercent, 1));
    // The pattern comes from the localized text at run time, so it cannot be checked at compile
    // time. Each translation needs valid placeholders and no more than the one value given here,
    // or formatting throws.
    _resultDescriptionText->SetText(fmt::format(fmt::runtime(Localize("crowd_result_exceeded")), share));
    if (_animation) _animation->AnimateSimpleVictory(unitsLeft);
}

void SimpleVictoryPanel::SetClickHandlers(std::function<void()> next) {
    // Both buttons lead on to the same action. It is copied here and moved only on its second use,
    // as the other order would leave this button with an empty handler.
    SetClickHandler(*_nextLevelButton, this, next);
    SetClickHandler(*_backButton, this, std::move(next));
}

REGISTER(EnemiesCounterView);
REGISTER(GamePanel);
REGISTER(MenuPanel);
REGISTER(VictoryPanel);
REGISTER(GameOverTaskRow);
REGISTER(GameOverPanel);
REGISTER(SimpleVictoryPanel);

} // namespace greenhold::battle
