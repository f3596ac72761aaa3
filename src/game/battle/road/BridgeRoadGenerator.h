#pragma once

#include "engine/scene/Object.h"

namespace greenhold::battle {

// Lays the level's road and moves it. Owned by the battle scene's context; its road lives in the scene.
class BridgeRoadGenerator : public Service {
public:
    BridgeRoadGenerator() : _road(Object::Create("Road")) {}

    Object& Owner() const { return *_road; }
    // The tile that breaks in the bridge's explosion; null when there is none.
    Object* GetBrokenTile() const { return _brokenTile.Get(); }
    void SetBrokenTile(Object* tile) { _brokenTile = tile; }

private:
    Ref<Object> _road;
    Ref<Object> _brokenTile;
};

} // namespace greenhold::battle
