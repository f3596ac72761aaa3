#pragma once

#include "engine/assets/Asset.h"
#include "engine/di/Lifecycle.h"
#include "engine/scene/Template.h"
#include "game/settlement/hud/InGameNotifications.h"

namespace greenhold {
class BattleLevelsProgression;
class ICloudsDissolver;
class ScenesSwitcher;
} // namespace greenhold

namespace greenhold::settlement {

struct GameObjectWithWorldPosition {
    Template* Prefab = nullptr;
    Vec3 Position{0};

    DESCRIBE(GameObjectWithWorldPosition, (), Prefab, Position);
};

// What the road shows past a location's last level when its levels go on as an arena.
struct InfinityArenaData : Asset {
    // Over the arena's step, facing the camera.
    GameObjectWithWorldPosition Swords;
    // The steps to the next arena fight: a text among its children shows them.
    GameObjectWithWorldPosition Counter;
    // The zone that starts the fight; its place is also the arena's.
    GameObjectWithWorldPosition ArenaClickHandler;

    void Validate() const;
    void CheckContent() const override;
    DESCRIBE(InfinityArenaData, (Asset), Swords, Counter, ArenaClickHandler);
};

// Lays the arena on the road once, as the settlement starts: past the last level the clouds give way to a counter of
// the steps to the next fight, or, on the fight's own step, to swords, a zone that starts it and a notification.
// Owned by the settlement's context.
class InfinityArenaItemsPlacer : public Service, public IInitializable, public IDisposable {
public:
    InfinityArenaItemsPlacer(const InfinityArenaData& data, ICloudsDissolver& clouds,
                             InGameNotifications& notifications, BattleLevelsProgression& progression,
                             ScenesSwitcher& scenes)
        : _data(data), _clouds(clouds), _notifications(notifications), _progression(progression), _scenes(scenes) {}

    void Initialize() override;
    // Takes away the notification that it added.
    void Dispose() override;

    void PlaceSwords();
    void PlaceArenaZone();
    void CreateNotification();
    void PlaceCounter();
    void StartBattle();

    // What it has placed; empty where nothing is.
    Ref<Object> Container() const { return _container; }
    Ref<Object> CounterObject() const { return _counter; }
    Ref<Object> SwordsObject() const { return _swords; }
    Ref<Object> Zone() const { return _zone; }

private:
    const InfinityArenaData& _data;
    ICloudsDissolver& _clouds;
    InGameNotifications& _notifications;
    BattleLevelsProgression& _progression;
    ScenesSwitcher& _scenes;
    Ref<Object> _container;
    Ref<Object> _counter;
    Ref<Object> _swords;
    Ref<Object> _zone;
    InGameNotifications::Entry _notification;
};

} // namespace greenhold::settlement
