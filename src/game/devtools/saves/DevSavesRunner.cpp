#include "game/devtools/saves/DevSavesRunner.h"

#include "engine/async/Waits.h"
#include "engine/input/Input.h"
#include "engine/scene/Template.h"
#include "game/core/cheats/DeveloperMode.h"
#include "game/devtools/saves/DevSavesWindow.h"

namespace greenhold {

REGISTER(DevSavesRunner);

void DevSavesRunner::Inject(DevSavesStartup& startup) {
    _startup = &startup;
}

void DevSavesRunner::RunProcess() {
    if (!IsCheats::Enabled()) _startup->IsAlreadyInit = true;
    // An earlier start of this run has decided; when this one has, its own wait answers.
    if (_showOnStart && _startup->IsAlreadyInit && !_isDeciding) _isReady = true;
}

void DevSavesRunner::OnStart() {
    Begin();
}

Task<> DevSavesRunner::Begin() {
    if (!_showOnStart) {
        // It wakes with a settlement's entry point, before that scene's context could give it anything.
        if (_startup) _startup->IsAlreadyInit = true;
        if (!_savesDownloading) _ready = true;
        co_return;
    }
    // The window is never offered to a player, nor twice in a run, whichever of this and `RunProcess` comes first.
    if (!IsCheats::Enabled() || _startup->IsAlreadyInit) {
        _startup->IsAlreadyInit = true;
        _isReady = true;
        co_return;
    }
    _startup->IsAlreadyInit = true;
    _isDeciding = true;
    if (_savesDownloading) co_return;

    bool isAsked = false;
    co_await Until(
        [&isAsked] {
            const Input& input = Global<Input>();
            return isAsked = input.WasPressed(Key{'s'}) || input.Touches().size() >= TouchesToAsk;
        },
        _delayTime);
    if (isAsked)
        ShowSaves();
    else
        _isReady = true;
}

void DevSavesRunner::ShowSaves() {
    DevSavesWindow& window = Instantiate(_windowTemplate, _ui.Get());
    window.Closed.Subscribe(this, &DevSavesRunner::CloseWindow);
}

void DevSavesRunner::CloseWindow() {
    Owner().SetActive(false);
    _isReady = true;
}

Task<> DevSavesRunner::DownloadForcedSaves(std::string name) {
    _savesDownloading = true;
    DevSavesAPI api;
    co_await api.DownloadFileAndUnpack(std::move(name));
    _savesDownloading = false;
    _ready = true;
}

} // namespace greenhold
