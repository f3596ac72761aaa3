#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/render/Graphics.h"

namespace greenhold {

class Model;
class Object;
class Template;

// A picture of a model, or of the models of a template, on a clear background: a hero's face, a building's icon.
class Portrait : public Asset {
public:
    ~Portrait() override;
    void Validate() const;

    // Costs nothing until a frame is drawn, which fills it; kept while the scenes go on showing it (`DrawnCache`).
    std::shared_ptr<const Texture> Image() const;
    View MakeView() const;

private:
    Model* _model = nullptr;
    Template* _template = nullptr;
    // Where it is seen from: turned from straight ahead, and from above.
    float _yaw = -25;
    float _pitch = 18;
    // The share of its height that the frame leaves out below; 0.4 makes a bust.
    float _crop = 0;
    float _zoom = 0.92f;
    int _size = 256;

    mutable std::shared_ptr<Texture> _image;
    mutable int _askedAt = 0;
    mutable bool _isCached = false;

    DESCRIBE(Portrait, (Asset), _model, _template, _yaw, _pitch, _crop, _zoom, _size);
};

// The corners of all models at and below an object, in the world and at rest.
std::vector<Vec3> ModelPoints(const Object& root);
// Where a camera that is turned so has to stand for the points to fill its view. `spread` holds the tangents of half
// the view's width and height.
Vec3 FramingPosition(std::span<const Vec3> points, Quat rotation, Vec2 spread);
// Afternoon light without haze, over the left shoulder of a viewer who faces `yaw`.
Daylight StudioLight(float yaw);

} // namespace greenhold
