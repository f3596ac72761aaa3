#pragma once

#include <vector>

#include "engine/di/Lifecycle.h"
#include "engine/scene/Object.h"
#include "game/core/saves/ISaveLoad.h"
#include "game/core/triggers/GameObserver.h"

namespace greenhold {
class ObjectDestroyer;
}

namespace greenhold::settlement {

class DrAlbertBehaviour;
class SurvivorsAccelerator;
struct AccelerationsSettings;

struct DrAlbertSpawnPoints : Component {
    void CheckContent() const override;

    // Where he comes from and goes to. One counts as seen by what is drawn below it.
    std::vector<Ref<Object>> Spawns;
    // Where he stands in the camp.
    std::vector<Ref<Object>> Pos;

    DESCRIBE(DrAlbertSpawnPoints, (Component), Spawns, Pos);
};

// Only the doctor's first visit of a run comes without a wait; the wait for the next one goes on across scenes.
// Owned by the project context.
struct DrAlbertSession : Service {
    bool HasVisited = false;
    // On the run's clock, once he has left.
    double LeftAt = 0;
};

// Decides when the doctor who sells the workers' drink comes and goes. He stays away while most of them hurry.
// Owned by the settlement context.
class DrAlbert : public Service, public ITickable {
public:
    DrAlbert(const DrAlbertSpawnPoints& points, const AccelerationsSettings& settings,
             SurvivorsAccelerator& accelerator, ObjectDestroyer& destroyer, IObserversState& triggers,
             DrAlbertSession& session);

    void Tick() override;
    // Null while he is away.
    DrAlbertBehaviour* Current() const;

    // The drinks bought on this save.
    int ActivationsCount = 0;

    Event<> StartArrive;
    Event<> Arrived;
    Event<> StartsWalkAway;
    Event<> WentAway;

private:
    bool IsTimeToArrive() const;
    bool IsTimeToLeave() const;
    void Arrive();
    void GoAway();
    void WaitForNextVisit(float seconds);
    const Object& PickUnseenSpawn() const;

    const DrAlbertSpawnPoints& _points;
    const AccelerationsSettings& _settings;
    SurvivorsAccelerator& _accelerator;
    ObjectDestroyer& _destroyer;
    IObserversState& _triggers;
    DrAlbertSession& _session;

    Ref<DrAlbertBehaviour> _current;
    // The wait for his next visit, and then his stay in the camp.
    Scope _away{this};
    Scope _stay{this};
    bool _isAwayOver = false;
    bool _isStayOver = false;
};

// Owned by the settlement context.
class DrAlbertSaveBehaviour : public Service, public ISaveBehaviour {
public:
    DrAlbertSaveBehaviour(DrAlbert& doctor, ISaveLoad& saves) : _doctor(doctor), _saves(saves) {}

    LoadingResultType Load() override;
    void OnAppSave() override;

private:
    DrAlbert& _doctor;
    ISaveLoad& _saves;
};

} // namespace greenhold::settlement
