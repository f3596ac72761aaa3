/*
 * Keeps units on a list of points that grows but never shrinks, and refers to those points by
 * index from two lists, one of free and one of occupied points. An index is in exactly one of the
 * two, so adding and removing a unit moves it across. Positions come from a table of row sizes.
 * AddHero has them worked out afresh when it appends a point, and at that moment no point is free,
 * so the units and the points are equal in number.
 */
#include "game/devtools/scenes/FormationTest.h"

#include "engine/base/Random.h"
#include "engine/input/Input.h"

namespace greenhold {

REGISTER(HeroesTestPlacement);

namespace {

// Units in each row, front first, by the number of units from 1: the squad's own formation.
const std::array<std::vector<int>, HeroesTestPlacement::MostUnits> UnitsInRows{{
    {1},
    {2},
    {2, 1},
    {3, 1},
    {2, 3},
    {2, 3, 1},
    {2, 3, 2},
    {2, 3, 3},
    {2, 3, 4},
    {2, 3, 4, 1},
    {2, 3, 4, 2},
    {2, 3, 4, 3},
    {2, 3, 4, 3, 1},
    {2, 3, 4, 3, 2},
}};

} // namespace

void HeroesTestPlacement::TestPoint::Place(Object& unit) {
    Hero = &unit;
    unit.SetLocalPosition(Position);
}

void HeroesTestPlacement::TestPoint::Free() {
    if (Hero) Destroy(*Hero);
    Hero = nullptr;
}

void HeroesTestPlacement::TestPoint::UpdatePosition(Vec3 position) {
    Position = position;
    if (Hero) Hero->SetLocalPosition(position);
}

void HeroesTestPlacement::OnUpdate() {
    const Input& input = Global<Input>();
    if (input.WasPressed(Key::Up))
        AddHero();
    else if (input.WasPressed(Key::Down))
        RemoveRandomHero();
}

void HeroesTestPlacement::AddHero() {
    if (_heroesCount >= MostUnits) return;
    Object& unit = Instantiate(*_hero, &Owner());
    ++_heroesCount;
    if (!_freePoints.empty()) {
        const int index = _freePoints.front();
        _freePoints.erase(_freePoints.begin());
        _occupiedPoints.push_back(index);
        _points[static_cast<std::size_t>(index)].Place(unit);
        return;
    }
    const int index = static_cast<int>(_points.size());
    _occupiedPoints.push_back(index);
    _points.emplace_back().Place(unit);
    Reshuffle();
}

void HeroesTestPlacement::RemoveRandomHero() {
    if (_occupiedPoints.empty()) return;
    const auto taken = _occupiedPoints.begin() + Random::Range(0, static_cast<int>(_occupiedPoints.size()));
    const int index = *taken;
    // The index is copied out before this, because erasing makes the iterator invalid.
    _occupiedPoints.erase(taken);
    _freePoints.push_back(index);
    _points[static_cast<std::size_t>(index)].Free();
    --_heroesCount;
}

void HeroesTestPlacement::Reshuffle() {
    if (_heroesCount < 1) return;
    std::size_t index = 0;
    // Starts one step ahead because the loop steps back before it places, which puts the front row
    // at z = 0.
    float z = _step;
    for (const int inRow : UnitsInRows[static_cast<std::size_t>(_heroesCount - 1)]) {
        z -= _step;
        for (int j = 0; j < inRow && index < _points.size(); ++j, ++index) {
            // Centres the row on x = 0: with a step of 1.5 and three in the row, x runs -1.5, 0,
            // 1.5.
            const float x = _step * static_cast<float>(1 - inRow) * 0.5f + _step * static_cast<float>(j);
            _points[index].UpdatePosition({x, 0, z});
        }
    }
}

} // namespace greenhold
