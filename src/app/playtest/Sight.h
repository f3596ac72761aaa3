#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/playtest/Script.h"

// What a player would see of the running game, worked out without drawing it. Points are screen pixels.
namespace greenhold::script {

// Nothing when it is not visible.
std::optional<Vec2> Locate(const Target& target);
// The visible texts on and inside the target.
std::vector<std::string> TextsOf(const Target& target);
// A point at which a touch hits the target. Throws `Error`, saying what is in the way, if there is none.
Vec2 AimAt(const Target& target);
// A button, or another thing that takes touches, and where a tap on it lands unhindered.
struct Reachable {
    Vec2 Point;
    Object* Source;
};
std::vector<Reachable> ReachableButtons();
// A button or tap area that would take a click and do nothing with it: a fault of its screen.
bool IsDeaf(const Object& pressable);
// Enemies of the world in sight where a tap would strike them: a screen that asks for one to be struck is left that
// way.
std::vector<Vec2> ReachableEnemies();
// A line for each visible button and text.
std::string DescribeScreen();

} // namespace greenhold::script
