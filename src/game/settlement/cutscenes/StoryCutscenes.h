#pragma once

#include "engine/scene/Template.h"
#include "game/settlement/cutscenes/Cutscene.h"

namespace greenhold {
class ComicsExecutor;
class DialogueActivator;
class ScenesSwitcher;
} // namespace greenhold

namespace greenhold::settlement {

// A cutscene told as a chat: its play is the chat of the activator inside it, after an optional pause.
class DialogueCutscene : public Cutscene {
public:
    Task<> Play() override;
    void CheckContent() const override;

private:
    Ref<DialogueActivator> _dialogueActivator;
    // Seconds of game time before the chat begins.
    float _activationDelay = 0;

    DESCRIBE(DialogueCutscene, (Cutscene), _dialogueActivator, _activationDelay);
};

// A cutscene told as comics: its play waits for the last page's tap, and may then take the squad into battle. The
// comics inside it start on the first frame after the cutscene wakes.
class ComicsCutscene : public Cutscene {
public:
    void Inject(ScenesSwitcher& scenes) { _scenes = &scenes; }

    Task<> Play() override;
    void CheckContent() const override;

    bool PlayBattleAfter = true;

private:
    Task<> ShowMapNextFrame();

    Ref<ComicsExecutor> _comics;
    ScenesSwitcher* _scenes = nullptr;

    DESCRIBE(ComicsCutscene, (Cutscene), _comics, PlayBattleAfter);
};

} // namespace greenhold::settlement
