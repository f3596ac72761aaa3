#pragma once

#include <string>
#include <vector>

namespace greenhold {
struct LevelsRewards;
struct SpecialCharactersDataCollection;
} // namespace greenhold

namespace greenhold::settlement {

struct CapsuleDataCollection;

// One location's road as the content lays it out. Its locations are numbered from 1, its levels from 1.
struct RoadLayout {
    int Location = 1;
    int LevelsCount = 0;
    const LevelsRewards& Rewards;
    const SpecialCharactersDataCollection& Visitors;
    const CapsuleDataCollection& Capsules;
};

// A visitor's level, a part of its quest and a capsule are passed by a tap: no battle is fought, and of the level's
// reward only the caps are counted, once the road goes round again. What the level would fight or pay besides is
// lost, and the last level must end the location with a battle. One line for each such level, naming the location,
// the level and what is wrong; none for a sound road.
std::vector<std::string> RoadPickFaults(const RoadLayout& road);

} // namespace greenhold::settlement
