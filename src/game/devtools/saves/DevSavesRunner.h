#pragma once

#include "engine/base/Scope.h"
#include "engine/scene/Template.h"
#include "game/core/startup/IDevSavesGate.h"
#include "game/core/startup/ILoadingModificator.h"

namespace greenhold {

class DevSavesWindow;

// Whether the start-up has already offered the saves of the service in this run. Owned by the project context.
struct DevSavesStartup : Service {
    bool IsAlreadyInit = false;
};

// In developer mode, a start-up step that waits a moment for the key S, or five fingers, and then shows the saves of
// the service, so that a developer can take another's game before anything loads. The settlement's own, which does
// not show, only says when a forced download is over.
class DevSavesRunner : public Component, public ILoadingModificator, public IDevSavesGate {
public:
    static constexpr std::size_t TouchesToAsk = 5;

    void Inject(DevSavesStartup& startup);

    void RunProcess() override;
    bool IsReady() const override { return _isReady; }
    bool IsError() const override { return false; }
    bool Ready() const override { return _ready; }

    void ShowSaves();
    void CloseWindow();
    // For a build that must start from one game: replaces the saves with that archive before the settlement loads.
    Task<> DownloadForcedSaves(std::string name);
    void MarkCompleted() { _isReady = true; }

private:
    void OnStart() override;
    Task<> Begin();

    float _delayTime = 3;
    bool _showOnStart = false;
    TemplateOf<DevSavesWindow> _windowTemplate;
    // Where the window goes.
    Ref<Object> _ui;

    DevSavesStartup* _startup = nullptr;
    bool _savesDownloading = false;
    // This runner took the start-up's decision.
    bool _isDeciding = false;
    bool _ready = false;
    bool _isReady = false;

    DESCRIBE(DevSavesRunner, (Component), _delayTime, _showOnStart, _windowTemplate, _ui);
};

} // namespace greenhold
