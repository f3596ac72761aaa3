/*
 * Reacts to `LayerChanged` to keep layers filled and the modal background in step with them. A
 * rule subscribes in its constructor under its own scope, so clearing `_rules` in `Dispose` ends
 * its hold on the manager. `Initialize` puts the default windows up first; the background rule
 * then follows the modal layer, with the main panel as its one exception.
 */
#include "game/presentation/windows/WindowsRules.h"

#include <algorithm>

#include "engine/scene/Object.h"
#include "engine/ui/Button.h"

namespace greenhold {

DefaultWindowRuleInLayer::DefaultWindowRuleInLayer(WindowsManager& windowsManager, WindowKey defaultWindowKey,
                                                   WindowLayer layer) {
    // `Open` goes by the window's own layer, and `layer` only picks the changes to watch, so the
    // two must agree.
    windowsManager.LayerChanged.Subscribe(this, [=, &windowsManager](WindowLayer changed) {
        if (changed == layer && !windowsManager.IsAnyWindowOpened(layer)) windowsManager.Open(defaultWindowKey);
    });
    // Raises `LayerChanged` in turn, but the handler above then finds the layer occupied and does
    // not open the window again.
    windowsManager.Open(defaultWindowKey);
}

BackgroundForModalWindowsRule::BackgroundForModalWindowsRule(WindowsManager& windowsManager, WindowLayer layer,
                                                             std::vector<WindowKey> exceptions, CanvasGroup& background)
    : _windowsManager(windowsManager), _layer(layer), _exceptions(std::move(exceptions)), _background(background) {
    _windowsManager.LayerChanged.Subscribe(this, &BackgroundForModalWindowsRule::OnLayerChanged);
    background.Owner().Require<Button>().Clicked.Subscribe(this, &BackgroundForModalWindowsRule::OnBackgroundClicked);
}

bool BackgroundForModalWindowsRule::IsBackgroundNeeded() const {
    const Window* current = _windowsManager.GetTopWindowOnLayer(_layer);
    // An exception that is still loading does not count as opening, but it is current already.
    return current && std::ranges::none_of(_exceptions, [&](WindowKey key) {
               return key == current->Key() || _windowsManager.IsWindowOpenedOrOpening(key);
           });
}

void BackgroundForModalWindowsRule::OnLayerChanged(WindowLayer layer) {
    if (layer == _layer) _background->Owner().SetActive(IsBackgroundNeeded());
}

void BackgroundForModalWindowsRule::OnBackgroundClicked() {
    // The check also makes the dereference valid, as it is true only while the layer has a current
    // window.
    if (IsBackgroundNeeded()) _windowsManager.Close(*_windowsManager.GetTopWindowOnLayer(_layer));
}

void WindowsRulesForMainScene::Initialize() {
    using enum WindowLayer;
    _rules.push_back(std::make_unique<DefaultWindowRuleInLayer>(_windowsManager, WindowKey::MainPanel, ModalWindow));
    _rules.push_back(std::make_unique<DefaultWindowRuleInLayer>(_windowsManager, WindowKey::TopPanel, Default));
    _rules.push_back(std::make_unique<BackgroundForModalWindowsRule>(
        _windowsManager, ModalWindow, std::vector{WindowKey::MainPanel}, *_modalBackground));
}

} // namespace greenhold
