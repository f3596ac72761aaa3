#pragma once

namespace greenhold::battle {

// The battle's phases as the pieces below its run see them: the squad asks whether the boss fight is on, the final
// shooting's zone moves the battle on. The run's `GameStatesManager` answers.
class IBattlePhases {
public:
    virtual ~IBattlePhases() = default;

    virtual bool IsBossFight() const = 0;
    virtual void StartFinalShooting() = 0;
    virtual void PreVictory() = 0;
};

} // namespace greenhold::battle
