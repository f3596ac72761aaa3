#include "game/core/saves/FileSaveLoad.h"

#include "game/core/saves/AppLifetime.h"
#include "game/core/saves/CloudSaves.h"

namespace greenhold {
namespace {

// After the dispatcher, so that the cloud copy holds what the features have just written.
constexpr int PushOrder = 1000;

} // namespace

FileSaveLoad::FileSaveLoad(ICloudSaveService* cloud) : _store(Global<SaveStore>()), _cloud(cloud) {
    Global<AppLifetime>().AddCallback(this, PushOrder, [this] { PushSaves(); });
}

void FileSaveLoad::AddSaveListener(Scope* owner, std::function<void()> callback, SaveGroup group) {
    _listeners[group].Subscribe(owner, std::move(callback));
}

void FileSaveLoad::PushSaves() {
    if (!_isForcedDisable)
        for (const auto& [group, listeners] : _listeners) listeners.Raise();
    if (_cloud) _cloud->Commit(SavedPlaytime());
}

void FileSaveLoad::LateDispose() {
    PushSaves();
    _listeners.clear();
    Global<AppLifetime>().RemoveCallback(this);
}

} // namespace greenhold
