#pragma once

#include <functional>
#include <span>
#include <vector>

#include "engine/base/OrderedMap.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/campaign/heroes/HeroName.h"
#include "game/economy/supplies/SupplyType.h"

namespace greenhold {

class Storages;

// A close button in the colours of a rarity, which does one thing at a time.
class ColorCloseButton : public Component {
public:
    void UpdateColors(HeroRarity rarity);
    void SetClickHandler(std::function<void()> action) { _action = std::move(action); }
    Button& GetButton() const { return *_button; }
    void Validate() const;

private:
    struct Colors {
        Colour Inner;
        Colour Outer;

        DESCRIBE(Colors, (), Inner, Outer);
    };

    void OnCreate() override;

    Ref<Button> _button;
    Ref<Graphic> _inner;
    Ref<Graphic> _outer;
    OrderedMap<HeroRarity, Colors> _colors;
    std::function<void()> _action;

    DESCRIBE(ColorCloseButton, (Component), _button, _inner, _outer, _colors);
};

// A shop's bar: live counters of supplies, a counter of one hero's cards, and the close button.
class ResourcesView : public Component {
public:
    void Load(Storages& storages) { _storages = &storages; }
    // Happens by itself on enabling, once there are storages.
    void BindResources();

    void ShowCards() { _heroCardsCount->Owner().Parent()->SetActive(true); }
    void HideCards() { _heroCardsCount->Owner().Parent()->SetActive(false); }
    void SetHeroCardsCount(Sprite* icon, int count, bool withAnimation);
    void SetHeroCardsCount(int count) { SetHeroCardsCount(_heroCardIcon->GetSprite(), count, true); }

    void SetCloseHandler(std::function<void()> action) { _closeButton->SetClickHandler(std::move(action)); }
    void UpdateCloseButtonColors(HeroRarity rarity) { _closeButton->UpdateColors(rarity); }
    void ShowCloseButton() { _closeButton->Owner().SetActive(true); }
    void HideCloseButton() { _closeButton->Owner().SetActive(false); }
    Button& CloseButton() const { return _closeButton->GetButton(); }

    void Animate(Object& counter);
    void Validate() const;

private:
    void OnEnable() override { BindResources(); }
    void OnDisable() override { _following.CancelWork(); }

    OrderedMap<SupplyType, Ref<Text>> _counters;
    Ref<Text> _heroCardsCount;
    Ref<Image> _heroCardIcon;
    Ref<ColorCloseButton> _closeButton;

    Storages* _storages = nullptr;
    Scope _following{this};

    DESCRIBE(ResourcesView, (Component), _counters, _heroCardsCount, _heroCardIcon, _closeButton);
};

// Slides a shop's popup in from below and out again. Its buttons are locked meanwhile.
class PopupAnimations : public Component {
public:
    // Activates the popup's object; `Hide` deactivates it at its end.
    void Show();
    void Hide();
    bool IsPlaying() const { return _isPlaying; }
    void Validate() const;

private:
    void OnDisable() override { _playing.CancelWork(); }
    void LockButtons(bool locked);
    Tween Slide(float y, float seconds);
    Tween FadeBackground(float alpha);
    float HiddenY() const;

    float _positionY = 0;
    Ref<Object> _closeButton;
    Ref<Rect> _popup;
    Ref<Graphic> _background;
    Ref<CanvasGroup> _popupGroup;
    // Over all of the popup's buttons, whose own `Interactable` stays free to say what can be afforded.
    Ref<CanvasGroup> _buttons;

    bool _isPlaying = false;
    Scope _playing{this};

    DESCRIBE(PopupAnimations, (Component), _positionY, _closeButton, _popup, _background, _popupGroup, _buttons);
};

// One star of a hero's grade, which fills a third at a time.
class Star : public Component {
public:
    static constexpr int Parts = 3;

    void FillFull();
    // -1 leaves it empty.
    void Fill(int state);
    void ShowNextStarPart(int index);
    void HideNextStarPart();
    void Validate() const;

private:
    void OnDisable() override { _animation.Kill(); }
    void SwitchTo(int state);

    Ref<Object> _background;
    Ref<Image> _nextStarPart;
    // The last is the full star.
    std::vector<Ref<Object>> _fillStars;
    Tween _animation;

    DESCRIBE(Star, (Component), _background, _nextStarPart, _fillStars);
};

// A hero has one part more than its grade.
namespace StarFillUtility {

void LoadStars(std::span<Star* const> stars, int parts);
// Also pulses the part that comes next.
void LoadStarsWithNextStarPart(std::span<Star* const> stars, int parts);
// Those of a templates/shop/stars.
std::vector<Star*> StarsOf(const Object& row);

} // namespace StarFillUtility

// Grows its object from nothing whenever it is shown.
class ScaleInOnEnable : public Component {
    void OnEnable() override;

    DESCRIBE(ScaleInOnEnable, (Component));
};

// Where a hero's battle power comes from.
class BattlePowerInfoView : public Component {
public:
    void Load(int heroPower, int buildingsPower);
    void Validate() const;

private:
    Ref<Text> _heroPowerValueText;
    Ref<Text> _buildingsValueText;

    DESCRIBE(BattlePowerInfoView, (Component), _heroPowerValueText, _buildingsValueText);
};

} // namespace greenhold
