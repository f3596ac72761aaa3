/*
 * Switches groups of scene objects on or off once each group's trigger has happened. The runner
 * gathers togglers as they are injected and runs the active ones in Initialize, while a toggler
 * set to do so also runs itself from OnStart. Run applies the groups whose trigger has already
 * happened and listens for the rest.
 */
#include "game/settlement/green/EnvToggler.h"

#include <utility>

#include "engine/scene/Object.h"
#include "game/core/triggers/GameObserversUpdater.h"

namespace greenhold::settlement {

REGISTER(EnvToggler);

void EnvToggler::Run() {
    for (const GroupData& group : Groups) {
        if (_triggers->IsHappened(*group.Observer)) {
            ProcessGroup(group);
            continue;
        }
        // Only objects that are due to appear are hidden while they wait; those due to go keep the
        // state the scene gave them.
        if (group.ActionType == EnvTogglerActionType::EnableAfterTrigger)
            for (const Ref<Object>& each : group.Objects)
                if (each) each->SetActive(false);
        _triggers->AddListener(*group.Observer, this, &EnvToggler::OnTriggered);
    }
}

void EnvToggler::ProcessGroup(const GroupData& group) const {
    if (!group.Observer || !_triggers->IsHappened(*group.Observer))
        throw Error("{}: a group is processed before its trigger has fired", Owner().Name());
    switch (group.ActionType) {
        case EnvTogglerActionType::EnableAfterTrigger:
            for (const Ref<Object>& each : group.Objects)
                if (each) each->SetActive(true);
            return;
        case EnvTogglerActionType::DisableAfterTrigger:
            // Whatever is still there: a group's object may have gone its own way meanwhile.
            for (const Ref<Object>& each : group.Objects)
                if (each) each->SetActive(false);
            return;
    }
    throw Error("{}: no such action as {}", Owner().Name(), static_cast<int>(group.ActionType));
}

// Every group whose trigger has fired by now; groups processed before do not mind a second time.
void EnvToggler::OnTriggered() {
    // The callback is not told which trigger fired, so it asks for each group again; this also
    // keeps ProcessGroup from throwing.
    for (const GroupData& group : Groups)
        if (_triggers->IsHappened(*group.Observer)) ProcessGroup(group);
}

void EnvToggler::CheckContent() const {
    for (const GroupData& group : Groups)
        if (!group.Observer) throw Error("{}: a group without a trigger", Owner().Name());
}

void EnvToggler::Inject(GameObserversUpdater& triggers, EnvTogglerRunner& runner) {
    _triggers = &triggers;
    runner.Add(*this);
}

void EnvTogglerRunner::Initialize() {
    // The list is emptied before the first toggler runs, so a second Initialize would not run the
    // same ones again.
    for (const Ref<EnvToggler>& toggler : std::exchange(_togglers, {}))
        if (toggler && toggler->Owner().IsActiveInHierarchy()) toggler->Run();
}

} // namespace greenhold::settlement
