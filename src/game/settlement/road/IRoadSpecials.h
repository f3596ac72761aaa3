#pragma once

#include <functional>
#include <vector>

#include "engine/async/Task.h"
#include "engine/di/Lifecycle.h"
#include "game/campaign/progression/SpecialPartType.h"

namespace greenhold {
class Object;
class Template;
} // namespace greenhold

namespace greenhold::settlement {

// What the levels road asks of the visitors met on it and of the capsules that lie on it. Levels are numbered from 1.
// The settlement binds the visitors' own service under it, a scope for its tasks; a scene without them gets none and
// the road does without.
class IRoadSpecials {
public:
    virtual ~IRoadSpecials() = default;

    virtual bool IsHeroLevel(int level) const = 0;
    virtual bool IsPartLevel(int level) const = 0;
    virtual bool IsCapsuleLevel(int level) const = 0;
    // Whether a visitor's figure or box may stand on `level` while `levelToPlay` is next.
    virtual bool CanPlaceSpecial(int levelToPlay, int level) const = 0;
    // The visitor's own figure for its hero level; null where a box stands instead.
    virtual Template* HeroFigure(int level) const = 0;
    virtual SpecialPartType IndicatorType(int level) const = 0;
    // The part levels of the visitor whose quest runs at that level index; empty when none does.
    virtual std::vector<int> CurrentQuestPartLevels(int levelIndex) const = 0;
    virtual bool HasActiveQuest(int level) const = 0;
    // The step of the next part still to fetch, for the camera.
    virtual int NextPartStep(int level) const = 0;
    // The quest button of the main panel, when a quest runs.
    virtual void SetQuestButtonClick(std::function<void()> action) = 0;

    // Meeting the visitor of that hero level: its dialogue and mission. Ends once the player has closed them.
    virtual Task<> MeetHero(int level) = 0;
    // Taking the part of that level: the mission's progress, and the quest's end when it was the last.
    virtual Task<> PickPart(int level) = 0;
    // Lays the capsule of that level on the step, and answers it; its destruction lets the road go on.
    virtual Object* CreateCapsule(int level, Object& step) = 0;
};

class NoRoadSpecials : public Service, public IRoadSpecials {
public:
    bool IsHeroLevel(int) const override { return false; }
    bool IsPartLevel(int) const override { return false; }
    bool IsCapsuleLevel(int) const override { return false; }
    bool CanPlaceSpecial(int, int) const override { return false; }
    Template* HeroFigure(int) const override { return nullptr; }
    SpecialPartType IndicatorType(int) const override { return SpecialPartType::None; }
    std::vector<int> CurrentQuestPartLevels(int) const override { return {}; }
    bool HasActiveQuest(int) const override { return false; }
    int NextPartStep(int) const override { return 0; }
    void SetQuestButtonClick(std::function<void()>) override {}
    Task<> MeetHero(int) override { co_return; }
    Task<> PickPart(int) override { co_return; }
    Object* CreateCapsule(int, Object&) override { return nullptr; }
};

} // namespace greenhold::settlement
