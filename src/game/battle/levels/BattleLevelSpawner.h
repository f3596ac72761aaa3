#pragma once

#include "engine/base/Scope.h"

namespace greenhold::battle {

class GameStatesManager;
struct BattleLevelInfo;

// Places the level's items ahead of the squad as it runs. Owned by the battle's context.
class BattleLevelSpawner : public Service {
public:
    void Activate(const BattleLevelInfo&, GameStatesManager&) { _active = true; }
    void Deactivate() { _active = false; }
    bool IsActive() const { return _active; }

private:
    bool _active = false;
};

} // namespace greenhold::battle
