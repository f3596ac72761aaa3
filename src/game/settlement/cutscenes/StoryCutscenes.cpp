/*
 * Plays a chat or comics as a cutscene by starting or hooking the component inside it and waiting
 * until that reports its end. If the component is destroyed first, the wait ends too, so that the
 * launcher is not held up.
 */
#include "game/settlement/cutscenes/StoryCutscenes.h"

#include <memory>

#include "engine/async/Waits.h"
#include "game/core/startup/ScenesSwitcher.h"
#include "game/story/Dialogues.h"
#include "game/story/comics/ComicsExecutor.h"

namespace greenhold::settlement {
namespace {
bool IsUnder(const Object& object, const Object& root) {
    for (const Object* at = &object; at; at = at->Parent())
        if (at == &root) return true;
    return false;
}
} // namespace

REGISTER(DialogueCutscene);
REGISTER(ComicsCutscene);

void DialogueCutscene::CheckContent() const {
    if (!_dialogueActivator) throw Error("{} has no chat to play", Owner().Path());
    // The chat must lie below the cutscene's object, because the launcher wakes, puts to sleep and
    // destroys that object alone.
    if (!IsUnder(_dialogueActivator->Owner(), Owner())) throw Error("{}'s chat is not its own", Owner().Path());
}

Task<> DialogueCutscene::Play() {
    if (_activationDelay > 0) co_await Delay(_activationDelay);
    Ref<DialogueActivator> activator = _dialogueActivator;
    activator->Activate();
    co_await Until([activator] { return !activator || activator->IsFinished(); });
}

void ComicsCutscene::CheckContent() const {
    if (!_comics) throw Error("{} has no comics to show", Owner().Path());
    if (!IsUnder(_comics->Owner(), Owner())) throw Error("{}'s comics are not its own", Owner().Path());
}

Task<> ComicsCutscene::Play() {
    // Shared, since the comics may be tapped again while the cutscene closes.
    const auto done = std::make_shared<bool>(false);
    Ref<ComicsExecutor> comics = _comics;
    comics->SetFinishAction([done] { *done = true; });
    co_await Until([done, comics] { return *done || !comics; });
    // The launcher closes the cutscene while the battle loads behind the transition screen.
    if (PlayBattleAfter) ShowMapNextFrame();
}

Task<> ComicsCutscene::ShowMapNextFrame() {
    // Copied before the wait, so that the code after it reads no member of a cutscene that is
    // being closed. Play does not await this task and so ends before the battle is asked for.
    ScenesSwitcher* scenes = _scenes;
    co_await EndOfFrame();
    if (scenes) scenes->FromMainToBattle();
}

} // namespace greenhold::settlement
