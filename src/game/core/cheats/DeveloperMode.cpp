/*
 * Decides developer mode from files on disk or in the content, and keeps the answer and the active
 * contexts in run-wide objects. The two components tie scene objects to that state: one holds a
 * context while it lives, the other hides its object from players.
 */
#include "game/core/cheats/DeveloperMode.h"

#include <filesystem>

#include "engine/assets/Content.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "engine/storage/SaveStore.h"

namespace greenhold {

// Must name the same template as `FpsTemplate`, which `ShowFps` loads.
NEEDS_CONTENT("templates/devtools/frame-rate");

namespace {

constexpr auto SwitchAsset = "EnableCheats";
constexpr auto FpsTemplate = "templates/devtools/frame-rate";

} // namespace

// Holds a developer context from its start to its destruction.
class SetDevContextViaSceneObject : public Component {
private:
    void OnStart() override { DevContext::AddContext(_context); }
    void OnDestroy() override { DevContext::RemoveContext(_context); }

    std::string _context;

    DESCRIBE(SetDevContextViaSceneObject, (Component), _context);
};
REGISTER(SetDevContextViaSceneObject);

// Its object exists only in developer mode.
class CheatObject : public Component {
private:
    void OnEnable() override { Owner().SetActive(IsCheats::Enabled()); }

    DESCRIBE(CheatObject, (Component));
};
REGISTER(CheatObject);

// Any one of the three signs is enough. Until this has run, `Enabled` answers false, so it must
// come before whatever asks. With the error code, a path that cannot be read counts as absent
// instead of throwing.
void IsCheats::Check() {
    namespace fs = std::filesystem;
    Content& content = Global<Content>();
    std::error_code unreadable;
    Global<IsCheats>()._enabled = content.Exists(SwitchAsset) ||
                                  fs::exists(content.Folder() / SwitchAsset, unreadable) ||
                                  fs::is_directory(Global<SaveStore>().Directory() / MarkerDirectory, unreadable);
}

bool IsCheats::WasAidKeyPressed(Key key) {
    return Enabled() && Global<Input>().WasPressed(key);
}

void IsCheats::ShowFps() {
    if (Enabled()) Instantiate(Content::Load<Template>(FpsTemplate), &Global<World>().PersistentScene().Root());
}

void DevContext::AddContext(const std::string& name) {
    // `insert` reports whether the name was new, so adding it again raises nothing.
    if (Global<DevContext>()._contexts.insert(name).second) Changed().Raise();
}

void DevContext::RemoveContext(const std::string& name) {
    if (Global<DevContext>()._contexts.erase(name) > 0) Changed().Raise();
}

} // namespace greenhold
