/*
 * Spawns a crowd a second after the start and lets a spline mover walk it, copying each walker's
 * position and rotation to its scene object every frame. The mover knows only Unit, so one map
 * leads from a unit to its object, and another from an object to its top speed. The speed is read
 * through a callback, so writing to that map is enough to stop or restart a walker.
 */
#include <map>

#include "engine/async/Waits.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Template.h"
#include "game/settlement/defence/raids/UnitsMover.h"

namespace greenhold {

using settlement::Unit;
using settlement::UnitMovementState;

// The raid-mover test scene: a crowd of coloured units walks a raid's way in a line, as a raid's walkers do; S stops
// the first unit for five seconds, after which it walks at 5 whatever speed it drew.
class TdUnitsMoverTest : public Component {
public:
    static constexpr float StopSeconds = 5;
    static constexpr float SpeedAfterStop = 5;

    std::size_t UnitsCount() const { return _mover ? _mover->Units.size() : 0; }
    // Nothing before the units are there.
    Task<> StopFirst();

private:
    struct ObjData {
        Ref<Object> Tr;
        float MoveSpeed = 5;
    };

    void OnStart() override { Begin(); }
    void OnUpdate() override;
    Task<> Begin();

    Ref<Spline> _spline;
    int _numberOfUnits = 10;
    Template* _unitPrefab = nullptr;

    std::unique_ptr<settlement::UnitsMoverAlongSplineInLine> _mover;
    std::map<const Unit*, ObjData> _objects;
    // The objects' addresses serve only as keys here and are never dereferenced.
    std::map<const Object*, float> _maxSpeeds;

    DESCRIBE(TdUnitsMoverTest, (Component), _spline, _numberOfUnits, _unitPrefab);
};
REGISTER(TdUnitsMoverTest);

Task<> TdUnitsMoverTest::Begin() {
    co_await Delay(1);

    _mover = std::make_unique<settlement::UnitsMoverAlongSplineInLine>(*_spline);
    const Vec3 start = _spline->Evaluate(0).Position;
    for (int i = 0; i < _numberOfUnits; ++i) {
        Object& unit = Instantiate(*_unitPrefab, &Owner());
        unit.SetName(fmt::format("u {}", i));
        // Has to be filled before the walker can ask for it: the callback's lookup would create a
        // missing entry with speed 0, and the unit would stand still.
        _maxSpeeds[&unit] = static_cast<float>(Random::Range(3, 5));
        const Colour colour{Random::Value(), Random::Value(), Random::Value(), 1};
        for (Renderer* renderer : unit.GetAllInChildren<Renderer>()) {
            renderer->Tint = colour;
            // Lit from above, a tint alone pales; the glow keeps each unit told apart.
            renderer->Emission = Colour{colour.R * 0.5f, colour.G * 0.5f, colour.B * 0.5f, 1};
        }
        const Vec2 around = Random::InsideUnitCircle() * 1.5f;
        const Vec3 offset(around.x, 0, around.y);
        unit.SetPosition(start + offset);
        const Object* key = &unit;
        auto walker = std::make_shared<Unit>(start + offset, 3.f, [this, key] { return _maxSpeeds[key]; }, offset, 1);
        walker->IsActive = true;
        _objects[walker.get()] = {&unit, 5};
        _mover->Units.push_back(std::move(walker));
    }
}

void TdUnitsMoverTest::OnUpdate() {
    // Begin is still waiting during the first second, so there is no mover to tick yet.
    if (!_mover) return;
    if (Global<Input>().WasPressed(Key{'s'})) StopFirst();
    _mover->Tick(Time::Delta());
    // Goes from the back, so that erasing a finished unit doesn't shift the ones still to be
    // visited.
    for (std::size_t i = _mover->Units.size(); i-- > 0;) {
        const std::shared_ptr<Unit>& unit = _mover->Units[i];
        ObjData& data = _objects[unit.get()];
        if (unit->MovementState == UnitMovementState::Finished) {
            if (data.Tr) Destroy(*data.Tr);
            // Must come before the erase from Units: unit is a reference into that list, and its
            // address is the key for this one.
            _objects.erase(unit.get());
            _mover->Units.erase(_mover->Units.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (data.Tr) {
            data.Tr->SetPosition(unit->Position);
            data.Tr->SetRotation(unit->Rotation);
        }
    }
}

Task<> TdUnitsMoverTest::StopFirst() {
    if (!_mover || _mover->Units.empty()) co_return;
    const Ref<Object> first = _objects[_mover->Units.front().get()].Tr;
    if (!first) co_return;
    _maxSpeeds[first.Get()] = 0;
    co_await Delay(StopSeconds);
    // Tested again after the wait, since the unit may have finished its way and had its object
    // destroyed in those five seconds.
    if (first) _maxSpeeds[first.Get()] = SpeedAfterStop;
}

} // namespace greenhold
