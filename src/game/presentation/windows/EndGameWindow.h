#pragma once

#include "engine/ui/Button.h"
#include "game/presentation/windows/Window.h"

namespace greenhold {

// Says goodbye, with a button that leaves the game.
class EndGameWindow : public Window, public IButtonListener {
public:
    void CloseApp();

private:
    void OnButtonClicked() override { CloseApp(); }

    DESCRIBE(EndGameWindow, (Window));
};

} // namespace greenhold
