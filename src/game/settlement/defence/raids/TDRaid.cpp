/*
 * Runs one raid from its first raider to its last body. `Run` buys or restores the raiders and
 * lays out the line; `Execution` must follow it, since it ends at once while there is no mover.
 * Each frame the mover advances the units, raiders take over their positions, and those that
 * arrive are sent to the gate or turned into free enemies. `_raiders` and the mover share the same
 * units, so whoever leaves the raid has to be taken out of both. The dead pass to `_bodies` until
 * they are buried, and the converted to `_enemies`.
 */
#include "game/settlement/defence/raids/TDRaid.h"

#include <algorithm>
#include <map>

#include "engine/async/Waits.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/physics/Collider.h"
#include "game/core/time/TimelineUI.h"
#include "game/presentation/camera/CameraController.h"
#include "game/settlement/construction/DestructibleBuildings.h"
#include "game/settlement/defence/enemies/EnemiesFactory.h"
#include "game/settlement/survivors/InGameSurvivor.h"
#include "game/settlement/survivors/LocationSurvivors.h"

namespace greenhold::settlement {
namespace {

// The longest that the camera goes along with a raid as it comes.
constexpr float FollowSeconds = 40;
constexpr float UnitRadius = 1;
// Room kept between two raiders that set off one after the other, beyond their own.
constexpr float SpawnGap = 0.25f;
// The longest that the end waits for the last deaths and burials.
constexpr float CleanupSeconds = SimpleRaider::SinkDelay + SimpleRaider::SinkSeconds + 1;

} // namespace

TDRaid::TDRaid(Scope* parent, const TDRaidServices& services, const TDWay& way, const WaveData& wave, int power,
               std::optional<SavedRaid> restored)
    : Scope(parent), _services(services), _way(way), _wave(wave), _power(power), _restored(std::move(restored)) {}

const VisibleOccasionData& TDRaid::VisibleData() const {
    return *_wave.OccasionData;
}

// The building is looked up until it is found and then remembered, but its level is read on each
// call, so a gate built during the raid counts from then on.
DestructibleBuilding* TDRaid::Gate() {
    if (!_gate) _gate = _services.Buildings.TryGetBuilding(EstateGroup::GATE);
    // A place where no gate has been built yet stops nobody.
    return _gate && _gate->Level() > 0 ? _gate.Get() : nullptr;
}

Task<> TDRaid::Run() {
    const Spline& spline = _way.Way();
    DestructibleBuilding* gate = Gate();

    // The second pointer leads into `_restored`, which must therefore stay untouched until every
    // spawn has finished. It is null for a newly bought raider.
    std::vector<std::pair<const RaiderData*, const SavedRaider*>> spawns;
    if (_restored) {
        // A saved type that the wave no longer has is dropped, and the other raiders still come
        // back.
        for (const SavedRaider& saved : _restored->Raiders)
            if (saved.Type >= 0 && saved.Type < static_cast<int>(_wave.Types.size()))
                spawns.emplace_back(_wave.Types[static_cast<std::size_t>(saved.Type)], &saved);
    } else {
        const RaidComposition counts = RaidersTypesDistributor::GetRaidersCount(_wave.Types, _power);
        int price = 0;
        int number = 0;
        for (const auto& [type, count] : counts) {
            price += type->Price * count;
            number += count;
            for (int i = 0; i < count; ++i) spawns.emplace_back(type, nullptr);
        }
        Log::Info("spawn raid with {} c: {}", price, number);
    }

    const Vec3 start = spline.AtPoint(0).Position;
    const Vec3 end = spline.Evaluate(1).Position;
    int gatesDirection = -1;
    if (gate) {
        const Vec3 at = gate->Owner().Position();
        const Vec3 right = gate->Owner().Rotation() * Axis::Right;
        const auto squared = [](Vec3 way) { return glm::dot(way, way); };
        // Tells on which side of the gate the way ends, by comparing the distances to a point on
        // either side. With the gate at 0, its right at (1, 0, 0) and the end at (2, 0, 0), the
        // squares are 1 and 9, which gives 1. A tie, or no gate, leaves -1.
        if (squared(end - (at + right)) < squared(end - (at - right))) gatesDirection = 1;
    }

    // The looks load side by side, and the raid is laid out only when the last of them is done.
    std::vector<Task<>> made;
    for (const auto& [type, saved] : spawns) made.push_back(SpawnRaider(type, start, gatesDirection, saved));
    co_await WhenAll(this, std::move(made));
    // From here on `Save` describes the living raiders instead of handing back what was loaded.
    _restored.reset();

    // Restored raiders that had already covered some distance keep the place that `SpawnRaider`
    // gave them.
    for (const auto& [raider, unit] : _raiders)
        if (raider && unit->DistanceTravelled == 0) raider->Owner().SetPosition(start);
    Log::Info("raiders {}", _raiders.size());
    // The mover also marks the raid as laid out: `Tick` and `Save` both test for it.
    _mover = std::make_unique<UnitsMoverAlongSplineInLine>(spline);
    for (const auto& [raider, unit] : _raiders) _mover->Units.push_back(unit);
    // Neither this nor the camera is awaited, so `Run` ends while the line is still setting off.
    DelayedUnitsActivator();
    FollowRaiders();
}

Task<> TDRaid::FollowRaiders() {
    // The view waits for the first to set off, as soon as the raid has been laid out, then takes one step a frame
    // towards the leader while one leads, the player leaves it be and the time lasts.
    std::optional<int> following;
    co_await Until(
        [this, &following] {
            // Returning true ends the following. With no leader that means waiting on before the
            // first has set off, but stopping once the view has been following. The time limit
            // covers the waiting as well.
            const std::optional<Vec3> leader = LeadingRaider();
            if (!leader) return following.has_value();
            if (!following) following = _services.Camera.StartFollowing();
            return !_services.Camera.FollowStep(*following, *leader);
        },
        FollowSeconds);
}

std::optional<Vec3> TDRaid::LeadingRaider() const {
    const SimpleRaider* leading = nullptr;
    float farthest = 0;
    for (const auto& [raider, unit] : _raiders) {
        if (!raider || !raider->IsAlive() || !unit->IsActive) continue;
        // At equal distance the one found first keeps the lead.
        if (leading && unit->DistanceTravelled <= farthest) continue;
        leading = raider.Get();
        farthest = unit->DistanceTravelled;
    }
    // The foremost beating on the gate, the view stays there.
    if (!leading || leading->IsAttacking()) return std::nullopt;
    return leading->Owner().Position();
}

Task<> TDRaid::SpawnRaider(const RaiderData* type, Vec3 position, int gatesDirection, const SavedRaider* saved) {
    Ref<SimpleRaider> raider = co_await _services.Raiders.CreateSimpleRaider(type, position, NoRotation);
    if (!raider) co_return;
    const Vec3 offset = saved ? saved->Offset : Vec3(0);
    // The unit asks for the speed through the raider's `Ref`, so it gets the current value, and 0
    // once the raider is gone.
    auto unit = std::make_shared<Unit>(
        position, UnitRadius, [raider] { return raider ? raider->GetCurrentMoveSpeed() : 0.f; }, offset,
        gatesDirection);
    if (saved) {
        // Back where it was saved, on its way or at the gate.
        const Spline& spline = _way.Way();
        // Clamped because the way may be shorter now than when the raid was saved.
        unit->DistanceTravelled = std::clamp(saved->Distance, 0.f, spline.Length());
        unit->IsActive = saved->IsActive;
        const float left = spline.Length() - unit->DistanceTravelled;
        // The state is not saved but worked out from the distance left: none left is finished,
        // less than the finish distance is finishing. The target then keeps only the sideways part
        // of the offset.
        if (left < UnitsMoverAlongSplineInLine::FinishDistance) {
            unit->MovementState = left <= 0 ? UnitMovementState::Finished : UnitMovementState::Finishing;
            unit->TargetOffset = Vec3(offset.x, 0, 0);
        }
        // `Travel` turns the distance covered into the position along the spline that `Evaluate`
        // expects.
        const SplineSample sample = spline.Evaluate(spline.Travel(0, unit->DistanceTravelled));
        unit->Position = sample.Position + sample.Rotation() * offset;
        unit->Rotation = sample.Rotation();
        raider->Owner().SetPosition(unit->Position);
        raider->Owner().SetRotation(unit->Rotation);
        Destructible& health = *raider->GetDestructible();
        // At least 1, so that a restored raider does not come back dead.
        health.Health.SetValue(std::clamp(saved->Health, 1.f, health.MaxHealth));
    }
    _raiders[raider] = std::move(unit);
    // A new raider stays hidden at the start until `DelayedUnitsActivator` lets it go; a restored
    // one that was already walking shows at once.
    raider->Owner().SetActive(saved && saved->IsActive);
}

std::vector<TDRaid::DelaySpawnEnemyInfo> TDRaid::GetSortedRaidersInfo() const {
    // The fastest group comes first, so that those waiting do not set off behind slower ones and
    // run into them. Within a group the random key shuffles the types.
    std::map<float, std::vector<std::pair<float, DelaySpawnEnemyInfo>>, std::greater<>> bySpeed;
    for (const auto& [raider, unit] : _raiders) {
        if (!raider || unit->IsActive) continue;
        const RaiderData& data = *raider->Data;
        bySpeed[data.MoveSpeed].emplace_back(
            Random::Value(), DelaySpawnEnemyInfo{data.Price, data.SpawnDelayRadius, data.MoveSpeed, unit, raider});
    }
    std::vector<DelaySpawnEnemyInfo> infos;
    for (auto& [speed, group] : bySpeed) {
        std::ranges::stable_sort(group, {}, &std::pair<float, DelaySpawnEnemyInfo>::first);
        for (auto& [order, info] : group) infos.push_back(std::move(info));
    }
    return infos;
}

Task<> TDRaid::DelayedUnitsActivator() {
    const std::vector<DelaySpawnEnemyInfo> infos = GetSortedRaidersInfo();
    for (std::size_t i = 0; i < infos.size(); ++i) {
        if (i > 0) {
            const DelaySpawnEnemyInfo& previous = infos[i - 1];
            // Time for the one ahead to clear the room of both: with radii of 0.5 and a speed of 2
            // that is (0.5 + 0.25 + 0.5) / 2 = 0.625 seconds. A speed of 0 means no wait, and no
            // division by it.
            if (previous.Speed > 0) co_await Delay((previous.Radius + SpawnGap + infos[i].Radius) / previous.Speed);
        }
        const DelaySpawnEnemyInfo& info = infos[i];
        // One killed before it set off, or gone with the scene, stays as it is.
        if (!info.Raider || !info.Raider->IsAlive()) continue;
        info.Raider->Owner().SetActive(true);
        info.Unit->IsActive = true;
    }
}

Task<> TDRaid::Execution() {
    co_await While([this] { return Tick(); });
}

bool TDRaid::Tick() {
    if (!_mover) return false;
    // The units move first, so that raiders are placed by this frame's step and not by the last
    // one's.
    _mover->SimpleTick(Time::Delta());
    UpdateSimpleRaiders();
    BuryBodies();
    // Every raider counts until it is dead and reported, also those that have not set off yet.
    return !_raiders.empty();
}

void TDRaid::RemoveUnit(const std::shared_ptr<Unit>& unit) {
    std::erase(_mover->Units, unit);
}

void TDRaid::UpdateSimpleRaiders() {
    // Raiders that leave the raid are taken after the walk, so that every death of a frame is reported in it.
    std::vector<Ref<SimpleRaider>> dead;
    Ref<SimpleRaider> converted;
    bool changedOne = false;
    for (const auto& [raider, unit] : _raiders) {
        if (!raider || !raider->IsAlive()) {
            // Only collected here, since removing an entry would disturb the loop over the map. A
            // raider destroyed from outside counts as dead too.
            dead.push_back(raider);
            continue;
        }
        if (unit->MovementState != UnitMovementState::Finished) {
            raider->Owner().SetPosition(unit->Position);
            raider->Owner().SetRotation(unit->Rotation);
            continue;
        }
        // Raiders behind the one chosen wait for a later frame, but the loop goes on to place the
        // walkers and find the dead.
        if (changedOne) continue;
        DestructibleBuilding* gate = Gate();
        Destructible* health = gate ? gate->GetDestructible() : nullptr;
        if (health && health->IsAlive) {
            // One already beating on the gate does not use up the frame's turn. When the gate
            // falls, these same raiders reach the branch below and are converted one a frame.
            if (raider->IsAttacking()) continue;
            // The unit leaves the mover but stays in `_raiders` as finished, so the raider still
            // counts towards the raid and is still saved.
            RemoveUnit(unit);
            raider->SetAttackTarget(*health);
        } else {
            // Past a fallen gate, or with none to stop it, it hunts the workers.
            converted = raider;
        }
        // One raider a frame goes to the gate or past it, so that they do not arrive as one.
        changedOne = true;
    }
    for (const Ref<SimpleRaider>& raider : dead) {
        const std::shared_ptr<Unit>* unit = _raiders.Find(raider);
        if (!unit) continue;
        // A copy, because the pointer leads into the map and would not outlive the removal.
        const std::shared_ptr<Unit> removed = *unit;
        _raiders.Remove(raider);
        RemoveUnit(removed);
        // Where the unit last stood serves when the raider's object is already gone.
        Vec3 at = removed->Position;
        if (raider) {
            for (Collider* collider : raider->Owner().GetAll<Collider>()) collider->SetEnabled(false);
            at = raider->Owner().Position();
            _bodies.push_back(raider);
        }
        // Raised after the removal, so that a listener finds the raid without the dead raider.
        RaiderDied.Raise(*this, at);
    }
    if (converted) {
        ConvertSimpleRaiderToEnemy(converted);
        RaiderConverted.Raise(*this);
    }
}

Task<> TDRaid::ConvertSimpleRaiderToEnemy(Ref<SimpleRaider> raider) {
    // Taken out before the wait, or the next frame would find the same raider finished and convert
    // it a second time. The raid can thus end while its last raider is still being converted.
    if (const std::shared_ptr<Unit>* unit = _raiders.Find(raider)) RemoveUnit(*unit);
    _raiders.Remove(raider);
    Ref<Enemy> enemy = co_await _services.Enemies.ConvertFromSimpleRaider(raider);
    // The old body goes even if no enemy came of it.
    if (raider) Destroy(raider->Owner());
    if (!enemy) co_return;
    _enemies.push_back(enemy);
    if (enemy->IsAlive()) enemy->SetTarget(GetWorkerTarget());
}

void TDRaid::BuryBodies() {
    // Bodies whose object has already gone are dropped as well, so that they cannot hold up the
    // end.
    std::erase_if(_bodies, [](const Ref<SimpleRaider>& body) {
        if (body && !body->IsBurried) return false;
        if (body) Destroy(body->Owner());
        return true;
    });
}

InGameSurvivor* TDRaid::GetWorkerTarget() const {
    InGameSurvivor* best = nullptr;
    std::ptrdiff_t fewest = 0;
    for (const Ref<InGameSurvivor>& survivor : _services.Survivors.InGame) {
        if (!survivor || !survivor->Owner().IsActiveInHierarchy()) continue;
        const SurvivorData& data = survivor->Soul().Data;
        // A robot has no energy to lose to them, and fighters stand their ground.
        if (data.IsFighter || data.IsRobot) continue;
        const auto hunters = std::ranges::count_if(
            _enemies, [&](const Ref<Enemy>& enemy) { return enemy && enemy->Target == survivor.Get(); });
        // Spreads the hunters: with 2, 1 and 1 on three workers, the second is chosen, as a tie
        // stays with the first found. Null when nobody qualifies.
        if (!best || hunters < fewest) {
            best = survivor.Get();
            fewest = hunters;
        }
    }
    return best;
}

Task<> TDRaid::WaitForEndDieAnimationsAndCleanup() {
    co_await While(
        [this] {
            BuryBodies();
            // Raiders still in `_raiders` hold up the end as well while they are active and not
            // buried, the living included.
            const bool dying = std::ranges::any_of(_raiders, [](const auto& entry) {
                return entry.first && entry.first->Owner().IsActiveInHierarchy() && !entry.first->IsBurried;
            });
            return dying || !_bodies.empty();
        },
        CleanupSeconds);
    // Whatever is left after at most 13 seconds, 5 + 7 + 1, is destroyed unburied.
    for (const auto& [raider, unit] : _raiders)
        if (raider) Destroy(raider->Owner());
    for (const Ref<SimpleRaider>& body : _bodies)
        if (body) Destroy(body->Owner());
    _raiders = {};
    _bodies.clear();
}

Vec3 TDRaid::GetAverageRaidersPosition() const {
    Vec3 sum(0);
    int count = 0;
    for (const auto& [raider, unit] : _raiders) {
        // Raiders still hidden at the start would pull the average back, so only those in view
        // count. With none, the start of the way is given.
        if (!raider || !raider->IsAlive() || !raider->Owner().IsActiveInHierarchy()) continue;
        sum += raider->Owner().Position();
        ++count;
    }
    return count > 0 ? sum / static_cast<float>(count) : _way.Way().AtPoint(0).Position;
}

std::optional<SavedRaid> TDRaid::Save() const {
    // While a restored raid is still loading, its data is handed back unchanged, so that a save at
    // that moment does not lose it. A new raid that is not yet laid out gives nothing.
    if (_restored) return _restored;
    if (!_mover) return std::nullopt;
    SavedRaid saved{.Power = _power};
    for (const auto& [raider, unit] : _raiders) {
        if (!raider || !raider->IsAlive()) continue;
        // Types are saved by their place in the wave's list. One that is not found gets the list's
        // size, which `Run` skips when restoring.
        const auto type = std::ranges::find(_wave.Types, raider->Data);
        saved.Raiders.push_back({.Type = static_cast<int>(type - _wave.Types.begin()),
                                 .Health = raider->GetDestructible()->Health.Value(),
                                 .Distance = unit->DistanceTravelled,
                                 .IsActive = unit->IsActive,
                                 .Offset = unit->Offset});
    }
    return saved;
}

} // namespace greenhold::settlement
