/*
 * Connects the approve and discard buttons to the BuildingMover and keeps the approve button in
 * step with whether the current position is valid. The subscriptions are made once, on creation,
 * while each opening attaches the window to the mover's current view. The main panel's craft
 * button is hidden from opening until the resources are unloaded.
 */
#include "engine/ui/Button.h"
#include "game/presentation/widgets/WorldCanvas.h"
#include "game/presentation/windows/Window.h"
#include "game/settlement/construction/BuildingMover.h"
#include "game/settlement/hud/MainPanel.h"

namespace greenhold::settlement {
namespace {

// Approve and discard, just below the building that is being moved.
class BuildingMoverWindow : public Window {
public:
    void Inject(BuildingMover& mover, MainPanel& mainPanel) {
        _mover = &mover;
        _mainPanel = &mainPanel;
    }

    void Validate() const {
        if (!_okButtonGroup || !_discardButton || !_toWorldAttacher)
            throw Error("it needs an okButtonGroup, a discardButton and a toWorldAttacher");
    }

private:
    void OnCreate() override {
        // The Button is required on the very object that carries the CanvasGroup, so that dimming
        // the group also blocks the click.
        _okButtonGroup->Owner().Require<Button>().Clicked.Subscribe(this, [this] { _mover->TryApprove(); });
        _discardButton->Clicked.Subscribe(this, [this] { _mover->Discard(); });
        _mover->PositionChanged.Subscribe(this, &BuildingMoverWindow::ShowValidity);
    }

    void BeforeSetActive() override {
        _mainPanel->ToggleCraftButtonVisibility(false);
        _toWorldAttacher->AttachedTransform = _mover->View();
        _toWorldAttacher->Offset = {0, -3, 0};
        // PositionChanged reports only later moves, so the starting position has to be checked
        // here.
        ShowValidity(_mover->IsPositionValid());
    }

    // Pushed aside by another window, it must not leave the player in a move that nothing can end.
    void BeforeClosing() override { _mover->Discard(); }

    // Counterpart of BeforeSetActive: without it the craft button would stay hidden after the
    // move.
    void UnloadResources() override {
        _mainPanel->ToggleCraftButtonVisibility(true);
        Window::UnloadResources();
    }

    void ShowValidity(bool isValid) {
        _okButtonGroup->Interactable = isValid;
        _okButtonGroup->Alpha = isValid ? 1 : 0.5f;
    }

    Ref<CanvasGroup> _okButtonGroup;
    Ref<Button> _discardButton;
    Ref<ToWorldAttacher> _toWorldAttacher;
    BuildingMover* _mover = nullptr;
    MainPanel* _mainPanel = nullptr;

    DESCRIBE(BuildingMoverWindow, (Window), _okButtonGroup, _discardButton, _toWorldAttacher);
};

REGISTER(BuildingMoverWindow);

} // namespace
} // namespace greenhold::settlement
