#include "game/settlement/tutorials/TutorialStep.h"

#include <map>

#include "engine/di/Container.h"
#include "game/campaign/chests/TreasureShop.h"
#include "game/campaign/heroes/HeroesShop.h"
#include "game/core/triggers/GameObserver.h"
#include "game/presentation/windows/WindowsManager.h"
#include "game/settlement/hud/MainPanel.h"

namespace greenhold::settlement {
namespace {

std::map<std::string, TutorialStepTypes::Factory>& Factories() {
    static std::map<std::string, TutorialStepTypes::Factory> factories;
    return factories;
}

} // namespace

REGISTER(TutorialStepData);

void TutorialStepData::Validate() const {
    if (Id <= 0) throw Error("id must be above 0");
    if (!UnlockTrigger) throw Error("unlockTrigger is needed");
    if (!TutorialStepTypes::Has(ClassType)) throw Error("there is no tutorial step '{}'", ClassType);
}

bool TutorialStep::SpecialWindowShown() const {
    return _windows->IsAnyWindowOpened(WindowLayer::Popup) || FullScreenShopShown();
}

bool TutorialStep::FullScreenShopShown() const {
    const Window* shop = _windows->FindWindow(WindowKey::ShopWindow);
    return (_heroesShop && _heroesShop->IsEnabled()) || (_treasureShop && _treasureShop->IsShowing()) ||
           (shop && shop->State() != WindowState::Closed);
}

bool TutorialStepTypes::Register(std::string name, Factory factory) {
    return Factories().emplace(std::move(name), std::move(factory)).second;
}

bool TutorialStepTypes::Has(const std::string& name) {
    return Factories().contains(name);
}

std::vector<std::string> TutorialStepTypes::Names() {
    std::vector<std::string> names;
    for (const auto& [name, factory] : Factories()) names.push_back(name);
    return names;
}

std::unique_ptr<TutorialStep> TutorialStepTypes::Create(Container& container, const TutorialStepData& data) {
    const auto factory = Factories().find(data.ClassType);
    if (factory == Factories().end()) throw Error("There is no tutorial step '{}'", data.ClassType);
    auto& windows = container.Resolve<WindowsManager>();
    std::unique_ptr<TutorialStep> step = factory->second(container, data);
    step->_windows = &windows;
    step->_mainPanel = &dynamic_cast<MainPanel&>(windows.GetWindow(WindowKey::MainPanel));
    step->_heroesShop = container.TryResolve<HeroesShop>();
    step->_treasureShop = container.TryResolve<TreasureShop>();
    return step;
}

} // namespace greenhold::settlement
