/*
 * Holds what the settlement's lessons have in common: the checks for something covering the view,
 * and the way from a step's registered name to a live step. Create finds the factory by name, lets
 * it build the step and only then fills in the windows, the main panel and the shops, so a step's
 * constructor cannot use them.
 */
#include "game/settlement/tutorials/TutorialStep.h"

#include "engine/di/Container.h"
#include "game/campaign/chests/TreasureShop.h"
#include "game/campaign/heroes/HeroesShop.h"
#include "game/core/triggers/GameObserver.h"
#include "game/presentation/windows/WindowsManager.h"
#include "game/settlement/hud/MainPanel.h"

namespace greenhold::settlement {

REGISTER(TutorialStepData);

void TutorialStepData::Validate() const {
    if (Id <= 0) throw Error("id must be above 0");
    if (!UnlockTrigger) throw Error("unlockTrigger is needed");
    // Called only for its throw, so that an unknown class name is caught with the data and not
    // when the lesson starts.
    TutorialStepTypes::Named(ClassType);
}

bool TutorialStep::SpecialWindowShown() const {
    const bool isHudAway = _mainPanel && !_mainPanel->Owner().IsActiveInHierarchy();
    return isHudAway || _windows->IsAnyWindowOpened(WindowLayer::Popup) || FullScreenShopShown();
}

// A missing shop counts as not shown. The shop window counts as shown in any state but Closed, so
// also while it is on its way in or out.
bool TutorialStep::FullScreenShopShown() const {
    const Window* shop = _windows->FindWindow(WindowKey::ShopWindow);
    return (_heroesShop && _heroesShop->IsEnabled()) || (_treasureShop && _treasureShop->IsShowing()) ||
           (shop && shop->State() != WindowState::Closed);
}

const TutorialStepTypes::Factory& TutorialStepTypes::Named(const std::string& name) {
    const TypeInfo* info = nullptr;
    try {
        // The lookup's own error is swallowed so that an unknown name and a type whose maker is no
        // step factory end in the same message; `any_cast` on a pointer gives null for the second.
        info = &TypeInfo::Named(name, Value(name));
    } catch (const Error&) {
    }
    const auto* factory = info ? std::any_cast<Factory>(&info->Maker) : nullptr;
    if (!factory) throw Error("There is no tutorial step '{}'", name);
    // The content check counts it as reached, as it does a type that content makes.
    detail::NoteMade(*info->Type);
    return *factory;
}

std::unique_ptr<TutorialStep> TutorialStepTypes::Create(Container& container, const TutorialStepData& data) {
    const Factory& factory = Named(data.ClassType);
    auto& windows = container.Resolve<WindowsManager>();
    std::unique_ptr<TutorialStep> step = factory(container, data);
    step->_windows = &windows;
    step->_mainPanel = &dynamic_cast<MainPanel&>(windows.GetWindow(WindowKey::MainPanel));
    // Either shop may be absent from the container, and then stays null.
    step->_heroesShop = container.TryResolve<HeroesShop>();
    step->_treasureShop = container.TryResolve<TreasureShop>();
    return step;
}

} // namespace greenhold::settlement
