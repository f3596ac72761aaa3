#pragma once

#include <vector>

#include "engine/base/OrderedMap.h"
#include "engine/di/Context.h"
#include "engine/ui/Sprite.h"

namespace greenhold {
struct SpecialCharactersDataCollection;
class Rect;
} // namespace greenhold

namespace greenhold::battle {

// The picture of the visitor that each level brings, by level number. Owned by the battle scene's context.
class SpecialCharactersIcons : public Service, public IInitializable {
public:
    explicit SpecialCharactersIcons(const SpecialCharactersDataCollection& collection) : _collection(collection) {}

    void Initialize() override;
    // By level index, from 0.
    Sprite* TryGetIcon(int levelIndex) const;

private:
    const SpecialCharactersDataCollection& _collection;
    OrderedMap<int, Sprite*> _icons;
};

// Makes the current location's visitors known to a battle.
class SpecialCharactersInstaller : public Installer {
public:
    void Install(Container& container) override;
    void Validate() const;

private:
    std::vector<SpecialCharactersDataCollection*> _collections;

    DESCRIBE(SpecialCharactersInstaller, (Installer), _collections);
};

enum class BattleButtonType { SquadBuildingBack, VictoryNext, VictoryBack, GameOverBack, GameOverRestart };
DESCRIBE_ENUM(BattleButtonType, SquadBuildingBack, VictoryNext, VictoryBack, GameOverBack, GameOverRestart);

struct BattleButtonTypesCollection {
    std::vector<BattleButtonType> Types;

    DESCRIBE(BattleButtonTypesCollection, (), Types);
};

// Keeps a new player in the battle on the first levels, by hiding the ways out of it there. From the second
// location on every button shows.
class BattleButtonsConfig : public Asset {
public:
    // By level index, from 0. Past the first location every button shows.
    bool IsActive(int completedLocations, int levelIndex, BattleButtonType type) const;

private:
    // By level number, from 1.
    OrderedMap<int, BattleButtonTypesCollection> _toHide;

    DESCRIBE(BattleButtonsConfig, (Asset), _toHide);
};

// One way out of a result screen.
struct BattleButtonInfo {
    BattleButtonType Type = BattleButtonType::SquadBuildingBack;
    bool IsActive = true;
    std::function<void()> ClickAction;
};

// Keeps an element of the interface over a point of the world.
class SnapUIToWorld : public Component {
public:
    void SetSnapPoint(Ref<Object> point) { _snapPoint = std::move(point); }

private:
    void OnLateUpdate() override;

    Ref<Rect> _ui;
    Ref<Object> _snapPoint;

    DESCRIBE(SnapUIToWorld, (Component), _ui, _snapPoint);
};

} // namespace greenhold::battle
