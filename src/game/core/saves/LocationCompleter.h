#pragma once

#include "engine/base/Resolver.h"
#include "game/core/saves/ISaveLoad.h"

namespace greenhold {

class SavesDispatcher;
class ScenesSwitcher;

// Tells how far the vehicle that leaves the location is built.
class ITransportProgress {
public:
    virtual ~ITransportProgress() = default;
    virtual int TransportPartLevel() const = 0;
};

// Saved progress that ends with the location although its group stays, such as that of the raids and of the visiting
// characters. Cleared between the reset of the groups and the hooks that follow it.
class ILocationProgress {
public:
    virtual ~ILocationProgress() = default;
    virtual void Clear() = 0;
};

// Moves the game on to its next location: saves, lets the features prepare, wipes what belongs to this location and
// switches scenes. Owned by the settlement context.
class LocationCompleter : public Service {
public:
    LocationCompleter(ISaveLoad& saveLoad, SavesDispatcher& dispatcher, ScenesSwitcher& scenes);
    void Inject(ITransportProgress* transport, All<IPerformLocationComplete> completers,
                All<ILocationProgress> progress, All<IPerformPostLocationComplete> postCompleters);

    // The vehicle that leaves the location has all of its levels.
    bool IsVehicleFinished() const;
    // The vehicle is finished and this is the first location.
    bool IsTravelAvailable() const;
    // The player's way out: completes the location when travel is available, and otherwise changes nothing.
    bool TryTravel();
    // Does nothing while the scene is already on its way out.
    void CompleteLevel();

private:
    ISaveLoad& _saveLoad;
    SavesDispatcher& _dispatcher;
    ScenesSwitcher& _scenes;
    ITransportProgress* _transport = nullptr;
    All<IPerformLocationComplete> _completers;
    All<ILocationProgress> _progress;
    All<IPerformPostLocationComplete> _postCompleters;
};

} // namespace greenhold
