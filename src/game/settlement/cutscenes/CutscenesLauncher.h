#pragma once

#include <deque>
#include <vector>

#include "engine/async/Waits.h"
#include "engine/di/Context.h"
#include "engine/di/Lifecycle.h"
#include "engine/scene/Template.h"
#include "game/core/triggers/GameObserversUpdater.h"
#include "game/settlement/cutscenes/Cutscene.h"
#include "game/story/ICutscenesLauncher.h"

namespace greenhold {
class CameraController;
class UIToggler;
} // namespace greenhold

namespace greenhold::settlement {

class TutorialUI;

// One story of the settlement's run list: what plays, and when.
struct CutsceneRunData {
    TemplateOf<Cutscene> Cutscene;
    GameObserver* Trigger = nullptr;
    bool IsOverrideOrder = false;
    int OverrideOrder = 0;

    DESCRIBE(CutsceneRunData, (), Cutscene, Trigger, IsOverrideOrder, OverrideOrder);
};

// Lists the settlement's cutscenes, in the order in which they are made.
class CutscenesInstaller : public Installer {
public:
    void Install(Container& container) override;
    void Validate() const;

    std::vector<CutsceneRunData> RunList;

private:
    DESCRIBE(CutscenesInstaller, (Installer), RunList);
};

// Makes each cutscene whose trigger has not fired yet, asleep under the installer, and plays them one at a time as
// their triggers fire: the interface, the tutorial hand and, if asked, the survivors step aside meanwhile, and the
// camera is put back after. Owned by the settlement context.
class CutscenesLauncher : public Service, public IInitializable, public ICutscenesLauncher {
public:
    CutscenesLauncher(CutscenesInstaller& installer, GameObserversUpdater& triggers, LocationSurvivors& survivors,
                      UIToggler& ui, CameraController& camera, TutorialUI& tutorial);

    void Initialize() override;
    // From step 7 of a play, after its delay and the skins, to the end of its timeline.
    bool IsPlaying() const override { return static_cast<bool>(_currentCutscene); }

    // The trigger listener of each cutscene: one that fires during another's play waits in the queue, and so does one
    // that fires while another is still in its launch delay.
    Task<> OnCutsceneTriggered(Ref<Cutscene> cutscene);
    Task<> PlayCutscene(Ref<Cutscene> cutscene);
    void ToggleSurvivors(bool isEnabled);
    // Cutscenes made and not yet cleaned up.
    const std::vector<Ref<Cutscene>>& Instances() const { return _instances; }

private:
    Task<> TryPlayNextCutscene();
    Task<> CleanupCutsceneInstance(Ref<Cutscene> cutscene);

    CutscenesInstaller& _installer;
    GameObserversUpdater& _triggers;
    LocationSurvivors& _survivors;
    UIToggler& _ui;
    CameraController& _camera;
    TutorialUI& _tutorial;

    std::vector<Ref<Cutscene>> _instances;
    Ref<Cutscene> _currentCutscene;
    // Set from the start of a play, its delay included, so that a second trigger waits for its turn.
    Ref<Cutscene> _launching;
    // Met as the play under way ends: what a queued trigger's listener waits for.
    Pending<> _playEnded;
    std::deque<Ref<Cutscene>> _cutsceneQueue;
    bool _wasHandActive = false;
};

// Tells the log, as the settlement's start ends, whether a cutscene has the screen. Owned by the settlement context.
class CamPosAtStart : public Service, public IInitializable {
public:
    explicit CamPosAtStart(ICutscenesLauncher& launcher) : _launcher(launcher) {}
    void Initialize() override;

private:
    ICutscenesLauncher& _launcher;
};

} // namespace greenhold::settlement
