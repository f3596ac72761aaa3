/*
 * Finds the chat that is due by walking the list in order, and records a told chat as a key in the
 * saves. No result is kept in memory, so once `Complete` has run, the next search passes over that
 * chat.
 */
#include "game/story/BattleDialogues.h"

#include "game/campaign/Conditions.h"
#include "game/core/saves/ISaveLoad.h"

namespace greenhold {

REGISTER(BattleDialoguesConfig);
REGISTER(DialoguesInstaller);

void BattleDialoguesConfig::Validate() const {
    for (const Item& item : Items)
        if (!item.Condition || !item.Dialogue) throw Error("each battle chat needs a condition and a dialogue");
}

const DialoguePhrasesSequence* DialogueProgression::TryFindCurrent() const {
    for (const BattleDialoguesConfig::Item& item : _config.Items) {
        if (!item.Condition || !item.Dialogue || !_conditions.IsTrue(*item.Condition)) continue;
        // Renaming the asset makes a told chat due again in existing saves.
        if (_saves.HasKey(item.Dialogue->Name())) continue;
        return item.Dialogue;
    }
    return nullptr;
}

// The chat is looked up afresh, so call this while the conditions that chose the shown one still
// hold.
void DialogueProgression::Complete() {
    if (const DialoguePhrasesSequence* dialogue = TryFindCurrent()) _saves.Save(dialogue->Name(), 1);
}

void DialoguesInstaller::Validate() const {
    if (!_battleDialoguesConfig || !_cowghoulDialogueActivator.Template)
        throw Error("the battle's chats need their list and their panel");
}

void DialoguesInstaller::Install(Container& container) {
    container.BindInstance(*_battleDialoguesConfig);
    container.Bind<DialogueProgression>();
    container.BindInstance(_cowghoulDialogueActivator);
}

} // namespace greenhold
