#pragma once

#include <vector>

#include "engine/animation/ClipPlayer.h"
#include "engine/di/Lifecycle.h"
#include "engine/scene/Object.h"
#include "game/core/triggers/GameObserversUpdater.h"

namespace greenhold {
class GameObserver;
class LevelEstates;
} // namespace greenhold

namespace greenhold::settlement {

class Buildings;
class GreenAreas;

struct VODELevelData {
    float Radius = 0;

    DESCRIBE(VODELevelData, (), Radius);
};

// How far the green reaches, and what standing on or off it does to a survivor.
struct VODESettings : Asset {
    // By the building's level, from 0.
    std::vector<VODELevelData> Levels;
    float RestoreHealthPerSecond = 15;
    float RestoreDelayAfterHit = 3;
    // By the respirator's level, from 0.
    std::vector<float> DirtyAreaDamagePerSecond;

    DESCRIBE(VODESettings, (Asset), Levels, RestoreHealthPerSecond, RestoreDelayAfterHit, DirtyAreaDamagePerSecond);
};

// The green round the building that makes it, on that building's place.
class VODEArea : public Component {
public:
    // A level past the last takes the last.
    void MakeGreen(int level, bool immediately);
    void MakeDirty(bool immediately);

private:
    void OnUpdate() override;

    // An object for each level, from 0.
    std::vector<Ref<ClipPlayer>> _levels;
    // Its first half grows an area, and its second half shrinks it.
    ClipTransition _timeline;
    Ref<ClipPlayer> _director;
    bool _setGreen = false;

    DESCRIBE(VODEArea, (Component), _levels, _timeline);
};

class VODEBuildingView : public Component {
public:
    void PlayExpandAnimation();

private:
    // Plays as it is switched on.
    Ref<Object> _expandAnimation;

    DESCRIBE(VODEBuildingView, (Component), _expandAnimation);
};

// A piece of land that turns green for good when its trigger fires.
class MakeGreenAfterTrigger : public Component {
public:
    void Inject(GreenAreas& areas);
    void MakeGreen(bool immediately);
    void MakeDirty() { Owner().SetActive(false); }

    GameObserver* Trigger = nullptr;

private:
    // For the `ClipPlayer` on its object.
    ClipTransition _timeline;

    DESCRIBE(MakeGreenAfterTrigger, (Component), Trigger, _timeline);
};

// Keeps the green at the size of its building's level, and greens the pieces whose triggers have fired.
// Owned by the settlement context.
class GreenAreas : public Service, public IInitializable {
public:
    GreenAreas(Buildings& buildings, LevelEstates& levelEstates, GameObserversUpdater& triggers)
        : _buildings(buildings), _levelEstates(levelEstates), _triggers(triggers) {}

    // Each piece of the scene, as it is injected, hidden or not.
    void Add(MakeGreenAfterTrigger& piece) { _pieces.emplace_back(&piece); }
    void Initialize() override;
    VODEArea& GetMainArea() const;

private:
    Task<> Regrow(Ref<Object> view);

    std::vector<Ref<MakeGreenAfterTrigger>> _pieces;

    Buildings& _buildings;
    LevelEstates& _levelEstates;
    GameObserversUpdater& _triggers;
};

} // namespace greenhold::settlement
