#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/road/FieldInfo.h"
#include "game/battle/ui/BaseUI.h"
#include "game/battle/ui/EnemiesCounterView.h"
#include "game/battle/ui/ResultWidgets.h"
#include "game/battle/ui/RewardsMultiplier.h"
#include "game/campaign/missions/BattleMissions.h"

namespace greenhold {
class AdsButton;
}

namespace greenhold::battle {

// What the squad sees while it runs: the level, the enemies left, the way out, and the layers that the health bars and
// damage numbers are drawn into.
class GamePanel : public Panel {
public:
    void SetLevel(int level);
    void SetBackButtonActive(bool active);
    void SetClickHandlers(std::function<void()> restart, std::function<void()> backToBase);
    void HideBackButton() { SetBackButtonActive(false); }

    greenhold::MissionTimerView& MissionTimerView() const { return *_missionTimerView; }
    EnemiesCounterView& CounterView() const { return *_enemiesCounterView; }
    Object& DamageContainer() const { return *_damageContainer; }
    Object& HealthBarsContainer() const { return *_healthBarsContainer; }
    // The run's seconds, where the panel shows them.
    PlaytimeTimer* Playtime() const { return _playtimeTimer.Get(); }

private:
    Ref<Text> _levelText;
    Ref<greenhold::MissionTimerView> _missionTimerView;
    Ref<EnemiesCounterView> _enemiesCounterView;
    Ref<Button> _restartButton;
    Ref<Button> _backButton;
    Ref<Object> _damageContainer;
    Ref<Object> _healthBarsContainer;
    Ref<Object> _popupTextContainer;
    Ref<Object> _othersContainer;
    Ref<PlaytimeTimer> _playtimeTimer;

    DESCRIBE(GamePanel, (Panel), _levelText, _missionTimerView, _enemiesCounterView, _restartButton, _backButton,
             _damageContainer, _healthBarsContainer, _popupTextContainer, _othersContainer, _playtimeTimer);
};

// The start of a battle of the intro, which has no squad to build.
class MenuPanel : public Panel {
public:
    void SetClickHandlers(std::function<void()> startGame);
    void PlaceHand(Object& hand);

private:
    Ref<Button> _startGameButton;

    DESCRIBE(MenuPanel, (Panel), _startGameButton);
};

// The won battle: the heroes' results, and below them the multiplied currencies or the chest.
class VictoryPanel : public Panel {
public:
    void Load(const LoadVictoryPanelModel& model);
    Tween Animate();
    void Lock() { SetLocked(true); }
    void Unlock() { SetLocked(false); }
    void UpdateRewards(const std::vector<CurrencyRewardInfo>& rewards) {
        _rewardsMultiplierContainer->UpdateRewards(rewards);
    }
    void UpdateRewardsAnimated(std::vector<CurrencyRewardInfo> rewards) {
        _rewardsMultiplierContainer->AnimateRewards(std::move(rewards));
    }
    bool IsLocked() const { return !_canvasGroup->Interactable; }

    RewardsMultiplierArc& RewardsMultiplier() const { return _rewardsMultiplierContainer->RewardsMultiplier(); }
    AdsButton& GetRewardButton() const { return _rewardsMultiplierContainer->GetRewardButton(); }

private:
    void SetLocked(bool locked);

    Ref<Text> _levelText;
    Ref<Object> _heroesResultRowsContainer;
    Ref<RewardsMultiplierContainer> _rewardsMultiplierContainer;
    Ref<ChestVictoryRewardContainer> _chestVictoryRewardContainer;
    Ref<CanvasGroup> _canvasGroup;
    TemplateOf<VictoryHeroResultRow> _rowPrefab;
    Ref<GameResultAnimation> _animation;
    std::vector<Ref<VictoryHeroResultRow>> _rows;

    DESCRIBE(VictoryPanel, (Panel), _levelText, _heroesResultRowsContainer, _rewardsMultiplierContainer,
             _chestVictoryRewardContainer, _canvasGroup, _rowPrefab, _animation);
};

// A hint of the game-over screen on how to grow stronger, with the way there when there is one.
struct GameOverTask {
    Sprite* Icon = nullptr;
    std::string DescriptionKey;
    // Empty when the hint leads nowhere.
    std::function<void()> ClickAction;
};

class GameOverTaskRow : public Component {
public:
    void Load(const GameOverTask& task);
    Button& GetButton() const { return *_button; }

private:
    Ref<Image> _icon;
    Ref<Text> _description;
    Ref<Button> _button;

    DESCRIBE(GameOverTaskRow, (Component), _icon, _description, _button);
};

struct GameOverPanelModel {
    int Level = 0;
    std::vector<GameOverTask> Tasks;
    std::vector<SpriteTextPair> Rewards;
    std::function<void()> GetRewardAction;
    std::function<void()> BackToBaseAction;
    bool IsRewardFree = false;
};

// The lost battle: what was still paid, what to do about it, and the multiplier.
class GameOverPanel : public Panel {
public:
    void Load(const GameOverPanelModel& model);
    // The simple panel of the intro has only these two.
    void Load(std::function<void()> back, std::function<void()> restart);
    Tween Animate();
    void Lock() { SetLocked(true); }
    void Unlock() { SetLocked(false); }
    bool IsLocked() const { return !_canvasGroup->Interactable; }
    void UpdateRewards(const std::vector<CurrencyRewardInfo>& rewards);
    void AnimateRewards(std::vector<CurrencyRewardInfo> rewards);

    RewardsMultiplierArc* RewardsMultiplier() const { return _rewardsMultiplier.Get(); }
    AdsButton& GetRewardButton() const { return _rewardsMultiplierContainer->GetRewardButton(); }
    GameOverTaskRow* UpgradeHeroRow() const { return _upgradeHeroRow.Get(); }

private:
    void SetLocked(bool locked);

    Ref<Text> _levelText;
    Ref<Button> _backButton;
    Ref<Button> _restartButton;
    Ref<Object> _tasksContainer;
    Ref<Object> _rewardItemsContainer;
    Ref<CanvasGroup> _canvasGroup;
    Ref<RewardsMultiplierArc> _rewardsMultiplier;
    Ref<RewardsMultiplierContainer> _rewardsMultiplierContainer;
    TemplateOf<GameOverTaskRow> _taskRowPrefab;
    TemplateOf<RewardItem> _rewardItemPrefab;
    Ref<GameResultAnimation> _animation;
    std::vector<Ref<RewardItem>> _items;
    Ref<GameOverTaskRow> _upgradeHeroRow;

    DESCRIBE(GameOverPanel, (Panel), _levelText, _backButton, _restartButton, _tasksContainer, _rewardItemsContainer,
             _canvasGroup, _rewardsMultiplier, _rewardsMultiplierContainer, _taskRowPrefab, _rewardItemPrefab,
             _animation);
};

// The won run of a crowd: the units left and how many players that beats.
class SimpleVictoryPanel : public Panel {
public:
    void Load(int unitsLeft, float betterPercent);
    void SetClickHandlers(std::function<void()> next);

private:
    Ref<Text> _unitsLeftCountText;
    Ref<Text> _resultDescriptionText;
    Ref<Button> _nextLevelButton;
    Ref<Button> _backButton;
    Ref<GameResultAnimation> _animation;

    DESCRIBE(SimpleVictoryPanel, (Panel), _unitsLeftCountText, _resultDescriptionText, _nextLevelButton, _backButton,
             _animation);
};

} // namespace greenhold::battle
