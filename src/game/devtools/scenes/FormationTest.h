#pragma once

#include <array>
#include <vector>

#include "engine/scene/Template.h"

namespace greenhold {

// The formation test scene: the up arrow adds a unit to the squad's rows, the down arrow takes a random one away. A
// point freed by a removal is filled first, and keeps its place until a new point makes the rows be laid out again.
class HeroesTestPlacement : public Component {
public:
    static constexpr int MostUnits = 14;

    struct TestPoint {
        Vec3 Position{0};
        Ref<Object> Hero;

        bool IsFree() const { return !Hero; }
        void Place(Object& unit);
        void Free();
        void UpdatePosition(Vec3 position);
    };

    // Nothing when all fourteen are placed.
    void AddHero();
    // Nothing when none is.
    void RemoveRandomHero();
    void Reshuffle();

    int HeroesCount() const { return _heroesCount; }
    const std::vector<TestPoint>& Points() const { return _points; }

private:
    void OnUpdate() override;

    Template* _hero = nullptr;
    float _step = 1.5f;

    int _heroesCount = 0;
    std::vector<TestPoint> _points;
    std::vector<int> _freePoints;
    std::vector<int> _occupiedPoints;

    DESCRIBE(HeroesTestPlacement, (Component), _hero, _step);
};

} // namespace greenhold
