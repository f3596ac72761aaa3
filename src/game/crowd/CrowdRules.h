#pragma once

#include <string>

#include "engine/base/Describe.h"
#include "engine/base/Math.h"

namespace greenhold::crowd {

// What one side of a gate pair does to the crowd that runs through it.
enum class MultiplierType { None = 0, Add = 1, Multiply = 2, Remove = 3, Divide = 4 };
DESCRIBE_ENUM(MultiplierType, None, Add, Multiply, Remove, Divide)

// The change in units that a gate side makes to a crowd of `count`: positive adds, the rest removes. A crowd is
// never taken below nothing, and dividing by zero leaves it as it is.
int GateChange(MultiplierType type, int value, int count);
// "+", "x", "-", "/", or a blank for a side that does nothing.
std::string_view GateSign(MultiplierType type);
// The gate's label: the sign in a size markup of the label's own size, then the value, as `<size="48">x</size>3`.
std::string GateDescription(int fontSize, MultiplierType type, int value);

// Whether an obstacle gives up on a crowd of `heroes`: once it is down to `minSurvive`, or, with an enemy crowd of
// `nextEnemies` further on (negative for none), once it leads that crowd by fewer than five.
bool ObstacleSpares(int heroes, int minSurvive, int nextEnemies);

// The share of players that a run with this many survivors beats, from 5 to 99.9, graded by the level's range.
float BetterThanPercent(int survivors, int min, int max);

// How many units an enemy crowd filled late takes against a player's crowd of `playerCount`: four fifths of it,
// rounded half to even, never more than `defaultCount`.
int LateSpawnCount(int playerCount, int defaultCount);
// Hits that each enemy of a final fight's wave takes against a crowd of this size.
int WaveHealth(int playerCount);

// Where the i-th living unit stands in the firing rows of a final fight: rows of 11 across x = -5.5 to 5.5, one
// behind the other from `frontZ`.
Vec3 FiringRowPosition(int index, float frontZ);

} // namespace greenhold::crowd
