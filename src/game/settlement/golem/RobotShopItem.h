#pragma once

#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/localization/LocalizationStrings.h"

namespace greenhold {
class AdsCounter;
class Graphic;
class Image;
class ISaveLoad;
class ScenesSwitcher;
class Sprite;
class Storages;
} // namespace greenhold

namespace greenhold::settlement {

class GolemConstructor;
struct GolemSettings;

// The shop's card of the golem: every part of this location that is still missing, at once, for gems, with how far
// the ads watched here have brought it. It is gone once every part is on.
class RobotShopItem : public Component {
public:
    void Inject(Storages& storages, GolemConstructor& constructor, const GolemSettings& settings,
                AdsCounter& adsCounter, ISaveLoad& saves, ScenesSwitcher& scenes);
    void CheckContent() const override;

    int Price() const { return _price; }
    // Takes the gems and puts every part on, the parts flying onto the platform; with too few gems only the hint
    // shows, and with every part on nothing happens.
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
    int _price = 600;
    Ref<Image> _robotIcon;
    Sprite* _robotLoc1 = nullptr;
    Sprite* _robotLoc2 = nullptr;
    Ref<Text> _robotName;
    TextKey _robotNameKey1;
    TextKey _robotNameKey2;
    Ref<CanvasGroup> _crystalRequirementPanel;
    Vec2 _crystalRequirementDefPos{0};

    Storages* _storages = nullptr;
    GolemConstructor* _constructor = nullptr;
    const GolemSettings* _settings = nullptr;
    AdsCounter* _adsCounter = nullptr;
    ISaveLoad* _saves = nullptr;
    ScenesSwitcher* _scenes = nullptr;
    Tween _panelMove;

    DESCRIBE(RobotShopItem, (Component), _buyButton, _adsSlider, _adsText, _priceText, _price, _robotIcon, _robotLoc1,
             _robotLoc2, _robotName, _robotNameKey1, _robotNameKey2, _crystalRequirementPanel,
             _crystalRequirementDefPos);
};

} // namespace greenhold::settlement
