/*
 * Keeps the health, the ruin state and the hit displays of buildings that can be knocked down. A
 * Destructible holds the health; its events go to the building, which passes them to its view, and
 * to the service, which raises one event for all buildings. Finished construction comes back the
 * other way, as a new level that restores the Destructible. Init has to run before anything else
 * touches a building's Destructible, which is null until then.
 */
#include "game/settlement/construction/DestructibleBuildings.h"

#include "engine/particles/ParticleSystem.h"
#include "game/settlement/combat/HealthBars.h"
#include "game/settlement/construction/ConstructionSite.h"

namespace greenhold::settlement {
namespace {

constexpr float ShortestShake = 0.4f;
constexpr float HealthPerExtraLevel = 0.1f;

} // namespace

// A dead building ignores hits, because the shake plays on the same ClipPlayer as the collapse and
// would replace it. While it stands, rapid hits don't restart the shake until it has run for
// ShortestShake: a hit at 0.2 s leaves it running, one at 0.5 s starts it again.
void DestructibleBuildingView::Hit() {
    if (_isDead) return;
    if (!_hitPlaying || !_hitPlaying->IsPlaying() || _hitPlaying->Time() >= ShortestShake)
        _hitPlaying = Replay(_hit, 0.1f);
    if (!_hitEffect->IsPlaying()) _hitEffect->Play();
}

void DestructibleBuildingView::SetDead(bool immediately) {
    ShowRuin(true);
    ClipState& collapse = Owner().Require<ClipPlayer>().Play(_breaking);
    if (immediately) collapse.SetNormalizedTime(1);
    _deadEffect->Play();
}

// Playing the hit clip without a fade takes the player off the collapse clip at once.
void DestructibleBuildingView::SetRestored() {
    ShowRuin(false);
    Replay(_hit, 0);
    _deadEffect->Stop();
}

void DestructibleBuildingView::CheckContent() const {
    Owner().Require<ClipPlayer>();
    if (!_deadEffect || !_hitEffect) throw Error("it needs a deadEffect and a hitEffect");
}

// The transition is taken by value, so the changed fade does not reach the configured clip.
// Setting the time to 0 restarts a clip that is already playing.
ClipState& DestructibleBuildingView::Replay(ClipTransition transition, float fade) {
    transition.Fade = fade;
    ClipState& state = Owner().Require<ClipPlayer>().Play(transition);
    state.SetTime(0);
    return state;
}

// The flag is set before the early return, so Hit respects it even on a view that lacks one of the
// two objects.
void DestructibleBuildingView::ShowRuin(bool isRuin) {
    _isDead = isRuin;
    if (!_aliveView || !_deadView) return;
    _aliveView->SetActive(!isRuin);
    _deadView->SetActive(isRuin);
}

void DestructibleBuilding::Init(int level) {
    _level = level;
    _destructible = std::make_unique<Destructible>(Owner(), nullptr, GetMaxHealth(level), _height);
    _destructible->AliveStateChanged.Subscribe(this, &DestructibleBuilding::OnAliveStateChanged);
    _destructible->Hitted.Subscribe(this, [this] {
        if (_view) _view->Hit();
    });
    HealthPercentModValue.Recalculated.Subscribe(this, &DestructibleBuilding::UpdateMaxHealth);
}

// The maximum is updated before Restore, so that the healing works from the new level's health.
void DestructibleBuilding::SetLevel(int level) {
    _level = level;
    HealthPercentModValue.SetBaseValue(1);
    UpdateMaxHealth();
    _destructible->Restore();
}

// The state change already makes the view collapse at normal speed through OnAliveStateChanged.
// The immediate call has to follow it, to jump that clip to its end.
void DestructibleBuilding::SetDeadImmediatelly() {
    _destructible->IsAlive = false;
    _destructible->InvokeAliveStateChanged();
    if (_view) _view->SetDead(true);
}

// With a table of 100, 150, 200, level 2 gives levelsPast 0 and reads 200, while level 4 gives 2
// and yields 200 + 200 * 0.1 * 2 = 240. Negative levels read the first entry.
float DestructibleBuilding::GetBaseMaxHealth(int level) const {
    const int levelsPast = level - static_cast<int>(_maxHealthPerLevel.size()) + 1;
    if (levelsPast <= 0) return _maxHealthPerLevel[std::max(level, 0)];
    const float last = _maxHealthPerLevel.back();
    return last + last * HealthPerExtraLevel * static_cast<float>(levelsPast);
}

// The view may have no such component, so _view can be null and each use checks it.
void DestructibleBuilding::OnViewUpdated(int, Object& view) {
    _view = view.GetInChildren<DestructibleBuildingView>();
}

void DestructibleBuilding::CheckContent() const {
    Origin();
    if (_maxHealthPerLevel.empty()) throw Error("it needs a maxHealthPerLevel");
}

// The share of health that is left stays the same.
void DestructibleBuilding::UpdateMaxHealth() {
    // The share has to be read before the maximum changes. At 50 of 100, a new maximum of 150
    // leaves 75.
    const float share = _destructible->Share();
    _destructible->MaxHealth = GetMaxHealth(_level);
    _destructible->Health.SetValue(share * _destructible->MaxHealth);
}

void DestructibleBuilding::OnAliveStateChanged() {
    if (!_view) return;
    // The site hides a ruin while it is rebuilt, and no new view takes its place.
    _view->Owner().SetActive(true);
    if (IsDead())
        _view->SetDead(false);
    else
        _view->SetRestored();
}

// Places without a DestructibleBuilding are skipped. Initialized is raised last, when the list is
// complete and listeners can look buildings up.
void DestructibleBuildings::Initialize() {
    for (const Ref<BuildingPlace>& place : _buildings.BuildingPlaces()) {
        auto* building = place->Owner().Get<DestructibleBuilding>();
        if (!building) continue;

        building->Init(_buildings.GetBuildingLevel(*place));
        _all.emplace_back(building);
        building->GetDestructible()->AliveStateChanged.Subscribe(this, [this] { BuildingAliveStateChanged.Raise(); });
        ShowHits(*building->GetDestructible());
    }
    _constructionSite.Finished.Subscribe(this, &DestructibleBuildings::OnConstructionFinished);
    Initialized.Raise();
}

DestructibleBuilding* DestructibleBuildings::TryGetBuilding(EstateGroup group) const {
    for (const Ref<DestructibleBuilding>& building : _all)
        if (building && building->Origin().Group() == group) return building.Get();
    return nullptr;
}

bool DestructibleBuildings::IsDead(EstateGroup group) const {
    const DestructibleBuilding* building = TryGetBuilding(group);
    return building && building->IsDead();
}

// The IsDead check also guards the dereference, since it is false for a group that has no
// building.
bool DestructibleBuildings::IsRuin(EstateGroup group) const {
    return IsDead(group) && _buildings.GetBuildingLevel(TryGetBuilding(group)->Origin()) > 0;
}

// Both displays drop a target when it dies.
void DestructibleBuildings::ShowHits(Destructible& target) {
    _healthBars.AddAlivable(target, HitSource::Game);
    _damageVisualizer.Subscribe(target, false);
}

// SetLevel restores the building first, so the displays are given a living target.
void DestructibleBuildings::OnConstructionFinished(EstateRecord& record) {
    DestructibleBuilding* building = TryGetBuilding(record.Estate->Group());
    if (!building) return;
    building->SetLevel(record.Estate->GetLevel());
    ShowHits(*building->GetDestructible());
}

REGISTER(DestructibleBuildingView);
REGISTER(DestructibleBuilding);

} // namespace greenhold::settlement
