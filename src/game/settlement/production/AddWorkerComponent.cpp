/*
 * Shows a building's worker places as taken, free or hidden, and turns clicks on plus and minus
 * into changes of its `Workers`. A plus goes through the assignator and a minus edits the list
 * directly; neither redraws, since the list's subscriptions lead to `OnWorkersChanged`. `Inject`
 * and `Set` must both have run before a click, because the handlers use what they store without a
 * test.
 */
#include "game/settlement/production/AddWorkerComponent.h"

#include "engine/scene/Object.h"
#include "game/core/localization/LocalizationStrings.h"
#include "game/settlement/survivors/WorkerToBuildingAssignator.h"

namespace greenhold::settlement {

void WorkerSlot::Set(bool isActive) {
    // Kept before the first swap: later the icon may show `_empty`, and its own picture couldn't
    // be read back.
    if (!_active) _active = _icon->GetSprite();
    _icon->SetSprite(isActive ? _active : _empty);
}

void AddWorkerComponent::Inject(WorkerToBuildingAssignator& assignator) {
    _assignator = &assignator;
    _plusButton->Clicked.Subscribe(this, &AddWorkerComponent::OnPlusClick);
    _minusButton->Clicked.Subscribe(this, &AddWorkerComponent::OnMinusClick);
}

void AddWorkerComponent::Set(IBuildingWithWorker& building) {
    Dispose();
    _buildingWithWorker = building;
    building.Workers.SubscribeForEach(&_following, [this](Survivor*) { OnWorkersChanged(); });
    building.Workers.SubscribeRemove(&_following, [this](Survivor*) { OnWorkersChanged(); });
    OnWorkersChanged();

    const int nextLevel = building.NextLevelToAddWorker();
    _lockedItem->SetActive(nextLevel != 0);
    _nextUnlockLevel->SetText(Localize("level_short", nextLevel));
}

void AddWorkerComponent::OnPlusClick() {
    if (_buildingWithWorker->Workers.Count() < _buildingWithWorker->MaxWorkers())
        _assignator->AddWorker(*_buildingWithWorker, false);
}

void AddWorkerComponent::OnMinusClick() {
    auto& workers = _buildingWithWorker->Workers;
    if (workers.Count() > 0) workers.Remove(workers[workers.Count() - 1]);
}

void AddWorkerComponent::OnWorkersChanged() {
    const int count = _buildingWithWorker->Workers.Count();
    const int most = _buildingWithWorker->MaxWorkers();
    // With 2 workers, room for 3 and 4 slots, two are taken, the third is free and the fourth is
    // hidden.
    for (int i = 0; i < std::ssize(_workers); ++i) {
        _workers[i]->Set(i < count);
        _workers[i]->Owner().SetActive(i < most);
    }
    _plusButton->Interactable = count < most;
    _minusButton->Interactable = count > 0;
}

REGISTER(AddWorkerComponent);
REGISTER(WorkerSlot);

} // namespace greenhold::settlement
