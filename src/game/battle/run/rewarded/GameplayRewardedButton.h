#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/assets/Colour.h"
#include "engine/base/Event.h"
#include "engine/base/OrderedMap.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/battle/ui/BaseUI.h"

namespace greenhold {
class Ads;
class AdsAccessor;
struct AdsAccessConfig;
} // namespace greenhold

namespace greenhold::battle {

class GameplayRewardedButton;

// What a helper's button shows, as the distributor sees it now.
struct GameplayRewardedButtonModel {
    std::string Id;
    int BattlesCount = 0;
    bool IsTimerEnabled = false;
    // Its lesson is running: the first use is free.
    bool IsFree = false;
    // Switched on for this battle.
    bool IsActive = false;
    TemplateOf<GameplayRewardedButton> ButtonPrefab;
};

enum class GameplayRewardedButtonStateName {
    None,
    Free,
    Active,
    ActiveFree,
    Countdown,
    AdsAvailable,
    AdsDisabled,
    AdsTokenAvailable
};
DESCRIBE_ENUM(GameplayRewardedButtonStateName, None, Free, Active, ActiveFree, Countdown, AdsAvailable, AdsDisabled,
              AdsTokenAvailable);

// The looks of a helper's button, one at a time.
class GameplayRewardedButtonStates {
public:
    explicit GameplayRewardedButtonStates(GameplayRewardedButton& button) : _button(button) {}

    void SetupFree();
    void SetupActive();
    void SetupNotActive();
    void SetupActiveFree();
    void SetupCountdown();
    void SetupAdsAvailable();
    void SetupAdsDisabled();
    void SetupTokenAvailable();

    GameplayRewardedButtonStateName Name = GameplayRewardedButtonStateName::None;

private:
    // What each look shows; an empty optional leaves that part as it is.
    struct Look {
        GameplayRewardedButtonStateName Name;
        bool Interactable;
        bool Count;
        bool AdsIcon;
        bool Timer;
        std::optional<bool> Token;
        bool Active;
        bool Enabled;
    };
    void Apply(const Look& look);

    GameplayRewardedButton& _button;
};

// One helper's button on the squad-building screen: its charges, whether it is on or free, the ad or token that buys
// it, and the countdown. A press runs the distributor's action and, where the distributor asks for it, the ad or the
// token, whose outcome is `AdsResult`. See "templates/battle/rewarded/speed-up-button".
class GameplayRewardedButton : public Component {
public:
    void Inject(Ads& ads);
    void CheckContent() const override;

    void Setup(const GameplayRewardedButtonModel& model);
    void UpdateState(const GameplayRewardedButtonModel& model);
    void SetActive(bool isActive, bool isFree);
    void UpdateTime(const std::string& time);
    void SetUsageCount(int count);
    // The action alone, then the token or, with `addAds`, the ad.
    void SetClickHandler(std::function<void()> action, bool addAds);
    void AddClickHandler(std::function<void()> action);
    void SetAdsResultHandler(std::function<void(bool)> handler);

    const std::string& Id() const { return _id; }
    GameplayRewardedButtonStateName StateName() const {
        return _states ? _states->Name : GameplayRewardedButtonStateName::None;
    }
    AdsAccessor* CurrentAdsAccessor() const { return _adsAccessor; }
    Button& GetButton() const { return *_button; }

    // True: the reward was earned.
    Event<bool> AdsResult;

private:
    friend class GameplayRewardedButtonStates;

    void OnUpdate() override;
    void TryConsumeToken();
    void TryShowAds();
    void HandleAdCallback(bool result);
    void Show(const Ref<Object>& object, bool shown) const;
    void SetActiveEnabled(bool isEnabled) const;
    void UpdateColors(bool isEnabled);

    Ref<Button> _button;
    Ref<Object> _icon;
    Ref<Object> _countContainer;
    Ref<Text> _countText;
    std::vector<Ref<Object>> _active;
    Ref<Object> _adsIcon;
    Ref<Object> _timerContainer;
    Ref<Text> _timerText;
    // Take the disabled colour in the looks that cannot be pressed, and their own again in the others.
    std::vector<Ref<Graphic>> _disabledImages;
    Colour _disabledImagesColor{0.55f, 0.55f, 0.55f, 1};
    Colour _disabledColor{0.8f, 0.8f, 0.8f, 1};
    Colour _enabledColor = Colour::White();
    std::vector<Ref<Text>> _disabledTexts;
    AdsAccessConfig* _accessConfig = nullptr;
    Ref<Object> _tokenIcon;
    Ref<Text> _tokenCountText;

    Ads* _ads = nullptr;
    AdsAccessor* _adsAccessor = nullptr;
    std::unique_ptr<GameplayRewardedButtonStates> _states;
    std::string _id;
    GameplayRewardedButtonModel _model;
    std::vector<Colour> _ownColours;
    Scope _clicks{this};
    Scope _results{this};

    DESCRIBE(GameplayRewardedButton, (Component), _button, _icon, _countContainer, _countText, _active, _adsIcon,
             _timerContainer, _timerText, _disabledImages, _disabledImagesColor, _disabledColor, _enabledColor,
             _disabledTexts, _accessConfig, _tokenIcon, _tokenCountText);
};

// The row of the helpers' buttons, which the distributor fills and keeps up to date. A button made here is injected
// as any object of the scene is.
class RewardedItemsButtonsView : public BaseUI {
public:
    GameplayRewardedButton& CreateButton(const GameplayRewardedButtonModel& model);
    void SetButtonActive(const std::string& id, bool active);
    void TrySetTime(const std::string& id, const std::string& time);
    void UpdateButtonState(const std::string& id, const GameplayRewardedButtonModel& model);
    void UpdateButtonActiveState(const std::string& id, bool active, bool free);
    void UpdateButtonUsageCount(const std::string& id, int count);
    // Null when the helper has no button here.
    GameplayRewardedButton* GetItem(const std::string& id) const;
    void Lock();
    void Unlock();

private:
    Ref<Object> _container;
    OrderedMap<std::string, Ref<GameplayRewardedButton>> _buttons;

    DESCRIBE(RewardedItemsButtonsView, (BaseUI), _container);
};

} // namespace greenhold::battle
