#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "engine/di/Lifecycle.h"
#include "game/economy/estates/EstateGroup.h"
#include "game/settlement/survivors/InGameSurvivor.h"

namespace greenhold {
class LevelEstates;
}

namespace greenhold::settlement {

class Buildings;
class FighterBehaviour;
class LocationSurvivors;
class WatchTower;
struct VODESettings;

// The places that fighters hold while raiders come by one way; the way -1 holds those that serve every way.
struct RaidDefencePoints {
    int Way = -1;
    std::vector<Ref<Object>> Points;

    DESCRIBE(RaidDefencePoints, (), Way, Points);
};

// Gives each fighter a place of its own to hold during a raid, the way's own and the shared ones in turn, and takes it
// back once the fighter does anything but hold it or shoot from it.
class DefenceTowerPointsDistributor {
public:
    // In the order given; the first is the fallback of a way without places of its own.
    explicit DefenceTowerPointsDistributor(std::vector<RaidDefencePoints> points) : _points(std::move(points)) {}

    // What the fighter holds already, or else the first free one; null when all are taken.
    Object* GetFreePoint(int way, const FighterBehaviour& fighter) const;
    // The first claim stands.
    void ReservePoint(FighterBehaviour& fighter, Object& point);
    void FreePoint(const FighterBehaviour& fighter);
    Object* PointOf(const FighterBehaviour& fighter) const;
    void Tick();

private:
    const RaidDefencePoints* Way(int way) const;

    std::vector<RaidDefencePoints> _points;
    // Point and fighter, in the order claimed.
    std::vector<std::pair<Ref<Object>, Ref<FighterBehaviour>>> _reserved;
};

// The circuits that fighters walk through the shelter, sized by the green of the life seed.
class PatrolPoints {
public:
    static constexpr int PointsCount = 6;
    static constexpr int StepsPerSide = 10;

    PatrolPoints(LevelEstates& levelEstates, const VODESettings& green) : _levelEstates(levelEstates), _green(green) {}

    // Sixty points round the centre, one corner in each sixth of the circle, all walked the same way round.
    std::vector<Vec3> GenerateSmoothPath();
    std::vector<Vec3> GetPositions();
    float GetRadius() const;
    static std::vector<float> CreateRadiusesList(float min, float max);
    static Vec3 CatmullRom(float t, Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3);

    Vec3 CenterOffset{0};
    float Radius = 0;
    std::vector<Vec3> Result;

private:
    LevelEstates& _levelEstates;
    const VODESettings& _green;
};

// Lets at most two fighters walk a circuit at once, one more every half a minute, each in turn.
class PatrolManager {
public:
    static constexpr float PatrolCooldown = 30;
    static constexpr int MaxActivePatrollers = 2;

    // The cooldown ends with its owner's scope.
    explicit PatrolManager(Scope* owner) : _cooldown(owner) {}

    void AddFighter(Object& fighter);
    bool CanStartPatrol(const Object& fighter) const;
    void StartPatrol(Object& fighter);
    bool CanContinuePatrolling(const Object& fighter) const { return Contains(_active, fighter); }
    void SavePatrolState(const Object& fighter, int index);
    void Finish(const Object& fighter);
    int GetLastPosition(const Object& fighter) const;

private:
    static bool Contains(const std::vector<Ref<Object>>& list, const Object& fighter);
    static void Erase(std::vector<Ref<Object>>& list, const Object& fighter);

    std::vector<Ref<Object>> _all;
    std::vector<Ref<Object>> _available;
    std::vector<Ref<Object>> _active;
    std::vector<std::pair<Ref<Object>, int>> _lastPositions;
    bool _isCoolingDown = false;
    Scope _cooldown;
};

// Tells whether a fighter has hardly moved over the last fifth of a second.
class StuckChecker : public Scope {
public:
    static constexpr float DelayToCheck = 0.2f;

    explicit StuckChecker(Object& fighter) : _fighter(fighter) {}

    void Start();
    void Stop();
    bool IsStuck() const { return _isStuck; }
    void Use() { _isStuck = false; }

private:
    Task<> Check();

    Ref<Object> _fighter;
    Vec3 _previous{0};
    bool _isStuck = false;
    Scope _checking{this};
};

// One fighter to a watch tower while there are towers, the built ones first.
class RestTowersDistributor {
public:
    RestTowersDistributor(Buildings& buildings, LevelEstates& levelEstates)
        : _buildings(buildings), _levelEstates(levelEstates) {}

    WatchTower* GetFreeTower() const;
    // The first claim stands.
    void PlaceToTower(const Object& fighter, WatchTower& tower);
    void FreeTower(const Object& fighter);

private:
    // Those with a level, then those without, in the order of their groups.
    std::pair<std::vector<WatchTower*>, std::vector<WatchTower*>> Towers() const;
    bool IsTaken(const WatchTower& tower) const;

    Buildings& _buildings;
    LevelEstates& _levelEstates;
    std::vector<std::pair<Ref<WatchTower>, Ref<Object>>> _resting;
};

// Who is scared now, and which fighter has set out to help whom.
class SurvivorsToRescueDistributor {
public:
    void OnScaredChanged(bool isScared, InGameSurvivor& survivor);
    bool HasScared() const { return !_scaring.empty(); }
    bool IsScared(const InGameSurvivor& survivor) const;
    bool IsScaredReservedBy(const Object& fighter) const;
    void FreeReservedBy(const Object& fighter);
    InGameSurvivor* GetNearestSurvivor(Vec3 position, bool onlyFree) const;
    // The first claim stands.
    void Reserve(InGameSurvivor& survivor, Object& fighter);

private:
    std::vector<Ref<InGameSurvivor>> _scaring;
    std::vector<std::pair<Ref<InGameSurvivor>, Ref<Object>>> _reserved;
};

// What all fighters share: the places they hold in a raid, their patrols, their rest by the towers and the scared
// they run to. Owned by the settlement's context.
class FightersBehaviourHandler : public Service, public ITickable {
public:
    struct Settings {
        // Where a fighter rests, in the tower's own frame, clear of its ladder.
        Vec3 RestOffset{0};
        // The way a resting fighter faces.
        float RestFacingYaw = 90;

        DESCRIBE(Settings, (), RestOffset, RestFacingYaw);
    };

    FightersBehaviourHandler(std::vector<RaidDefencePoints> points, Settings settings, LocationSurvivors& survivors,
                             const VODESettings& green, LevelEstates& levelEstates, Buildings& buildings);

    void Tick() override { Points.Tick(); }
    const Settings& GetSettings() const { return _settings; }

    DefenceTowerPointsDistributor Points;
    PatrolPoints Patrol;
    PatrolManager Patrollers{this};
    RestTowersDistributor RestTowers;
    SurvivorsToRescueDistributor Rescue;

private:
    void OnSurvivorAdded(const Ref<InGameSurvivor>& survivor);

    Settings _settings;
};

} // namespace greenhold::settlement
