#pragma once

#include "engine/render/Stage.h"
#include "engine/render/ViewBuilder.h"

namespace greenhold {

class Landform;
class Terrain;

enum class ScatterZone { Floor, Bank, Plateau, Rim };
DESCRIBE_ENUM(ScatterZone, Floor, Bank, Plateau, Rim)

// Which land a scattered thing shows on. It grows and shrinks as the edge of the green passes it.
enum class Soil { Any, Dry, Green };
DESCRIBE_ENUM(Soil, Any, Dry, Green)

// Strews models over the terrain above it in the tree, clear of its paths, water and props. They are decoration: no
// objects, no colliders, and the same in every run.
class Scatter : public Visual {
public:
    void Validate() const;
    void CheckContent() const override;
    void Show(ViewBuilder& view) override;

private:
    struct Item {
        const Model* Shape;
        Instance Placing;
    };

    // Neighbours are kept together, so that most are passed over in one test.
    struct Cluster {
        Bounds Box;
        std::vector<Item> Items;
    };

    Terrain& Ground() const;
    void StrewWhatComesIntoView(const ViewBuilder& view);
    void Strew(Cluster& cluster, glm::ivec2 key) const;
    void LineRim();
    bool Suits(const Landform& land, Vec2 place) const;
    void Put(Cluster& cluster, int number, Vec3 position) const;
    float Chance(int number, int purpose) const;

    std::vector<Model*> _models;
    ScatterZone _zone = ScatterZone::Floor;
    Soil _soil = Soil::Any;
    // One is tried in each square of this side; along the rim, at this step.
    float _spacing = 5;
    // The share of the land that they grow on, in patches.
    float _cover = 1;
    // The least and greatest distance from the object.
    Vec2 _within{0, 10};
    // How far they keep from paths, water, props and the rim; along the rim, how far outside it they stand.
    float _margin = 0.5f;
    Vec2 _size{0.85f, 1.2f};
    // Multiplies the size along each axis.
    Vec3 _stretch{1};
    Colour _tint{1, 1, 1, 1};
    ShadowKind _shadow = ShadowKind::Cast;
    int _seed = 0;

    std::map<std::pair<int, int>, Cluster> _clusters;

    DESCRIBE(Scatter, (Visual), _models, _zone, _soil, _spacing, _cover, _within, _margin, _size, _stretch, _tint,
             _shadow, _seed);
};

} // namespace greenhold
