#pragma once

#include <map>
#include <optional>

#include "engine/render/Stage.h"
#include "engine/terrain/Landform.h"

namespace greenhold {

// The ground of a scene with its rivers and paths. It is laid out in world space, wherever its object is, and meshed
// square by square as it comes into view. It makes the colliders of the floor, the rim and the rivers, which are left
// open where a path crosses them.
class Terrain : public Visual {
public:
    struct Palette {
        Colour Sand, Dust, Path, Rock, Grass, Leaf, Water;
        DESCRIBE(Palette, (), Sand, Dust, Path, Rock, Grass, Leaf, Water);
    };

    void Validate() const;
    void Show(ViewBuilder& view) override;
    const Landform& Land();

private:
    struct Square {
        std::shared_ptr<const Mesh> Ground;
        std::shared_ptr<const Mesh> Water;
    };

    void OnCreate() override;
    void BarRiver(const Course& river);
    void AddWall(std::string name, Vec2 from, Vec2 to, Vec2 section);
    void Paint();

    // The corners, as x and z.
    Vec2 _from{-50};
    Vec2 _to{50};
    std::vector<Vec2> _rim;
    float _plateauHeight = 6;
    std::vector<Course> _rivers;
    std::vector<Course> _paths;
    Palette _colours;

    std::optional<Landform> _land;
    std::map<std::pair<int, int>, Square> _squares;
    Material _ground;
    Material _water;

    DESCRIBE(Terrain, (Visual), _from, _to, _rim, _plateauHeight, _rivers, _paths, _colours);
};

} // namespace greenhold
