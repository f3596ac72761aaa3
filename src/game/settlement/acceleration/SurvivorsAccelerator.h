#pragma once

#include <string>
#include <vector>

#include "engine/di/Lifecycle.h"
#include "engine/scene/Object.h"
#include "game/core/utility/ModValue.h"

namespace greenhold {
class ChatBubblesFactory;
class Feedbacks;
class GameTimeService;
class TapTap;
} // namespace greenhold

namespace greenhold::settlement {

class InGameSurvivor;
class LocationSurvivors;
struct AccelerationsSettings;

// When all the workers' hurry ends, in game seconds, and how many drinks of the doctor this run has stacked. Owned by
// the project context: it outlasts the scene, but is not saved.
struct AccelerationSession : Service {
    int EndGameTimeForAll = 0;
    int PopupAccelerations = 0;
};

// Makes workers walk and work twice as fast: one for a moment when it is tapped, or all for minutes after the doctor's
// drink. All who hurry stop together, also in the next scene. Owned by the settlement context.
class SurvivorsAccelerator : public Service, public IInitializable, public ITickable {
public:
    SurvivorsAccelerator(TapTap& tapTap, GameTimeService& time, ChatBubblesFactory& bubbles, Feedbacks& feedbacks,
                         LocationSurvivors& survivors, const AccelerationsSettings& settings,
                         AccelerationSession& session);

    void Initialize() override;
    void Tick() override;

    static bool CanAccelerate(const InGameSurvivor& survivor);
    // Never cuts short what is running.
    void Accelerate(InGameSurvivor& survivor, bool showChatBubble, int duration);
    void AccelerateAll();
    // What the next `AccelerateAll` gives.
    int SessionPopupDuration() const;
    bool IsMoreThan50PercentAccelerated() const;
    void ShowAfterAccelerationLine(InGameSurvivor& survivor);

    // With its seconds.
    Event<int> GroupAccelerated;

    // While the tutorial sets the first, tapped workers answer back; it is done after the third answer.
    bool IndicatorTutorialMode = false;
    bool TutorialBubbleShown = false;
    bool TutorialBubbleCompleted = false;

private:
    void OnTap(Object& target, Vec3 position);
    void AccelerateGroup(int duration);
    void SetModificators(InGameSurvivor& survivor, bool set);
    Task<> RunGroup(int duration);
    Task<> ShowTutorialLine(Ref<Object> speaker);
    Task<> ShowChatBubble(Ref<Object> speaker, std::string key);

    GameTimeService& _time;
    ChatBubblesFactory& _bubbles;
    Feedbacks& _feedbacks;
    LocationSurvivors& _survivors;
    const AccelerationsSettings& _settings;
    AccelerationSession& _session;

    ValueModificator _modificator;
    ValueModificator _workModificator;
    std::vector<Ref<InGameSurvivor>> _accelerations;
    int _tapCounter = 1;
    int _hateTapCounter = 1;
    int _tutorialShowCount = 0;
};

} // namespace greenhold::settlement
