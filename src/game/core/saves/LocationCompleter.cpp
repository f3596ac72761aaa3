/*
 * Decides when the player may travel and carries out the move to the next location. Completion
 * saves everything, lets features prepare, resets the location's save groups, lets features write
 * fresh values and then switches scenes; each step relies on the one before.
 */
#include "game/core/saves/LocationCompleter.h"

#include "game/core/cheats/Cheats.h"
#include "game/core/saves/SavesDispatcher.h"
#include "game/core/startup/ScenesSwitcher.h"

namespace greenhold {
namespace {

constexpr int TransportLevelForTravel = 6;
// Groups not listed carry over, among them `Default` with the player's level.
constexpr std::array LocationGroups{SaveGroup::Spots,   SaveGroup::Construction, SaveGroup::Tasks,
                                    SaveGroup::Enemies, SaveGroup::Workers,      SaveGroup::Stats};

} // namespace

LocationCompleter::LocationCompleter(ISaveLoad& saveLoad, SavesDispatcher& dispatcher, ScenesSwitcher& scenes)
    : _saveLoad(saveLoad), _dispatcher(dispatcher), _scenes(scenes) {
    AddCheat(this, "complete-level", &LocationCompleter::CompleteLevel);
}

void LocationCompleter::Inject(ITransportProgress* transport, All<IPerformLocationComplete> completers,
                               All<ILocationProgress> progress, All<IPerformPostLocationComplete> postCompleters) {
    _transport = transport;
    _completers = std::move(completers);
    _progress = std::move(progress);
    _postCompleters = std::move(postCompleters);
}

bool LocationCompleter::IsVehicleFinished() const {
    return _transport && _transport->TransportPartLevel() >= TransportLevelForTravel;
}

bool LocationCompleter::IsTravelAvailable() const {
    // Travel is open only while no location has been completed.
    return IsVehicleFinished() && _scenes.CompletedLevels() <= 0;
}

bool LocationCompleter::TryTravel() {
    if (!IsTravelAvailable() || _scenes.IsSwitching()) return false;
    CompleteLevel();
    return true;
}

// The cheat calls this directly and so passes over the vehicle and level conditions; only a
// running switch stops it.
void LocationCompleter::CompleteLevel() {
    if (_scenes.IsSwitching()) return;
    _dispatcher.OnAppSave();
    // A later save on disposal would write the old location's state back into the groups reset
    // below.
    _dispatcher.SkipDisposeSave = true;
    // Raised before the hooks, which therefore read the new count.
    _scenes.SetCompletedLevels(_scenes.CompletedLevels() + 1);

    for (IPerformLocationComplete* hook : _completers) hook->PerformLocationComplete();
    for (const SaveGroup group : LocationGroups) _saveLoad.ResetGroup(group);
    for (ILocationProgress* progress : _progress) progress->Clear();
    for (IPerformPostLocationComplete* hook : _postCompleters) hook->PerformPostLocationComplete();
    _scenes.FromPrevToNextMainGameplayLevel();
}

} // namespace greenhold
