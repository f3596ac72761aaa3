/*
 * Fires the shots of a chosen weapon from a fixed point, and holds two small components that log
 * distances. Each frame the gun handles the keys first and then tries to shoot, so pressing up can
 * fire in that same frame. A flag that a timer sets again after the weapon's delay holds back the
 * next shot. The projectiles come from a pool that Inject has to supply before the first shot.
 */
#include "engine/async/Waits.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "game/battle/combat/Projectiles.h"
#include "game/battle/combat/Weapons.h"
#include "game/core/utility/ObjectPool.h"
#include "game/devtools/scenes/DebugDrawing.h"

namespace greenhold::battle {

namespace {

constexpr Colour AimColour{1, 0, 0, 1};
constexpr Colour BlastColour{0, 0, 1, 1};
constexpr float LobReach = 10;

// Turns about the vertical axis and keeps the length, so a force keeps its speed. A positive angle
// turns +z towards +x.
Vec3 Turned(Vec3 direction, float degrees) {
    return glm::angleAxis(glm::radians(degrees), Axis::Up) * direction;
}

} // namespace

// The shooting test: a gun that fires the shots of each weapon of the collection forward along +z. The up arrow starts
// it, the down arrow stops it, left and right choose the weapon; G draws where its shots reach and spread.
class ShootingTest : public Component {
public:
    void Inject(ObjectPool& pool) { _pool = &pool; }

    void TryShoot();
    Projectile& CreateProjectile();
    void CreateAndLaunch(Vec3 force);
    void HandleInput();

private:
    void OnCreate() override { ShowName(); }
    void OnUpdate() override {
        HandleInput();
        TryShoot();
    }

    // Indexes without a check, so callers first make sure that the collection is set and not
    // empty. The index set in the scene has to be a valid one; the arrows then keep it in range.
    const WeaponConfig& Config() const { return (*_collection)[_selectedConfig]; }
    void ShowName() {
        if (_weaponName && _collection && _collection->Count() > 0)
            _weaponName->SetText(std::string(EnumName(Config().Kind)));
    }
    void DrawAim();

    int _selectedConfig = 0;
    WeaponsCollection* _collection = nullptr;
    Ref<Object> _shotPoint;
    float _projectileSpeed = 20;
    TemplateOf<Projectile> _projectile;
    Ref<Text> _weaponName;
    Ref<DebugDrawing> _drawing;
    bool _isActive = false;

    ObjectPool* _pool = nullptr;
    bool _isShotReady = true;
    Scope _reloading{this};

    DESCRIBE(ShootingTest, (Component), _selectedConfig, _collection, _shotPoint, _projectileSpeed, _projectile,
             _weaponName, _drawing, _isActive);
};
REGISTER(ShootingTest);

void ShootingTest::HandleInput() {
    const Input& input = Global<Input>();
    if (input.WasPressed(Key::Up)) _isActive = true;
    if (input.WasPressed(Key::Down)) _isActive = false;
    const int count = _collection ? _collection->Count() : 0;
    // Starting and stopping work without weapons, but the keys below need at least one: with a
    // count of 0, a step left would choose index -1.
    if (count == 0) return;
    if (input.WasPressed(Key::Left)) {
        _selectedConfig = _selectedConfig - 1 < 0 ? count - 1 : _selectedConfig - 1;
        ShowName();
    }
    if (input.WasPressed(Key::Right)) {
        _selectedConfig = _selectedConfig + 1 >= count ? 0 : _selectedConfig + 1;
        ShowName();
    }
    if (input.WasPressed(Key{'g'})) DrawAim();
}

void ShootingTest::TryShoot() {
    if (!_isActive || !_collection || _collection->Count() == 0) return;
    const WeaponStats& stats = Config().Stats;
    if (!_isShotReady) return;
    _isShotReady = false;
    // Stopping the gun or changing the weapon leaves this timer running, so neither lets a shot
    // out early; the new weapon waits out the old one's delay.
    After(&_reloading, stats.ShootingDelay, [this] { _isShotReady = true; });
    const Vec3 forward = Axis::Forward * _projectileSpeed;
    // This kind fires one projectile whatever the number per shot and the spread say. It is
    // launched without a force, and the path carries it to a point ten units ahead, where it
    // explodes.
    if (Config().Trajectory == TrajectoryType::Parabolic) {
        Projectile& projectile = CreateProjectile();
        projectile.Launch();
        const Vec3 from = _shotPoint->Position();
        // The flight ends later, when a pooled projectile may no longer belong to it, so the
        // callback keeps a handle and tests it instead of holding the bare reference.
        const Pooled<Projectile> flight(projectile);
        TweenPathLauncher::Launch(projectile, from, from + Vec3(0, 0, LobReach)).OnComplete([flight] {
            if (flight) flight->Explode();
        });
    } else if (stats.ProjectilesPerShot <= 1) {
        const float spread = static_cast<float>(stats.ShootingSpreadAngle);
        // The spread is the full angle: 20 gives a random turn between -10 and 10 degrees.
        CreateAndLaunch(spread <= 0 ? forward : Turned(forward, Random::Range(-spread / 2, spread / 2)));
    } else {
        const float spread = static_cast<float>(stats.ShootingSpreadAngle);
        // At least two projectiles get here, so the divisor is never 0. Four with a spread of 30
        // are 10 degrees apart, at -15, -5, 5 and 15, which puts the outer two on the edges.
        const float step = spread / static_cast<float>(stats.ProjectilesPerShot - 1);
        for (int i = 0; i < stats.ProjectilesPerShot; ++i)
            CreateAndLaunch(Turned(forward, -spread / 2 + step * static_cast<float>(i)));
    }
}

// Prefers the weapon's own template and falls back on the scene's. Setup runs for each shot,
// because a projectile from the pool may have served another weapon before. The caller still has
// to launch it.
Projectile& ShootingTest::CreateProjectile() {
    const ProjectileItems& items = Config().Templates.DefaultProjectileItems;
    Projectile& projectile =
        _pool->PopOrCreate(items.Projectile ? items.Projectile : _projectile, _shotPoint->Position(), NoRotation);
    projectile.Setup(ProjectileLaunchData(1, Config(), 0, items.HitEffect, {}));
    return projectile;
}

void ShootingTest::CreateAndLaunch(Vec3 force) {
    Projectile& projectile = CreateProjectile();
    // A force of zero has no direction to look along, so the rotation from the pool stays.
    if (glm::length(force) > 0) projectile.Owner().SetRotation(LookRotation(force, Axis::Up));
    projectile.Launch(force);
}

// A red line as far as a shot flies, with the edges of its spread; a blue ring where its blast reaches.
void ShootingTest::DrawAim() {
    if (!_drawing || !_collection || _collection->Count() == 0) return;
    _drawing->Clear();
    const WeaponStats& stats = Config().Stats;
    const Vec3 from = _shotPoint->Position();
    // Speed times lifetime: at 20 a second, a lifetime of 2 gives a line of 40.
    const Vec3 reach = Axis::Forward * _projectileSpeed * stats.ProjectileLifetime;
    _drawing->Line(from, from + reach, AimColour);
    if (stats.ShootingSpreadAngle > 0) {
        const float half = static_cast<float>(stats.ShootingSpreadAngle) / 2;
        const Vec3 left = from + Turned(reach, -half);
        const Vec3 right = from + Turned(reach, half);
        _drawing->Line(from, left, AimColour);
        _drawing->Line(from, right, AimColour);
        _drawing->Line(left, right, AimColour);
    }
    if (stats.AoeRadius > 0) {
        constexpr int Sides = 24;
        for (int i = 0; i < Sides; ++i) {
            // Corners are 360 / 24 = 15 degrees apart. The last side asks for corner 24, a full
            // turn, which closes the ring on corner 0. The ring lies round the component's own
            // object, not round the shot point.
            const auto corner = [&](int at) {
                const float angle = glm::two_pi<float>() * static_cast<float>(at) / Sides;
                return Owner().Position() + Vec3(std::cos(angle), 0, std::sin(angle)) * stats.AoeRadius;
            };
            _drawing->Line(corner(i), corner(i + 1), BlastColour);
        }
    }
    Log::Info("{}  {}", _selectedConfig, Config().Path());
}

} // namespace greenhold::battle

namespace greenhold {

// M prints the squared distance between its two objects.
class MagintudePrinter : public Component {
public:
    // The dot product of the difference with itself: objects 3 apart in x and 4 in z log 25.
    // Nothing is logged unless both are set.
    void PrintSqrMagnitude() const {
        if (_first && _second)
            Log::Info("{}",
                      glm::dot(_second->Position() - _first->Position(), _second->Position() - _first->Position()));
    }

private:
    void OnUpdate() override {
        if (Global<Input>().WasPressed(Key{'m'})) PrintSqrMagnitude();
    }

    Ref<Object> _first;
    Ref<Object> _second;

    DESCRIBE(MagintudePrinter, (Component), _first, _second);
};
REGISTER(MagintudePrinter);

// K prints the distance between its two objects.
class DistanceMeasure : public Component {
public:
    // Takes the root as well, so the same 3 and 4 log 5 here.
    void PrintDistance() const {
        if (_first && _second) Log::Info("{}", glm::distance(_first->Position(), _second->Position()));
    }

private:
    void OnUpdate() override {
        if (Global<Input>().WasPressed(Key{'k'})) PrintDistance();
    }

    Ref<Object> _first;
    Ref<Object> _second;

    DESCRIBE(DistanceMeasure, (Component), _first, _second);
};
REGISTER(DistanceMeasure);

} // namespace greenhold
