/*
 * Gives the levels road a single interface to visitors, quests and capsules, so that it need not
 * know the storages and systems behind them. Questions about levels go to the two data storages,
 * while quest actions and the making of capsules go to the activator and the capsule system.
 */
#pragma once

#include "game/settlement/road/IRoadSpecials.h"

namespace greenhold {
class SpecialCharactersDataStorage;
} // namespace greenhold

namespace greenhold::settlement {

class CapsuleDataStorage;
class CryoCapsuleSystem;
class SpecialCharacterQuestButtonActivator;

// The visitors and the capsules as the levels road sees them. Owned by the settlement context.
class RoadSpecials : public Service, public IRoadSpecials {
public:
    RoadSpecials(SpecialCharactersDataStorage& characters, SpecialCharacterQuestButtonActivator& quests,
                 CapsuleDataStorage& capsules, CryoCapsuleSystem& capsuleSystem)
        : _characters(characters), _quests(quests), _capsules(capsules), _capsuleSystem(capsuleSystem) {}

    bool IsHeroLevel(int level) const override;
    bool IsPartLevel(int level) const override;
    bool IsCapsuleLevel(int level) const override;
    bool CanPlaceSpecial(int levelToPlay, int level) const override;
    Template* HeroFigure(int level) const override;
    SpecialPartType IndicatorType(int level) const override;
    std::vector<int> CurrentQuestPartLevels(int levelIndex) const override;
    bool HasActiveQuest(int level) const override;
    int NextPartStep(int level) const override;
    void SetQuestButtonClick(std::function<void()> action) override;
    // Ends only when the activator's own task has ended, so awaiting it holds the road until then;
    // PickPart does the same.
    Task<> MeetHero(int level) override;
    Task<> PickPart(int level) override;
    Object* CreateCapsule(int level, Object& step) override;

private:
    // Plain references, so all four must outlive this object.
    SpecialCharactersDataStorage& _characters;
    SpecialCharacterQuestButtonActivator& _quests;
    CapsuleDataStorage& _capsules;
    CryoCapsuleSystem& _capsuleSystem;
};

} // namespace greenhold::settlement
