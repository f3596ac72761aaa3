/*
 * Each lesson is driven by its own coroutine, and `_currentStep` names the one that holds the
 * stage. `Initialize` starts at most one lesson whose trigger has already fired and listens for
 * the triggers that have not; both paths go through `InitStep` into `RunTutorial`, which polls the
 * step each frame and hands it to `Complete`. A side lesson about the workbench runs on its own
 * event and tick. The saves store the ids of both kinds under one key, and must mark the loaded
 * ones before `Initialize` chooses.
 */
#include "game/settlement/tutorials/TutorialsRunner.h"

#include <algorithm>

#include "engine/async/Waits.h"
#include "engine/base/Log.h"
#include "engine/di/Context.h"
#include "game/core/analytics/CustomEvents.h"
#include "game/core/saves/SavesDispatcher.h"
#include "game/core/triggers/GameObserversUpdater.h"
#include "game/economy/estates/Estate.h"
#include "game/settlement/construction/ConstructionSite.h"

namespace greenhold::settlement {
namespace {

class TutorialsInstaller : public Installer {
public:
    void Validate() const {
        for (const TutorialStepData* step : _list) {
            if (!step) throw Error("the list holds an empty entry");
            if (std::ranges::count(_list, step->Id, &TutorialStepData::Id) > 1)
                throw Error("two steps share the id {}", step->Id);
            // Steps and the side tutorial are saved in one list of ids, so a shared id would mark
            // both as done on loading.
            if (_survivorAccelerationStepData && step->Id == _survivorAccelerationStepData->Id)
                throw Error("step {} shares its id with the side tutorial", step->Id);
        }
    }

private:
    void Install(Container& container) override {
        container.Bind<TutorialsRunner>(std::vector<const TutorialStepData*>(_list.begin(), _list.end()))
            .WithOrder(TutorialsRunner::Order);
        if (_survivorAccelerationStepData)
            container.Bind<SurvivorAcceleratorTutorialRunner>(std::cref(*_survivorAccelerationStepData));
        container.Bind<TutorialsSaves>();
        BindSavesExecutionOrder<TutorialsSaves>(container, TutorialsSaves::SavesOrder);
    }

    std::vector<TutorialStepData*> _list;
    TutorialStepData* _survivorAccelerationStepData = nullptr;

    DESCRIBE(TutorialsInstaller, (Installer), _list, _survivorAccelerationStepData);
};

REGISTER(TutorialsInstaller);

} // namespace

TutorialsRunner::TutorialsRunner(std::vector<const TutorialStepData*> list, GameObserversUpdater& triggers,
                                 Container& container)
    : _list(std::move(list)), _triggers(triggers), _container(container) {}

void TutorialsRunner::Initialize() {
    // Say three steps have fired: ranks 5 and 3 on one trigger, then rank 1 on another. The first
    // is picked, the second loses to it by rank, and the third replaces it because its trigger
    // differs.
    const TutorialStepData* pick = nullptr;
    for (const TutorialStepData* data : _list) {
        if (IsCompleted(*data)) continue;
        if (!_triggers.IsHappened(*data->UnlockTrigger)) {
            _triggers.AddListener(
                *data->UnlockTrigger, this, [this, data] { return OnTriggerHappened(*data); }, data->Order());
            continue;
        }
        // Of the steps of one trigger the higher rank wins, a tie going to the later one; of different triggers the
        // later one.
        if (!pick || pick->UnlockTrigger != data->UnlockTrigger || data->Order() >= pick->Order()) pick = data;
    }
    if (!pick) return;
    if (std::shared_ptr<TutorialStep> step = InitStep(*pick)) RunTutorial(std::move(step));
}

Task<> TutorialsRunner::OnTriggerHappened(const TutorialStepData& data) {
    if (IsCompleted(data)) return {};
    std::shared_ptr<TutorialStep> step = InitStep(data);
    if (!step) return {};
    return RunTutorial(std::move(step));
}

std::unique_ptr<TutorialStep> TutorialsRunner::InitStep(const TutorialStepData& data) {
    try {
        // A step that cannot be made is not marked, so it is a candidate again at the next start;
        // one that fails while running goes through `Complete` instead.
        return TutorialStepTypes::Create(_container, data);
    } catch (const std::exception& error) {
        Log::Error("Tutorial {} could not be made: {}", data.Name(), error.what());
        return nullptr;
    }
}

Task<> TutorialsRunner::RunTutorial(std::shared_ptr<TutorialStep> step) {
    const TutorialStepData& data = step->Data;
    const std::string name = data.Name();
    // Taking this place is what overtakes another lesson: its run finds after its next frame that
    // `_currentStep` is no longer its own. That run still shares ownership of its step, so it can
    // dispose it then.
    _currentStep = step;
    try {
        step->Start();
        while (!PollOwn(*step, name)) {
            co_await NextFrame();
            if (_currentStep == step) continue;
            // A newer lesson has overtaken this one: it steps aside, and comes back, made afresh, once the newer one
            // and any that overtook it are done, unless it was done meanwhile.
            step->Dispose();
            while (_currentStep) co_await NextFrame();
            if (IsCompleted(data)) co_return;
            step = InitStep(data);
            if (!step) co_return;
            // Nothing suspends between the end of the wait and this assignment, so of several
            // overtaken runs the first to go on takes the place, and the others find it filled and
            // keep waiting.
            _currentStep = step;
            step->Start();
        }
    } catch (const Cancelled&) {
        // The scene ends: the step runs again at the next start.
        if (_currentStep == step) step->Dispose();
        // Rethrowing skips `Complete`, which would record the step.
        throw;
    } catch (const std::exception& error) {
        Log::Error("Tutorial {} failed: {}", name, error.what());
    }
    Complete(*step, name);
}

bool TutorialsRunner::PollOwn(TutorialStep& step, const std::string& name) {
    // Done by other means meanwhile.
    if (IsCompleted(step.Data)) return true;
    try {
        step.Update();
        return step.IsCompleted();
    } catch (const MissingObject&) {
        // Ends the step without a log entry, unlike the general handler below.
        return true;
    } catch (const Cancelled&) {
        throw;
    } catch (const std::exception& error) {
        Log::Warning("Unexpected error in tutorial {}: {}", name, error.what());
        return true;
    }
}

void TutorialsRunner::Complete(TutorialStep& step, const std::string& name) {
    try {
        // Another lesson may have taken the place during this step's last update, and its claim
        // must stand. The place is freed before `Dispose`, so that waiting runs go on even if that
        // throws.
        if (_currentStep.get() == &step) _currentStep = nullptr;
        step.Dispose();
        // The mark comes before the event, because the saves rebuild their list from `Completed()`
        // while handling it.
        MarkCompleted(step.Data);
        Finished.Raise(step.Data);
        CustomEvents::FinishFTUE(name);
    } catch (const std::exception& error) {
        Log::Warning("Dispose or finalization failed for tutorial {}: {}", name, error.what());
    }
}

// Compares addresses, not ids: an equal copy of a step's data does not count as completed.
bool TutorialsRunner::IsCompleted(const TutorialStepData& data) const {
    return std::ranges::find(_completed, &data) != _completed.end();
}

void TutorialsRunner::MarkCompleted(const TutorialStepData& data) {
    if (!IsCompleted(data)) _completed.push_back(&data);
}

SurvivorAcceleratorTutorialRunner::SurvivorAcceleratorTutorialRunner(const TutorialStepData& tutorial,
                                                                     ConstructionSite& site, Container& container)
    : Tutorial(tutorial), _site(site), _container(container) {}

void SurvivorAcceleratorTutorialRunner::Initialize() {
    if (!_isCompleted) _site.Started.Subscribe(this, &SurvivorAcceleratorTutorialRunner::OnConstructionStarted);
}

void SurvivorAcceleratorTutorialRunner::OnConstructionStarted() {
    const Estate* target = _site.Target() ? _site.Target()->Estate : nullptr;
    // A workbench at level 2, or another estate, starts nothing. Testing `_step` keeps a second
    // construction from replacing the lesson in progress.
    if (_isCompleted || _step || !target || target->Group() != EstateGroup::WORK_BENCH || target->GetLevel() != 1)
        return;
    _step = TutorialStepTypes::Create(_container, Tutorial);
    _step->Start();
}

void SurvivorAcceleratorTutorialRunner::Tick() {
    if (_isCompleted || !_step) return;
    _step->Update();
    if (!_step->IsCompleted()) return;
    // The saves ask `IsCompleted` while handling `Completed`, so the flag is set before the event
    // is raised.
    _isCompleted = true;
    _step->Dispose();
    _step.reset();
    Completed.Raise(*this);
}

void SurvivorAcceleratorTutorialRunner::Dispose() {
    if (_step) _step->Dispose();
    _step.reset();
}

TutorialsSaves::TutorialsSaves(TutorialsRunner& runner, All<ISideTutorial> sideTutorials, ISaveLoad& saves)
    : _runner(runner), _sideTutorials(std::move(sideTutorials)), _saves(saves) {}

LoadingResultType TutorialsSaves::Load() {
    // With nothing saved the list is empty. An id that fits neither a step nor a side tutorial is
    // passed over, and the next save, which rebuilds the list, drops it.
    for (const int id : _saves.Load(Key, std::vector<int>(), SaveGroup::Observers)) {
        const auto step = std::ranges::find(_runner.Steps(), id, &TutorialStepData::Id);
        if (step != _runner.Steps().end()) _runner.MarkCompleted(**step);
        const auto side = std::ranges::find(_sideTutorials, id, &ISideTutorial::Id);
        if (side != _sideTutorials.end()) (*side)->SetCompleted(true);
    }
    // Subscribing waits until all marks are set, so that loading cannot set off a save of a
    // half-restored list.
    _runner.Finished.Subscribe(this, &TutorialsSaves::SaveTutorials);
    for (ISideTutorial* side : _sideTutorials)
        if (!side->IsCompleted()) side->Completed.Subscribe(this, &TutorialsSaves::SaveTutorials);
    return LoadingResultType::OK;
}

void TutorialsSaves::SaveTutorials() {
    // The whole list is written anew each time: steps 4 and 7 and a finished side tutorial 9 give
    // 4, 7, 9.
    std::vector<int> ids;
    for (const TutorialStepData* step : _runner.Completed()) ids.push_back(step->Id);
    for (const ISideTutorial* side : _sideTutorials)
        if (side->IsCompleted()) ids.push_back(side->Id());
    _saves.Save(Key, ids, SaveGroup::Observers);
}

} // namespace greenhold::settlement
