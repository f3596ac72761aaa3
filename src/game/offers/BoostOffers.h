#pragma once

#include "game/presentation/windows/Window.h"

namespace greenhold {

class Button;
class OfferButton;
struct OfferData;
class OfferSystem;
class WindowsManager;

// The panel of a paid boost inside a feature's window: the boost's buy button, and the button that opens the window
// telling what it gives. The feature's window shows the panel while the boost is for sale.
class BoostOfferPanel : public Component {
public:
    void Inject(WindowsManager& windows) { _windows = &windows; }
    void CheckContent() const override;

private:
    void OnCreate() override;
    void OpenInfo();

    OfferData* _offer = nullptr;
    Ref<OfferButton> _offerButton;
    Ref<Button> _infoButton;
    WindowKey _infoPopup{};
    WindowsManager* _windows = nullptr;

    DESCRIBE(BoostOfferPanel, (Component), _offer, _offerButton, _infoButton, _infoPopup);
};

// The window that a boost's window stands in for, opened again as it goes.
struct BoostOfferInfoContent : WindowContent {
    explicit BoostOfferInfoContent(WindowKey returnTo) : ReturnTo(returnTo) {}
    WindowKey ReturnTo;
};

// What a paid boost gives, with its buy button. It closes itself once the boost is bought. Opened from a feature's
// window, which its layer closes, it opens that window again as it goes.
class BoostOfferInfoPopup : public Window {
public:
    void Inject(OfferSystem& offers, WindowsManager& windows) {
        _offers = &offers;
        _windows = &windows;
    }
    void CheckContent() const override;

private:
    void OnCreate() override;
    Task<> LoadResources(Scope* operation) override;
    void UnloadResources() override;

    OfferData* _targetOffer = nullptr;
    Ref<OfferButton> _offerButton;
    OfferSystem* _offers = nullptr;
    WindowsManager* _windows = nullptr;

    DESCRIBE(BoostOfferInfoPopup, (Window), _targetOffer, _offerButton);
};

// The investment's boost: every return fifteen times over.
class InvestOfferInfoPopup : public BoostOfferInfoPopup {
    DESCRIBE(InvestOfferInfoPopup, (BoostOfferInfoPopup));
};

// The offline reward's boost: a longer time away counted.
class OfflineRewardOfferInfoPopup : public BoostOfferInfoPopup {
    DESCRIBE(OfflineRewardOfferInfoPopup, (BoostOfferInfoPopup));
};

} // namespace greenhold
