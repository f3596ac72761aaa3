#include "app/playtest/Sight.h"

#include "engine/input/PointerRaycaster.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/World.h"

namespace greenhold::script {
namespace {

std::optional<Vec2> PlaceOnScreen(const Target& target) {
    const Object* object = Global<World>().FindObject(target.Name);
    if (!object || !Camera::Main()) return std::nullopt;
    const Vec3 point = Camera::Main()->WorldToScreenPoint(object->Position());
    if (point.z <= 0 || Vec2(point) != glm::clamp(Vec2(point), Vec2(0), Global<Screen>().Size)) return std::nullopt;
    return point;
}

} // namespace

bool IsVisible(const Target& target) {
    return PlaceOnScreen(target).has_value();
}

std::vector<std::string> TextsOf(const Target&) {
    return {};
}

Vec2 AimAt(const Target& target) {
    if (const auto point = PlaceOnScreen(target)) return *point;
    throw Error("it is not visible");
}

std::vector<Vec2> ReachableButtons() {
    return {};
}

std::string DescribeScreen() {
    return {};
}

} // namespace greenhold::script
