#pragma once

#include <vector>

#include "engine/di/Context.h"
#include "engine/scene/Template.h"
#include "game/story/Dialogues.h"

namespace greenhold {

class Condition;
class ConditionsState;
class ISaveLoad;

// The story's chats before squad building, each with the campaign's condition for it, in the order in which they are
// looked at.
struct BattleDialoguesConfig : Asset {
    struct Item {
        const Condition* Condition = nullptr;
        const DialoguePhrasesSequence* Dialogue = nullptr;

        DESCRIBE(Item, (), Condition, Dialogue);
    };

    std::vector<Item> Items;

    void Validate() const;
    DESCRIBE(BattleDialoguesConfig, (Asset), Items);
};

// Which of the battle's chats have been told: each is told once, and known by its asset's name, so that two chats of
// one name count as one. Owned by the battle's context.
class DialogueProgression : public Service {
public:
    DialogueProgression(const BattleDialoguesConfig& config, ISaveLoad& saves, ConditionsState& conditions)
        : _config(config), _saves(saves), _conditions(conditions) {}

    // The first chat whose condition holds and that has not been told yet.
    const DialoguePhrasesSequence* TryFindCurrent() const;
    // Marks what is due now as told.
    void Complete();

private:
    const BattleDialoguesConfig& _config;
    ISaveLoad& _saves;
    ConditionsState& _conditions;
};

// The chat panel that the battle copies for each of its chats.
struct BattleDialoguePanel {
    TemplateOf<DialogueActivator> Template;

    DESCRIBE(BattleDialoguePanel, (), Template);
};

// Puts the battle's chats and their panel into the battle's context.
class DialoguesInstaller : public Installer {
public:
    void Install(Container& container) override;
    void Validate() const;

private:
    const BattleDialoguesConfig* _battleDialoguesConfig = nullptr;
    BattleDialoguePanel _cowghoulDialogueActivator;

    DESCRIBE(DialoguesInstaller, (Installer), _battleDialoguesConfig, _cowghoulDialogueActivator);
};

} // namespace greenhold
