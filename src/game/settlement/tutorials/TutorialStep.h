#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/base/Scope.h"

namespace greenhold {
class Container;
class GameObserver;
class HeroesShop;
class TreasureShop;
class WindowsManager;
} // namespace greenhold

namespace greenhold::settlement {

class MainPanel;

// One lesson of the settlement's first hours: which step teaches it, and the trigger that unlocks it. The asset's
// name is the step's name in the analytics and the log.
struct TutorialStepData : Asset {
    // Its key in the saved set of completed steps, shared with the side tutorials.
    int Id = 0;
    // The registered name of the step's class (`REGISTER_MADE(Step, TutorialStepTypes::Of<Step>())`).
    std::string ClassType;
    GameObserver* UnlockTrigger = nullptr;
    bool IsOverrideOrder = false;
    // The listener's order on its trigger, and its rank among the steps that wait at a start; else 1.
    int OverrideOrder = 0;

    int Order() const { return IsOverrideOrder ? OverrideOrder : 1; }
    void Validate() const;
    DESCRIBE(TutorialStepData, (Asset), Id, ClassType, UnlockTrigger, IsOverrideOrder, OverrideOrder);
};

// A lesson in progress. The runner makes it when its trigger fires, starts it, asks it every frame whether it is done
// and updates it, and disposes it at the end, whether it was done, failed or cut short. A step reads its progress
// from the game each frame, so one whose goal is met already ends on its first frame. What it subscribes to and the
// work it begins live in the step, and end with it.
class TutorialStep : public Scope {
public:
    explicit TutorialStep(const TutorialStepData& data) : Data(data) {}
    ~TutorialStep() override = default;

    virtual bool IsCompleted() = 0;
    virtual void Start() {}
    virtual void Update() {}
    // Takes back the pointers and the hand and ends the step's work.
    virtual void Dispose() { CancelWork(); }

    // Whether a popup or a shop covers the settlement, or a cutscene has put the windows away: the pointers hide
    // meanwhile.
    bool SpecialWindowShown() const;
    // Only a shop, for the steps that keep pointing over a popup.
    bool FullScreenShopShown() const;

    const TutorialStepData& Data;

protected:
    // Given by the runner as it makes the step.
    friend class TutorialStepTypes;
    WindowsManager* _windows = nullptr;
    MainPanel* _mainPanel = nullptr;

private:
    HeroesShop* _heroesShop = nullptr;
    TreasureShop* _treasureShop = nullptr;
};

// The step classes, which are registered types that the container makes with their data: a class is registered in its
// .cpp file with `REGISTER_MADE(WaterStep, TutorialStepTypes::Of<WaterStep>())`, and named by the data's `ClassType`.
class TutorialStepTypes {
public:
    using Factory = std::function<std::unique_ptr<TutorialStep>(Container&, const TutorialStepData&)>;

    template <class Step>
    static Factory Of() {
        // The container is complete only where a step class registers.
        return [](auto& container, const TutorialStepData& data) -> std::unique_ptr<TutorialStep> {
            return container.template Create<Step>(std::cref(data));
        };
    }

    // Throws for a name that is no registered step.
    static const Factory& Named(const std::string& name);
    // Throws also for a step that the container cannot make.
    static std::unique_ptr<TutorialStep> Create(Container& container, const TutorialStepData& data);
};

} // namespace greenhold::settlement
