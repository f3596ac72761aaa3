#pragma once

#include "engine/ui/Widget.h"
#include "game/presentation/windows/Window.h"

namespace greenhold {
class WindowsManager;
}

namespace greenhold::settlement {

// The settlement's buttons.
class MainPanel : public Window {
public:
    void Inject(WindowsManager& windowsManager);

    void ToggleCraftButtonVisibility(bool isVisible);

private:
    Ref<CanvasGroup> _craftButtonGroup;

    DESCRIBE(MainPanel, (Window), _craftButtonGroup);
};

} // namespace greenhold::settlement
