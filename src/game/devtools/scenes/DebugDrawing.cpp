/*
 * Draws by placing scaled copies of two templates under its own object, which is also how `Clear`
 * finds them.
 */
#include "game/devtools/scenes/DebugDrawing.h"

namespace greenhold {

REGISTER(DebugDrawing);

void DebugDrawing::Line(Vec3 from, Vec3 to, Colour colour, float width) {
    const float length = glm::length(to - from);
    // Points that coincide give no direction, and the division below would be by zero.
    if (length <= 0) return;
    Object& line = Make(_line, colour).Owner();
    line.SetPosition((from + to) * 0.5f);
    // A nearly vertical line cannot use the up axis as its reference: from (0,0,0) to (0,2,0) the
    // rise of 2 is not below 1.98, so the right axis serves.
    line.SetRotation(
        LookRotation((to - from) / length, std::abs(to.y - from.y) < length * 0.99f ? Axis::Up : Axis::Right));
    line.SetLocalScale({width, width, length});
}

void DebugDrawing::Dot(Vec3 at, float radius, Colour colour) {
    Object& dot = Make(_dot, colour).Owner();
    dot.SetPosition(at);
    dot.SetLocalScale(radius * 2);
}

void DebugDrawing::Clear() {
    // Everything under the object goes, whether or not it was drawn here.
    for (Object* each : Owner().Children()) Destroy(*each);
}

Renderer& DebugDrawing::Make(const TemplateOf<Renderer>& shape, Colour colour) {
    Renderer& made = Instantiate(shape, &Owner());
    made.Tint = colour;
    return made;
}

} // namespace greenhold
