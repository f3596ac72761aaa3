#pragma once

#include "engine/async/Task.h"
#include "engine/base/Event.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace greenhold {

class Ads;
class AdsAccessor;
class Button;
class Image;
class Rect;
class Sprite;
class Text;
struct AdsAccessConfig;

// A button that offers a reward for an ad, a token or a free first time, and shows which of them applies, or how long
// the cooldown still runs. It grants nothing itself: its feature does, on `AdsResult`. See "templates/ads/ad-button".
class AdsButton : public Component {
public:
    void Inject(Ads& ads);

    void CheckContent() const override;

    void SetAccessConfig(AdsAccessConfig* config);
    void RefreshAvailable();
    // An ad is loaded.
    bool IsReady() const;
    bool CanWatchForFree() const;

    // True: grant the reward.
    Event<bool> AdsResult;
    // For any rewarded ad, not only this button's.
    Event<> AdsStarted;
    // With whether it can be pressed.
    Event<bool> StateChanged;

private:
    void OnEnable() override { RefreshAvailable(); }

    void WatchAccessor();
    bool IsAvailable() const;
    void UpdateUIState();
    Task<> StartCountdown();
    void HandleButtonClick();
    Task<> ShowAd();
    Task<> ShowLoadingAdAnimation();
    void SetLoading(bool loading);
    void ShowNoAvailableAdsPanel();
    void HandleAdCallback(bool success);

    float _showAdDelay = 0;
    AdsAccessConfig* _accessConfig = nullptr;
    Ref<Image> _mainIcon;
    Ref<Button> _button;
    Sprite* _tokenAdsIcon = nullptr;
    Sprite* _defaultAdsIcon = nullptr;
    Ref<Text> _normalText;
    Ref<Object> _normalIcon;
    Ref<Object> _normalLook;
    Ref<Text> _lockText;
    Ref<Object> _lockIcon;
    Ref<Object> _lockLook;
    Ref<Object> _tokenRoot;
    Ref<Text> _tokenCountText;
    Ref<Rect> _notAvailableAdsPanel;
    Vec2 _notAvailableAdsDefPos{};
    Vec2 _notAvailableAdsEndPos{};
    Ref<Object> _loadingOverlay;

    Ads* _ads = nullptr;
    AdsAccessor* _adsAccessor = nullptr;
    Scope _watchingAccessor{this};
    Scope _spinning{this};
    Task<> _countdown;
    Task<> _adWait;
    Tween _panelMove;

    DESCRIBE(AdsButton, (Component), _showAdDelay, _accessConfig, _mainIcon, _button, _tokenAdsIcon, _defaultAdsIcon,
             _normalText, _normalIcon, _normalLook, _lockText, _lockIcon, _lockLook, _tokenRoot, _tokenCountText,
             _notAvailableAdsPanel, _notAvailableAdsDefPos, _notAvailableAdsEndPos, _loadingOverlay);
};

} // namespace greenhold
