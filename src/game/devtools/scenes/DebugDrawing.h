#pragma once

#include "engine/render/Renderer.h"
#include "engine/scene/Template.h"

namespace greenhold {

// Lines and dots in the world, for the aids of the test scenes: each is a thin box or a ball of one colour, under the
// component's object, until `Clear`.
class DebugDrawing : public Component {
public:
    void Line(Vec3 from, Vec3 to, Colour colour, float width = 0.1f);
    void Dot(Vec3 at, float radius, Colour colour);
    void Clear();

private:
    Renderer& Make(const TemplateOf<Renderer>& shape, Colour colour);

    TemplateOf<Renderer> _line;
    TemplateOf<Renderer> _dot;

    DESCRIBE(DebugDrawing, (Component), _line, _dot);
};

} // namespace greenhold
