#pragma once

#include <functional>

#include "engine/assets/Asset.h"
#include "engine/async/Task.h"
#include "engine/scene/Component.h"

namespace greenhold {

class BattleLevelsProgression;
class ScenesSwitcher;
class Button;
class ComicsPage;
class ScenesSwitcher;

struct ComicsAnimationSettings : Asset {
    // Seconds for a slide that comes from a side, and for one that comes from above.
    float ShowDuration = 0.6f;
    float ShowUpDuration = 0.5f;
    float DelayBetweenSlides = 1.2f;
    float DelayBetweenPages = 2;

    void Validate() const;
    DESCRIBE(ComicsAnimationSettings, (Asset), ShowDuration, ShowUpDuration, DelayBetweenSlides, DelayBetweenPages);
};

// Tells the story's beginning: shows its pages' slides one after another, lets a touch cut a pause short, offers a
// skip from the second slide on, and once the last page is on screen a tap runs the finish action, which by default
// goes on to the settlement. Finishing or skipping marks the comics as seen for good. Owned by its scene; it holds the
// page routine, and the pages are below it.
class ComicsExecutor : public Component {
public:
    void Inject(BattleLevelsProgression& progression, ScenesSwitcher& switcher) {
        _progression = &progression;
        _switcher = &switcher;
    }

    void Skip();
    // The default finish action.
    void Continue();
    void SetFinishAction(std::function<void()> action) { _finishAction = std::move(action); }

    bool IsRunning() const { return !_routine.IsDone(); }

    void Validate() const;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

    Task<> Activate();
    // Waits that long in game time, or until a touch begins.
    Task<> Delay(float seconds);
    void TryShowSkipButton(int page, int slide);
    void TryTurnOffSkipButton();
    void SaveFinished();
    void SendStartEvent() const;
    void SentStepFinished(int page) const;
    void SendFinishEvent() const;

    ComicsAnimationSettings* _settings = nullptr;
    // Its horizontal scale is the comics' scale.
    Ref<Object> _canvas;
    Ref<Button> _skipButton;

    BattleLevelsProgression* _progression = nullptr;
    ScenesSwitcher* _switcher = nullptr;
    bool _speedUp = false;
    std::function<void()> _finishAction;
    // The comics had been seen before this showing, which then reports nothing.
    bool _isFinished = false;
    Task<> _routine;

    DESCRIBE(ComicsExecutor, (Component), _settings, _canvas, _skipButton);
};

} // namespace greenhold
