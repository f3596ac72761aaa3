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
    // The registered name of the step (`REGISTER_TUTORIAL_STEP`).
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

    // Whether a popup or a shop covers the settlement: the pointers hide meanwhile.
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

// The step classes by their registered names, for the data's `ClassType`.
class TutorialStepTypes {
public:
    using Factory = std::function<std::unique_ptr<TutorialStep>(Container&, const TutorialStepData&)>;

    static bool Register(std::string name, Factory factory);
    static bool Has(const std::string& name);
    static std::vector<std::string> Names();
    // Throws for a name that is not registered, or a step that the container cannot make.
    static std::unique_ptr<TutorialStep> Create(Container& container, const TutorialStepData& data);
};

} // namespace greenhold::settlement

#define REGISTER_TUTORIAL_STEP(Class)                                                                                \
    [[maybe_unused]] static const bool Registered##Class = ::greenhold::settlement::TutorialStepTypes::Register(     \
        #Class, [](::greenhold::Container& container, const ::greenhold::settlement::TutorialStepData& data) {       \
            return std::unique_ptr<::greenhold::settlement::TutorialStep>(container.Create<Class>(std::cref(data))); \
        })
