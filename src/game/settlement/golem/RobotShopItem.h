#pragma once

#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/localization/LocalizationStrings.h"

namespace greenhold {
class AdsCounter;
class Graphic;
class Image;
class ScenesSwitcher;
class Sprite;
} // namespace greenhold

namespace greenhold::settlement {

class GolemConstructor;
class GolemShop;
struct GolemSettings;

// The shop's card of the golem (`GolemShop` sells it): every part of this location that is still missing, at once,
// for gems, with how far the ads watched here have brought it. It is gone once every part is on.
class RobotShopItem : public Component {
public:
    void Inject(GolemShop& shop, GolemConstructor& constructor, const GolemSettings& settings, AdsCounter& adsCounter,
                ScenesSwitcher& scenes);
    void CheckContent() const override;

    // Buys the parts; with too few gems only the hint shows.
    void Purchase();

private:
    void OnEnable() override;
    void OnStart() override;
    void OnDestroy() override;
    void Refresh();

    Ref<Button> _buyButton;
    Ref<Graphic> _adsSlider;
    Ref<Text> _adsText;
    Ref<Text> _priceText;
    Ref<Image> _robotIcon;
    Sprite* _robotLoc1 = nullptr;
    Sprite* _robotLoc2 = nullptr;
    Ref<Text> _robotName;
    TextKey _robotNameKey1;
    TextKey _robotNameKey2;
    Ref<CanvasGroup> _crystalRequirementPanel;
    Vec2 _crystalRequirementDefPos{0};

    GolemShop* _shop = nullptr;
    GolemConstructor* _constructor = nullptr;
    const GolemSettings* _settings = nullptr;
    AdsCounter* _adsCounter = nullptr;
    ScenesSwitcher* _scenes = nullptr;
    Tween _panelMove;

    DESCRIBE(RobotShopItem, (Component), _buyButton, _adsSlider, _adsText, _priceText, _robotIcon, _robotLoc1,
             _robotLoc2, _robotName, _robotNameKey1, _robotNameKey2, _crystalRequirementPanel,
             _crystalRequirementDefPos);
};

} // namespace greenhold::settlement
