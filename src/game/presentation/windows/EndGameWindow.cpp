/*
 * Quits the application through the global `AppLifetime` when the window is told to close the
 * game.
 */
#include "game/presentation/windows/EndGameWindow.h"

#include "engine/base/Global.h"
#include "game/core/saves/AppLifetime.h"

namespace greenhold {

REGISTER(EndGameWindow);

void EndGameWindow::CloseApp() {
    Global<AppLifetime>().Quit();
}

} // namespace greenhold
