#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace greenhold::settlement {

class IBuildingWithWorker;
class WorkerToBuildingAssignator;

// One place for a worker, taken or free.
class WorkerSlot : public Component {
public:
    void Set(bool isActive);

private:
    Ref<Image> _icon;
    Sprite* _empty = nullptr;
    // The icon's own picture, unless it is given.
    Sprite* _active = nullptr;

    DESCRIBE(WorkerSlot, (Component), _icon, _empty, _active);
};

// The slots of a building's workers between a minus and a plus. Part of that building's window.
class AddWorkerComponent : public Component {
public:
    void Inject(WorkerToBuildingAssignator& assignator);

    // Follows the building until `Dispose`.
    void Set(IBuildingWithWorker& building);
    void Dispose() { _following.CancelWork(); }

    IBuildingWithWorker* BuildingWithWorker() const { return _buildingWithWorker.Get(); }
    Button& PlusButton() const { return *_plusButton; }

private:
    void OnPlusClick();
    void OnMinusClick();
    void OnWorkersChanged();

    Ref<Button> _plusButton;
    Ref<Button> _minusButton;
    std::vector<Ref<WorkerSlot>> _workers;
    Ref<Object> _lockedItem;
    Ref<Text> _nextUnlockLevel;

    Ref<IBuildingWithWorker> _buildingWithWorker;
    WorkerToBuildingAssignator* _assignator = nullptr;
    Scope _following{this};

    DESCRIBE(AddWorkerComponent, (Component), _plusButton, _minusButton, _workers, _lockedItem, _nextUnlockLevel);
};

} // namespace greenhold::settlement
