/*
 * Shares out defence places, patrol turns, rest towers and scared survivors among the fighters,
 * and lays out the patrol circuits. Claims are lists that pair a thing with its fighter: a state
 * asks for a free one, claims it, and the claim is dropped later by the state or by a clean-up
 * here. The handler feeds them from the survivors in the game, passing each one's scares to the
 * rescue list and entering those with a FighterBehaviour for patrols. The lists hold references
 * whose objects may be gone, so several lookups test for that.
 */
#include "game/settlement/defence/fighters/FightersBehaviourHandler.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/async/Waits.h"
#include "engine/base/Random.h"
#include "game/economy/estates/LevelEstates.h"
#include "game/settlement/construction/Buildings.h"
#include "game/settlement/defence/fighters/FighterBehaviour.h"
#include "game/settlement/defence/towers/WatchTower.h"
#include "game/settlement/green/GreenAreas.h"
#include "game/settlement/survivors/LocationSurvivors.h"

namespace greenhold::settlement {
namespace {

// Towers are gathered in this order, so an earlier group's tower is offered first among those
// equally built.
constexpr EstateGroup TowerGroups[] = {EstateGroup::WATCH_TOWER_1, EstateGroup::WATCH_TOWER_2,
                                       EstateGroup::WATCH_TOWER_3, EstateGroup::WATCH_TOWER_4,
                                       EstateGroup::WATCH_TOWER_5};

} // namespace

// Defence points

Object* DefenceTowerPointsDistributor::GetFreePoint(int way, const FighterBehaviour& fighter) const {
    // A fighter keeps the place it holds, even when it asks for another way.
    if (Object* held = PointOf(fighter)) return held;
    const RaidDefencePoints* own = Way(way);
    // A way without a list of its own falls back to the first list.
    if (!own && !_points.empty()) own = &_points.front();
    const RaidDefencePoints* shared = Way(-1);
    const auto free = [this](const RaidDefencePoints* list, std::size_t i) -> Object* {
        // An index past the end, an empty slot and a taken point all give null, which lets two
        // lists of different length be walked together.
        if (!list || i >= list->Points.size() || !list->Points[i]) return nullptr;
        Object* point = list->Points[i].Get();
        const bool taken = std::ranges::any_of(_reserved, [point](const auto& each) { return each.first == point; });
        return taken ? nullptr : point;
    };
    // The two lists take turns by index: with three own points and one shared, the order is own 0,
    // shared 0, own 1, own 2.
    const std::size_t count = std::max(own ? own->Points.size() : 0, shared ? shared->Points.size() : 0);
    for (std::size_t i = 0; i < count; ++i) {
        if (Object* point = free(own, i)) return point;
        if (Object* point = free(shared, i)) return point;
    }
    return nullptr;
}

void DefenceTowerPointsDistributor::ReservePoint(FighterBehaviour& fighter, Object& point) {
    if (std::ranges::any_of(_reserved, [&point](const auto& each) { return each.first == &point; })) return;
    _reserved.emplace_back(point, fighter);
}

void DefenceTowerPointsDistributor::FreePoint(const FighterBehaviour& fighter) {
    const auto held = std::ranges::find_if(_reserved, [&](const auto& each) { return each.second == &fighter; });
    if (held != _reserved.end()) _reserved.erase(held);
}

Object* DefenceTowerPointsDistributor::PointOf(const FighterBehaviour& fighter) const {
    const auto held = std::ranges::find_if(_reserved, [&](const auto& each) { return each.second == &fighter; });
    return held != _reserved.end() ? held->first.Get() : nullptr;
}

// A fighter that is gone, or busy with something else than its place, lets it go.
void DefenceTowerPointsDistributor::Tick() {
    // Shooting counts as holding the place, so firing from it keeps the claim, while a melee
    // attack or a rescue gives it up.
    std::erase_if(_reserved,
                  [](const auto& each) { return !each.first || !each.second || !each.second->HoldsDefencePoint(); });
}

const RaidDefencePoints* DefenceTowerPointsDistributor::Way(int way) const {
    const auto found = std::ranges::find(_points, way, &RaidDefencePoints::Way);
    return found != _points.end() ? &*found : nullptr;
}

// Patrol

std::vector<Vec3> PatrolPoints::GenerateSmoothPath() {
    const std::vector<Vec3> corners = GetPositions();
    Result.clear();
    const int last = static_cast<int>(corners.size()) - 1;
    for (int i = 0; i < last; ++i) {
        // The first and last corners stand in for the neighbours they lack, so the curve can start
        // and end on a side with only one.
        const Vec3 p0 = corners[std::max(i - 1, 0)];
        const Vec3 p3 = corners[std::min(i + 2, last)];
        // Each side adds its start but not its end, which the next side begins with, so no corner
        // appears twice. With four steps the points would lie at 0, 0.25, 0.5 and 0.75 of the
        // side.
        for (int j = 0; j < StepsPerSide; ++j)
            Result.push_back(CatmullRom(static_cast<float>(j) / StepsPerSide, p0, corners[i], corners[i + 1], p3));
    }
    return Result;
}

std::vector<Vec3> PatrolPoints::GetPositions() {
    Radius = GetRadius();
    // A radius of 10 gives distances from 3.5 to 9.5, so the circuit keeps off both the centre and
    // the rim.
    std::vector<float> radii = CreateRadiusesList(0.35f * Radius, 0.95f * Radius);
    const float direction = Random::Value() < 0.5f ? -1.f : 1.f;
    constexpr float Sector = 360.f / PointsCount;
    std::vector<Vec3> points(PointsCount + 1);
    for (int i = 0; i < PointsCount; ++i) {
        // Each point gets a sector of its own, so the circuit goes round one way. With sectors of
        // 60 degrees, point 1 lies between 0 and 60, or between -60 and 0 when the direction is
        // reversed; the smaller bound is therefore sorted out below.
        const float from = direction * Sector * static_cast<float>(i - 1);
        const float to = direction * Sector * static_cast<float>(i);
        const float angle = glm::radians(Random::Range(std::min(from, to), std::max(from, to)));
        const int pick = Random::Range(0, static_cast<int>(radii.size()));
        const float radius = radii[pick];
        // A radius is used once, so the points all differ in distance. The list starts with one
        // for each point and cannot run out.
        radii.erase(radii.begin() + pick);
        points[i] = Vec3(std::cos(angle) * radius + CenterOffset.x, 0, std::sin(angle) * radius + CenterOffset.z);
    }
    // The extra corner lies midway between the last point and the first, so the walk ends on its
    // way back to the start.
    points[PointsCount] = (points[0] + points[PointsCount - 1]) * 0.5f;
    return points;
}

float PatrolPoints::GetRadius() const {
    if (_green.Levels.empty()) return 0;
    // Levels outside the list use its nearest end: with three entries, level 5 takes the last one.
    const int level =
        std::clamp(_levelEstates.GetGroupLevel(EstateGroup::GEC), 0, static_cast<int>(_green.Levels.size()) - 1);
    // The factors come to 0.3, so a green radius of 100 gives a patrol radius of 30.
    return _green.Levels[level].Radius * 0.25f * 1.2f;
}

std::vector<float> PatrolPoints::CreateRadiusesList(float min, float max) {
    std::vector<float> radii;
    // Evenly spaced with both ends included: five values from 1 to 3 are 1, 1.5, 2, 2.5 and 3. The
    // division needs at least two points.
    for (int i = 0; i < PointsCount; ++i)
        radii.push_back(min + (max - min) * Clamp01(static_cast<float>(i) / (PointsCount - 1)));
    return radii;
}

// The curve passes through p1 at t = 0 and p2 at t = 1; p0 and p3 only shape the bend between
// them.
Vec3 PatrolPoints::CatmullRom(float t, Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    return 0.5f * (2.f * p1 + (p2 - p0) * t + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * t2 +
                   (3.f * p1 - p0 - 3.f * p2 + p3) * t3);
}

void PatrolManager::AddFighter(Object& fighter) {
    // A second entry would give the fighter two turns in a round.
    if (Contains(_all, fighter)) return;
    _all.emplace_back(fighter);
    _available.emplace_back(fighter);
    _lastPositions.emplace_back(fighter, 0);
}

// A fighter that has had its turn is no longer available and waits until the others have had
// theirs.
bool PatrolManager::CanStartPatrol(const Object& fighter) const {
    return !_isCoolingDown && static_cast<int>(_active.size()) < MaxActivePatrollers && !Contains(_active, fighter) &&
           Contains(_available, fighter);
}

void PatrolManager::StartPatrol(Object& fighter) {
    if (!CanStartPatrol(fighter)) return;
    SavePatrolState(fighter, 0);
    _active.emplace_back(fighter);
    Erase(_available, fighter);
    _isCoolingDown = true;
    // The earlier wait is cancelled so that it cannot end the new cooldown too soon. The cooldown
    // counts from the start of a patrol, not from its end.
    _cooldown.CancelWork();
    After(&_cooldown, PatrolCooldown, [this] { _isCoolingDown = false; });
    // Once the last one has set out a new round opens for all fighters still there. That includes
    // the one just started, which cannot start again while it is active.
    if (_available.empty())
        for (const Ref<Object>& each : _all)
            if (each) _available.push_back(each);
}

void PatrolManager::SavePatrolState(const Object& fighter, int index) {
    const auto found = std::ranges::find_if(_lastPositions, [&](const auto& each) { return each.first == &fighter; });
    if (found != _lastPositions.end()) found->second = index;
}

// PatrolShelter calls this only at the end of the path; an interrupted patrol stays active and
// keeps its slot.
void PatrolManager::Finish(const Object& fighter) {
    Erase(_active, fighter);
    SavePatrolState(fighter, 0);
}

int PatrolManager::GetLastPosition(const Object& fighter) const {
    const auto found = std::ranges::find_if(_lastPositions, [&](const auto& each) { return each.first == &fighter; });
    // A fighter that was never added starts from the first point.
    return found != _lastPositions.end() ? found->second : 0;
}

bool PatrolManager::Contains(const std::vector<Ref<Object>>& list, const Object& fighter) {
    return std::ranges::any_of(list, [&](const Ref<Object>& each) { return each == &fighter; });
}

void PatrolManager::Erase(std::vector<Ref<Object>>& list, const Object& fighter) {
    std::erase_if(list, [&](const Ref<Object>& each) { return each == &fighter; });
}

void StuckChecker::Start() {
    _checking.CancelWork();
    _isStuck = false;
    Check().Within(&_checking);
}

void StuckChecker::Stop() {
    _checking.CancelWork();
    _isStuck = false;
}

Task<> StuckChecker::Check() {
    for (;;) {
        co_await Delay(DelayToCheck);
        if (!_fighter) co_return Stop();
        const Vec3 now = _fighter->Position();
        // The length is squared, so less than 0.1 of movement between two checks counts as stuck:
        // 0.08 gives 0.0064 and is stuck, 0.2 gives 0.04 and is not.
        _isStuck = SqrLength(now - _previous) < 0.01f;
        _previous = now;
    }
}

// Rest by the towers

WatchTower* RestTowersDistributor::GetFreeTower() const {
    const auto [built, unbuilt] = Towers();
    for (const auto* list : {&built, &unbuilt})
        for (WatchTower* tower : *list)
            if (!IsTaken(*tower)) return tower;
    // Only reached when each tower has its fighter, so one is shared at random, a built one if
    // there is any.
    if (!built.empty()) return Random::Pick(built);
    if (!unbuilt.empty()) return Random::Pick(unbuilt);
    return nullptr;
}

void RestTowersDistributor::PlaceToTower(const Object& fighter, WatchTower& tower) {
    // A fighter sent to share a tower is not recorded, so the first one's claim stands and the
    // sharer's leaving frees nothing.
    if (IsTaken(tower)) return;
    _resting.emplace_back(tower, const_cast<Object&>(fighter));
}

void RestTowersDistributor::FreeTower(const Object& fighter) {
    const auto found = std::ranges::find_if(_resting, [&](const auto& each) { return each.second == &fighter; });
    if (found != _resting.end()) _resting.erase(found);
}

std::pair<std::vector<WatchTower*>, std::vector<WatchTower*>> RestTowersDistributor::Towers() const {
    // The first list holds towers whose group has a level above 0, the second the rest. A group
    // without a place or without a tower in it is left out.
    std::pair<std::vector<WatchTower*>, std::vector<WatchTower*>> towers;
    for (const EstateGroup group : TowerGroups) {
        BuildingPlace* place = _buildings.GetBuildingPlace(group);
        WatchTower* tower = place ? place->Owner().GetInChildren<WatchTower>() : nullptr;
        if (!tower) continue;
        (_levelEstates.GetGroupLevel(group) > 0 ? towers.first : towers.second).push_back(tower);
    }
    return towers;
}

bool RestTowersDistributor::IsTaken(const WatchTower& tower) const {
    // An entry whose fighter is gone no longer keeps the tower taken.
    return std::ranges::any_of(_resting, [&](const auto& each) { return each.first == &tower && each.second; });
}

// Rescue

void SurvivorsToRescueDistributor::OnScaredChanged(bool isScared, InGameSurvivor& survivor) {
    const auto same = [&survivor](const auto& each) { return each == &survivor; };
    if (isScared) {
        // Repeated reports of the same scare leave a single entry.
        if (std::ranges::none_of(_scaring, same)) _scaring.emplace_back(survivor);
        return;
    }
    std::erase_if(_scaring, same);
    // Calming down also ends the claim, so the rescuer's state no longer finds a survivor reserved
    // for it.
    std::erase_if(_reserved, [&survivor](const auto& each) { return each.first == &survivor; });
}

bool SurvivorsToRescueDistributor::IsScared(const InGameSurvivor& survivor) const {
    return std::ranges::any_of(_scaring, [&survivor](const auto& each) { return each == &survivor; });
}

bool SurvivorsToRescueDistributor::IsScaredReservedBy(const Object& fighter) const {
    return std::ranges::any_of(_reserved, [&](const auto& each) { return each.second == &fighter && each.first; });
}

void SurvivorsToRescueDistributor::FreeReservedBy(const Object& fighter) {
    const auto found = std::ranges::find_if(_reserved, [&](const auto& each) { return each.second == &fighter; });
    if (found != _reserved.end()) _reserved.erase(found);
}

InGameSurvivor* SurvivorsToRescueDistributor::GetNearestSurvivor(Vec3 position, bool onlyFree) const {
    InGameSurvivor* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const Ref<InGameSurvivor>& survivor : _scaring) {
        if (!survivor) continue;
        if (onlyFree && std::ranges::any_of(_reserved, [&](const auto& each) { return each.first == survivor; }))
            continue;
        const float distance = Distance(survivor->Position(), position);
        // At equal distances the one scared earlier is kept. With nobody to choose from the result
        // is null.
        if (distance >= best) continue;
        best = distance;
        nearest = survivor.Get();
    }
    return nearest;
}

void SurvivorsToRescueDistributor::Reserve(InGameSurvivor& survivor, Object& fighter) {
    // The first fighter to claim a survivor keeps it; a second one may still run there but holds
    // no claim.
    if (std::ranges::any_of(_reserved, [&](const auto& each) { return each.first == &survivor; })) return;
    _reserved.emplace_back(survivor, fighter);
}

FightersBehaviourHandler::FightersBehaviourHandler(std::vector<RaidDefencePoints> points, Settings settings,
                                                   LocationSurvivors& survivors, const VODESettings& green,
                                                   LevelEstates& levelEstates, Buildings& buildings)
    : Points(std::move(points)), Patrol(levelEstates, green), RestTowers(buildings, levelEstates), _settings(settings) {
    survivors.InGame.SubscribeForEach(this, &FightersBehaviourHandler::OnSurvivorAdded);
    // One that leaves the game is no longer anyone's to rescue.
    survivors.InGame.SubscribeRemove(this, [this](const Ref<InGameSurvivor>& survivor) {
        if (survivor) Rescue.OnScaredChanged(false, *survivor);
    });
}

void FightersBehaviourHandler::OnSurvivorAdded(const Ref<InGameSurvivor>& survivor) {
    if (!survivor) return;
    survivor->Scared.Changed.Subscribe(
        this, [this](bool isScared, InGameSurvivor* source) { Rescue.OnScaredChanged(isScared, *source); });
    // The behaviour is looked for only at this moment, so it must be on the object before the
    // survivor is added, or the fighter never gets a patrol turn.
    if (survivor->Owner().Get<FighterBehaviour>()) Patrollers.AddFighter(survivor->Owner());
}

} // namespace greenhold::settlement
