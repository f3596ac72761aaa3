#pragma once

#include <memory>
#include <vector>

#include "game/presentation/windows/WindowsManager.h"

namespace greenhold {

// Keeps a layer of windows in a wanted shape for as long as it lives.
class WindowsRule : public Scope {};

// Opens a window at once, and again whenever its layer becomes empty.
class DefaultWindowRuleInLayer : public WindowsRule {
public:
    DefaultWindowRuleInLayer(WindowsManager& windowsManager, WindowKey defaultWindowKey, WindowLayer layer);
};

// Dims the world behind the windows of a layer, and closes the current one when the dimming is tapped.
class BackgroundForModalWindowsRule : public WindowsRule {
public:
    // The background's object also carries a button. The exceptions are windows that need no background.
    BackgroundForModalWindowsRule(WindowsManager& windowsManager, WindowLayer layer, std::vector<WindowKey> exceptions,
                                  CanvasGroup& background);

private:
    bool IsBackgroundNeeded() const;
    void OnLayerChanged(WindowLayer layer);
    void OnBackgroundClicked();

    WindowsManager& _windowsManager;
    WindowLayer _layer;
    std::vector<WindowKey> _exceptions;
    Ref<CanvasGroup> _background;
};

// The settlement's rules: the main panel and the top panel are there by default, and modal windows have a background.
// Owned by the scene's context.
class WindowsRulesForMainScene : public Service, public IInitializable, public IDisposable {
public:
    WindowsRulesForMainScene(Ref<CanvasGroup> modalBackground, WindowsManager& windowsManager)
        : _windowsManager(windowsManager), _modalBackground(modalBackground) {}

    void Initialize() override;
    void Dispose() override { _rules.clear(); }

private:
    WindowsManager& _windowsManager;
    Ref<CanvasGroup> _modalBackground;
    std::vector<std::unique_ptr<WindowsRule>> _rules;
};

} // namespace greenhold
