#pragma once

#include <functional>
#include <vector>

#include "engine/base/OrderedMap.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/ui/BaseUI.h"
#include "game/campaign/heroes/HeroName.h"

namespace greenhold {
class Star;
}

namespace greenhold::battle {

class LevelsProgressBar;
enum class BattleButtonType;

// A place in the world where a chosen hero stands while the squad is built. It hides while one stands on it.
class SquadBuildPlacePoint : public Component {
public:
    // A figure that is gone counts as none.
    bool IsFree() const { return !Hero; }
    Vec3 Position() const { return Owner().Position(); }
    void Free() { Hero = {}; }

    int Index = 0;
    Ref<Object> Hero;

    DESCRIBE(SquadBuildPlacePoint, (Component));
};

// Lets a hero's figure be tapped off its place while the squad is built. Every hero's figure carries one.
class HeroClick : public Component, public IPressHandler {
public:
    void Setup(std::function<void(HeroName)> callback, HeroName hero) {
        _clickCallback = std::move(callback);
        HeroName = hero;
    }
    // Switched off, it lets the figure stay where it is.
    void OnPointerDown(const PointerEvent&) override {
        if (_clickCallback && IsEnabled()) _clickCallback(HeroName);
    }

    greenhold::HeroName HeroName = greenhold::HeroName::Default;

private:
    std::function<void(greenhold::HeroName)> _clickCallback;

    DESCRIBE(HeroClick, (Component));
};

// What a card of the squad-building panel shows.
struct HeroBuildingCardModel {
    HeroName Hero = HeroName::Default;
    HeroRarity Rarity = HeroRarity::Rare;
    Sprite* Icon = nullptr;
    int Level = 1;
    int Grade = 0;
    bool Selected = false;
};

// One hero that can join the squad; it is marked while the hero stands on a place.
class HeroBuildingCard : public Component, public IPressHandler {
public:
    void Load(const HeroBuildingCardModel& model, Sprite* background,
              std::function<void(HeroBuildingCard&)> selectAction);
    void Select() { _selected->SetActive(true); }
    void Deselect() { _selected->SetActive(false); }
    bool IsSelected() const { return _selected->IsActiveInHierarchy(); }
    Button& GetButton() const { return *_button; }
    void Validate() const;

    void OnPointerDown(const PointerEvent&) override { Press(0.92f); }
    void OnPointerUp(const PointerEvent&) override { Press(1); }
    void OnPointerExit(const PointerEvent&) override { Press(1); }

    int Level = 1;
    greenhold::HeroName Hero = greenhold::HeroName::Default;

private:
    void Press(float scale);

    Ref<Image> _icon;
    Ref<Image> _background;
    Ref<Text> _levelText;
    Ref<Object> _selected;
    Ref<Button> _button;
    Ref<Object> _stars;
    float _animationDuration = 0.075f;

    Tween _animation;
    Scope _clicking{this};

    DESCRIBE(HeroBuildingCard, (Component), _icon, _background, _levelText, _selected, _button, _stars,
             _animationDuration);
};

// The screen on which the player picks the squad before a battle: the level, both sides' power, the cards of the
// heroes and the start button. Made and destroyed by the squad-building state.
class SquadBuildingPanel : public BaseUI {
public:
    using SelectAction = std::function<void(HeroBuildingCard&)>;

    SquadBuildingPanel& FillCards(const std::vector<HeroBuildingCardModel>& models, const SelectAction& select);
    SquadBuildingPanel& AddCardToTop(const HeroBuildingCardModel& model, const SelectAction& select);
    SquadBuildingPanel& ClearCards();
    HeroBuildingCard* GetHeroCard(HeroName hero) const;
    Sprite* GetBackground(HeroRarity rarity) const;

    SquadBuildingPanel& SetLevel(int level);
    SquadBuildingPanel& SetEnemiesBattlePower(int value);
    SquadBuildingPanel& SetPlayerBattlePower(int value);
    SquadBuildingPanel& SetMenuClickAction(std::function<void()> action);
    SquadBuildingPanel& SetStartGameClickAction(std::function<void()> action);
    SquadBuildingPanel& ToggleButton(BattleButtonType type, bool active);
    SquadBuildingPanel& LockStartButton();
    SquadBuildingPanel& UnlockStartButton();

    LevelsProgressBar& ProgressBar() const { return *_progressBar; }
    Button& StartButton() const { return *_startButton; }
    const OrderedMap<HeroName, Ref<HeroBuildingCard>>& Cards() const { return _cards; }
    void Validate() const;

private:
    HeroBuildingCard& AddCard(const HeroBuildingCardModel& model, const SelectAction& select);

    Ref<Text> _levelText;
    Ref<Text> _enemiesBattlePower;
    Ref<Text> _playerBattlePower;
    Ref<LevelsProgressBar> _progressBar;
    Ref<Button> _startButton;
    Ref<Button> _menuButton;
    Ref<Object> _container;
    TemplateOf<HeroBuildingCard> _cardPrefab;
    Sprite* _rareBackground = nullptr;
    Sprite* _epicBackground = nullptr;
    Sprite* _legendaryBackground = nullptr;

    OrderedMap<HeroName, Ref<HeroBuildingCard>> _cards;
    Scope _startClick{this};
    Scope _menuClick{this};

    DESCRIBE(SquadBuildingPanel, (BaseUI), _levelText, _enemiesBattlePower, _playerBattlePower, _progressBar,
             _startButton, _menuButton, _container, _cardPrefab, _rareBackground, _epicBackground,
             _legendaryBackground);
};

} // namespace greenhold::battle
