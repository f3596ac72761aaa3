#pragma once

#include <memory>
#include <vector>

#include "engine/async/Task.h"
#include "engine/base/Event.h"
#include "engine/di/Lifecycle.h"
#include "game/core/saves/ISaveLoad.h"
#include "game/settlement/tutorials/TutorialStep.h"

namespace greenhold {
class Container;
class GameObserversUpdater;
} // namespace greenhold

namespace greenhold::settlement {

class ConstructionSite;

// A lesson that runs beside the runner, with a driver of its own, and whose completion is saved with the runner's.
class ISideTutorial {
public:
    virtual ~ISideTutorial() = default;
    virtual int Id() const = 0;
    virtual bool IsCompleted() const = 0;
    virtual void SetCompleted(bool isCompleted) = 0;
    Event<ISideTutorial&> Completed;
};

// Runs the settlement's lessons as their triggers fire, one at a time: it starts a step, updates it every frame until
// it is done, then disposes it and records it. A step whose trigger fires while another runs overtakes it: the other
// steps aside and comes back once the newer one is done, so that each lesson comes in turn. A step that fails counts
// as done, so that no lesson can hold the player for good; one cut short by the end of the scene is not recorded, and
// runs again at the next start. Owned by the settlement context.
class TutorialsRunner : public Service, public IInitializable {
public:
    // After the tasks, whose state some steps read.
    static constexpr int Order = 540001;

    TutorialsRunner(std::vector<const TutorialStepData*> list, GameObserversUpdater& triggers, Container& container);

    // Of the steps whose triggers have fired already, only one starts now; the others wait for a later start.
    void Initialize() override;

    // The listener of a step's trigger: the step's whole run, so that later listeners of that firing wait for it.
    Task<> OnTriggerHappened(const TutorialStepData& data);
    // Null, and logged, when the step cannot be made.
    std::unique_ptr<TutorialStep> InitStep(const TutorialStepData& data);
    Task<> RunTutorial(std::shared_ptr<TutorialStep> step);

    const std::vector<const TutorialStepData*>& Steps() const { return _list; }
    // In the order in which they were completed or loaded.
    const std::vector<const TutorialStepData*>& Completed() const { return _completed; }
    bool IsCompleted(const TutorialStepData& data) const;
    // For the saves, before `Initialize`.
    void MarkCompleted(const TutorialStepData& data);
    TutorialStep* CurrentStep() const { return _currentStep.get(); }

    Event<const TutorialStepData&> Finished;

private:
    // Whether the run of that step is over: it is done, or has failed.
    bool PollOwn(TutorialStep& step, const std::string& name);
    void Complete(TutorialStep& step, const std::string& name);

    std::vector<const TutorialStepData*> _list;
    GameObserversUpdater& _triggers;
    Container& _container;
    std::shared_ptr<TutorialStep> _currentStep;
    std::vector<const TutorialStepData*> _completed;
};

// Teaches the tap that hurries a worker, once the first workbench is begun. Owned by the settlement context.
class SurvivorAcceleratorTutorialRunner : public Service,
                                          public IInitializable,
                                          public ITickable,
                                          public IDisposable,
                                          public ISideTutorial {
public:
    SurvivorAcceleratorTutorialRunner(const TutorialStepData& tutorial, ConstructionSite& site, Container& container);

    void Initialize() override;
    void Tick() override;
    void Dispose() override;

    int Id() const override { return Tutorial.Id; }
    bool IsCompleted() const override { return _isCompleted; }
    void SetCompleted(bool isCompleted) override { _isCompleted = isCompleted; }
    bool IsRunning() const { return static_cast<bool>(_step); }

    const TutorialStepData& Tutorial;

private:
    void OnConstructionStarted();

    ConstructionSite& _site;
    Container& _container;
    bool _isCompleted = false;
    std::unique_ptr<TutorialStep> _step;
};

// Keeps the ids of the completed steps and side tutorials, written at once as each completes. Owned by the settlement
// context.
class TutorialsSaves : public Service, public ISaveBehaviour {
public:
    static constexpr int SavesOrder = -100000;
    static constexpr const char* Key = "Tutorials";

    TutorialsSaves(TutorialsRunner& runner, All<ISideTutorial> sideTutorials, ISaveLoad& saves);

    LoadingResultType Load() override;
    // Everything is written as it completes.
    void OnAppSave() override {}
    void SaveTutorials();

private:
    TutorialsRunner& _runner;
    All<ISideTutorial> _sideTutorials;
    ISaveLoad& _saves;
};

} // namespace greenhold::settlement
