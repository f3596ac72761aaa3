/*
 * Fills the scene's container with its windows and the services around them. One installer makes a
 * sleeping window from each listed template and hands the keyed set to the `WindowsManager`; the
 * other binds the rules that open windows through that manager.
 */
#include "game/presentation/windows/WindowsInstallers.h"

#include "engine/ui/Button.h"
#include "game/presentation/widgets/ChatBubbles.h"
#include "game/presentation/widgets/UIToggler.h"
#include "game/presentation/windows/WindowsRules.h"

namespace greenhold {
namespace {

// After the manager, which has the default order.
constexpr int RulesOrder = 1000;

} // namespace

REGISTER(WindowsList);
REGISTER(WindowsLoaderAndInstaller);
REGISTER(BasicUIInstaller);

void WindowsLoaderAndInstaller::Install(Container& container) {
    WindowsManager::Windows windows;
    // Keeps a new window from being active in the scene between its creation and its own
    // `SetActive(false)`.
    _parent->SetActive(false);
    for (const auto& [key, source] : _windowsList->List) {
        Window& window = Instantiate(source, _parent.Get());
        window.Owner().SetActive(false);
        container.BindInstance(window);
        windows[key] = window;
    }
    _parent->SetActive(true);
    container.Bind<WindowsManager>(std::move(windows));
}

void WindowsLoaderAndInstaller::Validate() const {
    if (!_windowsList || !_parent) throw Error("The installer needs a windowsList and a parent");
}

void BasicUIInstaller::Install(Container& container) {
    // The rules open windows as they initialize, by which time the manager has subscribed to their
    // `CloseRequested`.
    container.Bind<WindowsRulesForMainScene>(_windowsBg).WithOrder(RulesOrder);
    container.BindInstance(Owner().Require<UIToggler>());
    if (auto* bubbles = Owner().GetInChildren<ChatBubblesFactory>()) container.BindInstance(*bubbles);
}

void BasicUIInstaller::CheckContent() const {
    _windowsBg->Owner().Require<Button>();
    Owner().Require<UIToggler>();
}

} // namespace greenhold
