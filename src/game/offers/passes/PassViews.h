#pragma once

#include "game/campaign/shop/ShopWindow.h"
#include "game/offers/OfferViews.h"
#include "game/offers/passes/DailyPasses.h"

namespace greenhold {

class GameObserversUpdater;
class OfferButton;
class OfferSystem;

// The passes' buy buttons, or the countdown of a pass that runs. Shared by the shop's tab and the passes' popup.
class PassOffersView : public Component {
public:
    void Inject(DailyPassSystem& passes) { _passes = &passes; }
    void CheckContent() const override;

    void Refresh();
    void Stop();

private:
    struct Pass {
        const OfferData* Offer = nullptr;
        Ref<OfferButton> Button;
        Ref<Object> Timer;
        Ref<Text> TimerText;
        // Where the day's rewards are laid out, when the view shows them.
        Ref<Object> DailyRewards;

        DESCRIBE(Pass, (), Offer, Button, Timer, TimerText, DailyRewards);
    };

    void OnCreate() override;
    void RefreshPass(Pass& pass, Scope& countdown);
    Task<> Countdown(std::string productId, Ref<Text> text);

    Pass _monthly;
    Pass _weekly;
    TemplateOf<OfferRewardCell> _rewardTemplate;

    DailyPassSystem* _passes = nullptr;
    Scope _monthlyCountdown{this};
    Scope _weeklyCountdown{this};

    DESCRIBE(PassOffersView, (Component), _monthly, _weekly, _rewardTemplate);
};

// The shop's page of the passes.
class DailyPassesShopTab : public ShopTab {
public:
    void Show() override;
    void Hide() override;

private:
    Ref<Object> _container;
    Ref<PassOffersView> _offers;

    DESCRIBE(DailyPassesShopTab, (ShopTab), _container, _offers);
};

// The HUD's way to the passes, once they are open and while one is still to buy.
class DailyPassesButton : public Component {
public:
    void Inject(DailyPassSystem& passes, GameObserversUpdater& triggers);

private:
    void OnCreate() override;
    void OnEnable() override { Refresh(); }
    void Refresh();
    void Opened();

    GameObserver* _gameObserver = nullptr;
    DailyPassSystem* _passes = nullptr;
    GameObserversUpdater* _triggers = nullptr;

    DESCRIBE(DailyPassesButton, (Component), _gameObserver);
};

// Sells the two passes, or says how long a bought one still runs.
class DailyPassOffersPopup : public Window {
private:
    void BeforeAnimationPlay() override { _offers->Refresh(); }
    void UnloadResources() override;

    Ref<PassOffersView> _offers;

    DESCRIBE(DailyPassOffersPopup, (Window), _offers);
};

// The box of the shop that sells the end of the ads: shown while nothing at all has been bought, since any purchase
// ends them.
class NoAdsContainer : public Component {
public:
    void Inject(OfferSystem& offers, WindowsManager& windows);

private:
    void OnCreate() override;
    void OnEnable() override { Refresh(); }
    void Refresh();

    Ref<Object> _box;
    Ref<Button> _infoButton;

    OfferSystem* _offers = nullptr;
    WindowsManager* _windows = nullptr;

    DESCRIBE(NoAdsContainer, (Component), _box, _infoButton);
};

} // namespace greenhold
