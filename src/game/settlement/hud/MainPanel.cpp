#include "game/settlement/hud/MainPanel.h"

#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "game/presentation/windows/WindowsManager.h"

namespace greenhold::settlement {

void MainPanel::Inject(WindowsManager& windowsManager) {
    _craftButtonGroup->Owner().Require<Button>().Clicked.Subscribe(
        this, [&windowsManager] { windowsManager.Open(WindowKey::CraftWindow); });
}

void MainPanel::ToggleCraftButtonVisibility(bool isVisible) {
    _craftButtonGroup->Owner().SetActive(isVisible);
}

REGISTER(MainPanel);

} // namespace greenhold::settlement
