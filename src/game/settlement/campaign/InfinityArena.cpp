/*
 * Binds the arena placer when the installer has data, and the placer fills the road once, in
 * Initialize. The progression picks the branch: outside the infinite levels nothing is created, on
 * a step short of the fight the counter appears, and on the fight's step come swords, zone and
 * notification. The container has to exist before that last branch, because all three are attached
 * to it. A tap on the zone leads through StartBattle to the scene switch.
 */
#include "game/settlement/campaign/InfinityArena.h"

#include "engine/di/Context.h"
#include "engine/ui/Text.h"
#include "game/campaign/progression/BattleLevelsProgression.h"
#include "game/core/startup/ScenesSwitcher.h"
#include "game/settlement/road/LevelsRoad.h"
#include "game/story/CloudsDissolver.h"

namespace greenhold::settlement {
namespace {

constexpr float SwordsScale = 1.5f;

class InfinityArenaInstaller : public Installer {
    void Install(Container& container) override {
        if (!_data) return;
        container.BindInstance(*_data);
        container.Bind<InfinityArenaItemsPlacer>();
    }

    InfinityArenaData* _data = nullptr;

    DESCRIBE(InfinityArenaInstaller, (Installer), _data);
};

REGISTER(InfinityArenaInstaller);

} // namespace

REGISTER(InfinityArenaData);

// The Place methods dereference these templates unchecked, and CheckContent does the same with the
// zone's, so a missing one has to stop here.
void InfinityArenaData::Validate() const {
    if (!Swords.Prefab || !Counter.Prefab || !ArenaClickHandler.Prefab)
        throw Error("the arena needs its swords, counter and arenaClickHandler templates");
}

void InfinityArenaData::CheckContent() const {
    if (!ArenaClickHandler.Prefab->Prototype().Get<GameObjectClickHandler>())
        throw Error("the arenaClickHandler template needs a GameObjectClickHandler to take the tap");
}

void InfinityArenaItemsPlacer::Initialize() {
    if (!_progression.HasInfinityArenaLevels() || !_progression.IsInfiniteLevel()) return;
    _container = Object::Create("InfinityArenaContainer");
    _container->SetPosition(_data.ArenaClickHandler.Position);
    _clouds.HideAll();
    if (!_progression.IsArenaLevel()) {
        PlaceCounter();
        return;
    }
    PlaceSwords();
    PlaceArenaZone();
    CreateNotification();
}

void InfinityArenaItemsPlacer::Dispose() {
    // Removal goes by type rather than by entry, so it runs only if this placer added a
    // notification.
    if (_notification) _notifications.RemoveAllWithType(InGameNotificationType::InfinityArenaBossFight);
}

void InfinityArenaItemsPlacer::PlaceCounter() {
    _counter = Instantiate(*_data.Counter.Prefab, _data.Counter.Position, Quat(1, 0, 0, 0));
    _counter->SetName("InfinityArenaCounter");
    const auto [step, total] = _progression.GetInfiniteLevelsProgress();
    if (Text* text = _counter->GetInChildren<Text>()) text->SetText("{}/{}", step, total);
}

void InfinityArenaItemsPlacer::PlaceSwords() {
    _swords = Instantiate(*_data.Swords.Prefab, _container.Get());
    _swords->SetName("ArenaSwords");
    // Local to the container, which stands at the click handler's position: with the handler at
    // (10, 0, 20) and a swords position of (0, 3, 0), they appear at (10, 3, 20). The counter's
    // position is in world space instead.
    _swords->SetLocalPosition(_data.Swords.Position);
    _swords->SetLocalScale(SwordsScale);
}

void InfinityArenaItemsPlacer::PlaceArenaZone() {
    _zone = Instantiate(*_data.ArenaClickHandler.Prefab, _data.ArenaClickHandler.Position, Quat(1, 0, 0, 0),
                        _container.Get());
    _zone->SetName("ArenaZone");
    // A tap on the zone starts the fight, as the road's own steps do.
    _zone->Require<GameObjectClickHandler>().SetClickAction([this] { StartBattle(); });
}

void InfinityArenaItemsPlacer::CreateNotification() {
    _notification = _notifications.AddNotification(InGameNotificationType::InfinityArenaBossFight, _container);
}

void InfinityArenaItemsPlacer::StartBattle() {
    _scenes.FromMainToBattle();
}

} // namespace greenhold::settlement
