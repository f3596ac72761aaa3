#pragma once

#include <map>

#include "engine/base/Event.h"
#include "engine/di/Lifecycle.h"
#include "game/core/saves/ISaveLoad.h"

namespace greenhold {

class ICloudSaveService;

// A scene's save service. It ends each application save, and the scene, with the cloud commit.
// Owned by the scene's context.
class FileSaveLoad : public Service, public ISaveLoad, public ILateDisposable {
public:
    // A context without a cloud, such as a test's, only keeps local saves. The files are the game's one store's.
    explicit FileSaveLoad(ICloudSaveService* cloud);

    void AddSaveListener(Scope* owner, std::function<void()> callback, SaveGroup group) override;
    void PushSaves() override;
    void ForceDisableCHEATONLY() override { _isForcedDisable = true; }
    void LateDispose() override;

protected:
    SaveFile& File(SaveGroup group) override { return _store.File(FileNameOf(group)); }
    SaveFile& UngroupedFile() override { return _store.File(SaveStore::DefaultFileName); }

private:
    SaveStore& _store;
    ICloudSaveService* _cloud;
    std::map<SaveGroup, Event<>> _listeners;
    bool _isForcedDisable = false;
};

} // namespace greenhold
