#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/OrderedMap.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/squad/HeroStatisticHandler.h"
#include "game/battle/ui/BaseUI.h"
#include "game/campaign/heroes/HeroName.h"

namespace greenhold {
class Estate;
}

namespace greenhold::battle {

enum class GameResultFooterType { None, Common, Rare };
DESCRIBE_ENUM(GameResultFooterType, None, Common, Rare);

struct SpriteTextPair {
    Sprite* Icon = nullptr;
    std::string Text;
};

// What the victory state hands to its panel.
struct LoadVictoryPanelModel {
    int LevelNumber = 0;
    bool IsRewardFree = false;
    GameResultFooterType FooterType = GameResultFooterType::None;
    std::vector<HeroResultStatistic> HeroResultStatistics;
    std::function<void()> GetRewardAction;
    std::function<void()> BackToBaseAction;
    const Estate* SpecialReward = nullptr;
    HeroRarity ChestReward = HeroRarity::Rare;
    std::vector<SpriteTextPair> CommonRewards;
    std::vector<SpriteTextPair> RareRewards;
};

// "x12500" reads "12.5K": counts up to 9998 are shown whole, text that is no number as it stands.
std::string RewardCountText(std::string_view count);

// One reward of a result screen: its picture and its count.
class RewardItem : public Component {
public:
    void Load(Sprite* icon, std::string_view count);
    Object& CountRectTransform() const { return _countText->Owner(); }

private:
    Ref<Image> _iconImage;
    Ref<Text> _countText;

    DESCRIBE(RewardItem, (Component), _iconImage, _countText);
};

// One figure of a hero's result with its bar, counted up as the row enters.
class HeroResultCell : public Component {
public:
    void Load(HeroResultStatisticParameter data);
    void UpdateValues(float progression);

private:
    Ref<Graphic> _progressImage;
    Ref<Text> _valueText;
    HeroResultStatisticParameter _data;

    DESCRIBE(HeroResultCell, (Component), _progressImage, _valueText);
};

// A hero's line of the victory screen: damage dealt, damage taken and health healed.
class VictoryHeroResultRow : public Component {
public:
    void Load(const HeroResultStatistic& statistic);
    void UpdateProgression(float value);
    Object& Content() const { return *_content; }
    CanvasGroup& Group() const { return *_canvasGroup; }

private:
    Ref<Image> _icon;
    // The face of a line without a hero of its own: the soldiers who joined at the gates.
    Sprite* _soldierIcon = nullptr;
    Ref<HeroResultCell> _damageCell;
    Ref<HeroResultCell> _damageReceivedCell;
    Ref<HeroResultCell> _healthHealedCell;
    Ref<Object> _content;
    Ref<CanvasGroup> _canvasGroup;

    DESCRIBE(VictoryHeroResultRow, (Component), _icon, _soldierIcon, _damageCell, _damageReceivedCell,
             _healthHealedCell, _content, _canvasGroup);
};

// The entries of the result screens: a header that sweeps in, then the screen's own blocks.
class GameResultAnimation : public Component {
public:
    Tween Animate() { return AnimateVictory({}, _animated.Get()); }
    Tween AnimateVictory(std::vector<VictoryHeroResultRow*> rows, Animated* animated);
    Tween AnimateSimpleVictory(int unitsLeft);
    Tween AnimateGameOver(Animated* animated);
    Tween AnimateSimpleGameOver();

private:
    Tween AnimateBackground(float seconds);
    Tween AnimateHeader();
    Tween AnimateRows(const std::vector<VictoryHeroResultRow*>& rows);
    Tween AnimateRow(VictoryHeroResultRow& row, VictoryHeroResultRow* previous);
    Tween AnimateButtons();
    Tween AnimateUnitsLeft(int unitsLeft);
    Tween AnimateExceedOthers();

    Ref<Graphic> _background;
    Ref<Object> _stripImage;
    Ref<Object> _titleText;
    Ref<Object> _characterImage;
    Ref<Image> _glowImage;
    Ref<Object> _victoryConfetti;
    std::vector<Ref<Object>> _buttons;
    Ref<CanvasGroup> _body;
    Ref<Text> _unitsLeftCount;
    Ref<Text> _exceedOthers;
    Ref<Animated> _animated;

    DESCRIBE(GameResultAnimation, (Component), _background, _stripImage, _titleText, _characterImage, _glowImage,
             _victoryConfetti, _buttons, _body, _unitsLeftCount, _exceedOthers, _animated);
};

// The won chest, or the estate part, with its take button and the level's currencies.
class ChestVictoryRewardContainer : public Animated {
public:
    void Load(const LoadVictoryPanelModel& model);
    Tween Animate() override;

private:
    Ref<Text> _title;
    Ref<Object> _rareRewardContainer;
    Ref<Button> _getRewardButton;
    Ref<Object> _rewardsContainer;
    TemplateOf<RewardItem> _rewardItemPrefab;
    OrderedMap<HeroRarity, Ref<Object>> _chestsRewards;
    // Shows the estate part's own picture.
    Ref<Image> _specialReward;
    std::vector<Ref<RewardItem>> _items;

    DESCRIBE(ChestVictoryRewardContainer, (Animated), _title, _rareRewardContainer, _getRewardButton, _rewardsContainer,
             _rewardItemPrefab, _chestsRewards, _specialReward);
};

// A banner that shows for a while, plays its way out and goes.
class StartMissionView : public BaseUI {
private:
    void OnStart() override { Run(); }
    Task<> Run();

    float _activeTime = 1.5f;
    Ref<Object> _content;

    DESCRIBE(StartMissionView, (BaseUI), _activeTime, _content);
};

// A pop of scale: from nothing past full size and back, as the result screens bring in each part.
Tween Pop(Scope* scope, Ref<Object> object, Ease ease);

} // namespace greenhold::battle
